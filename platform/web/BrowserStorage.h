#pragma once

#include <functional>
#include <string>

namespace platform {

// The application storage folder of the web build lives in the browser's
// IndexedDB: the folder is mounted from it and filled before the game
// starts, and each change of a file is copied back (one copy at a time; a
// change meanwhile runs another after it). A copy that fails is logged and
// tried again a little later, as the desktop retries a failed write.
class BrowserStorage {
public:
    static inline double RETRY_MS = 1000;

    // Mounts `directory`, reads it from the browser's database and then
    // calls `ready` (with false when the database could not be read: the
    // game then starts with what the folder holds, an empty one).
    static void mount(const std::string& directory, std::function<void(bool loaded)> ready);
    // Asks for the folder to be copied into the browser's database.
    static void save();
};

}  // namespace platform

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/storage/AtomicFile.h"

namespace platform {

// Files of the application storage directory, each read and written whole.
// Names are plain file names inside that directory; a name that could leave
// it (a slash, "..") or that starts with a dot (kept for temporary files and
// the protected store) is refused.
class AppStorage {
public:
    // The storage directory; empty means the user's data folder
    // ($XDG_DATA_HOME/dromly, else ~/.local/share/dromly).
    static inline std::string DIRECTORY;
    static std::filesystem::path defaultDirectory();
    // Runs that throw their storage away at their end (the level runner)
    // keep the files in the process's memory instead: the same names, the
    // same refusals and answers, no disk. `forgetMemory` drops them all.
    static inline bool IN_MEMORY = false;
    static void forgetMemory();
    // Runs after each file of a storage directory on disk was written,
    // removed or renamed: the web build copies the folder into the
    // browser's database then. Nothing by default.
    static inline std::function<void()> ON_DISK_CHANGE;

    AppStorage();
    explicit AppStorage(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return _directory; }

    // A plain file of that name.
    bool exists(const std::string& name) const;
    // Anything under that name: a file, a folder, a link.
    bool occupied(const std::string& name) const;
    // nullopt when the file is missing or unreadable; `error` tells which.
    std::optional<Bytes> read(const std::string& name, std::string* error = nullptr) const;
    bool write(const std::string& name, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    bool write(const std::string& name, std::string_view text, std::string* error = nullptr);
    bool remove(const std::string& name, std::string* error = nullptr);
    // Renames within the directory, replacing `to`; used to keep a damaged
    // file aside instead of overwriting it.
    bool rename(const std::string& from, const std::string& to, std::string* error = nullptr);

    static bool validName(const std::string& name);

private:
    bool checkName(const std::string& name, std::string* error) const;
    bool ensureDirectory(std::string* error);
    bool renameInMemory(const std::string& from, const std::string& to, std::string* error);

    std::filesystem::path _directory;
};

}  // namespace platform

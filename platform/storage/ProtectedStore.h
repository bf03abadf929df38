#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/storage/AppStorage.h"

namespace platform {

// The platform's protected storage for secrets (sign-in tokens, credentials),
// addressed by user id and key. On the desktop each entry is a file that only
// its owner may read, in a folder that only its owner may enter. Ids and keys
// are escaped into the file name, so no id can name a path outside the store.
class ProtectedStore {
public:
    static inline std::string FOLDER_NAME = ".protected";

    explicit ProtectedStore(std::filesystem::path directory);
    // The store kept inside an application storage directory.
    static ProtectedStore inside(const AppStorage& storage);

    const std::filesystem::path& directory() const { return _directory; }

    static inline std::string CORRUPT_SUFFIX = ".corrupt-";

    // Checks the folder before the store is used: a folder that is a link,
    // no folder, or another's is refused (false, with the reason), and an own
    // folder that others may enter is made private. No folder yet is fine.
    // Every read and write checks the same, so a folder swapped meanwhile is
    // never read through.
    bool open(std::string* error = nullptr);

    // An entry that is a plain file of the store; a link or a folder in its
    // place is not an entry (and is kept aside by `keepAside`).
    bool exists(const std::string& userId, const std::string& key) const;
    // True when something other than nothing is stored under the pair.
    bool occupied(const std::string& userId, const std::string& key) const;
    std::optional<Bytes> read(const std::string& userId, const std::string& key,
                              std::string* error = nullptr) const;
    bool write(const std::string& userId, const std::string& key, std::span<const std::uint8_t> bytes,
               std::string* error = nullptr);
    bool remove(const std::string& userId, const std::string& key, std::string* error = nullptr);
    // Renames a damaged entry to "<entry>.corrupt-<n>" beside it, so that
    // the next write cannot destroy what might still be rescued from it.
    bool keepAside(const std::string& userId, const std::string& key, std::string* error = nullptr);

    // The file that holds an entry; empty when the pair cannot be stored.
    std::filesystem::path pathFor(const std::string& userId, const std::string& key) const;

private:
    bool ensureDirectory(std::string* error);
    bool checkDirectory(bool mustExist, std::string* error) const;

    std::filesystem::path _directory;
};

}  // namespace platform

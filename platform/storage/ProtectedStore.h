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

    bool exists(const std::string& userId, const std::string& key) const;
    std::optional<Bytes> read(const std::string& userId, const std::string& key,
                              std::string* error = nullptr) const;
    bool write(const std::string& userId, const std::string& key, std::span<const std::uint8_t> bytes,
               std::string* error = nullptr);
    bool remove(const std::string& userId, const std::string& key, std::string* error = nullptr);

    // The file that holds an entry; empty when the pair cannot be stored.
    std::filesystem::path pathFor(const std::string& userId, const std::string& key) const;

private:
    bool ensureDirectory(std::string* error);

    std::filesystem::path _directory;
};

}  // namespace platform

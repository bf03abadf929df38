/*
 * Maps a pair of user id and key to one file in a private folder and leaves the actual reading and
 * writing to `AtomicFile`. Reads, writes, lookups and `keepAside` first pass through
 * `checkDirectory`, which inspects the folder itself and narrows its permissions if needed. The
 * object holds nothing but the folder path, so each call judges the disk as it is at that moment.
 */
#include "platform/storage/ProtectedStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/codec/PercentEncoding.h"

namespace platform {

namespace {

// Leaves room for what is added to a name: 240 bytes become 249 as the ".partial" temporary and
// 250 with ".corrupt-1", below the usual limit of 255 bytes per file name.
constexpr std::size_t MAX_ENTRY_NAME = 240;
constexpr unsigned FILE_MODE = 0600;

// Letters, digits, '-' and '_' stay; every other byte, the dot included,
// becomes %XX. The one unescaped dot of an entry name then separates id and
// key, so different pairs never share a file.
std::string escape(const std::string& text) {
    return PercentEncoding::encode(text, "-_");
}

}  // namespace

ProtectedStore::ProtectedStore(std::filesystem::path directory) : _directory(std::move(directory)) {}

ProtectedStore ProtectedStore::inside(const AppStorage& storage) {
    return ProtectedStore(storage.directory() / FOLDER_NAME);
}

// The id "a.b" with the key "tok" gives "ua%2Eb.ktok". The fixed "u" and ".k" keep the name from
// being empty even when both parts are. Callers must test for the empty path that an overlong name
// yields.
std::filesystem::path ProtectedStore::pathFor(const std::string& userId, const std::string& key) const {
    std::string name = "u" + escape(userId) + ".k" + escape(key);
    if (name.size() > MAX_ENTRY_NAME)
        return {};
    return _directory / name;
}

// `lstat` looks at the link itself, where `stat` would report on the folder it points to. With
// `mustExist` false a missing folder passes, and the later file lookup then simply finds nothing.
bool ProtectedStore::checkDirectory(bool mustExist, std::string* error) const {
    struct stat info {};
    if (::lstat(_directory.c_str(), &info) != 0) {
        if (errno == ENOENT && !mustExist)
            return true;
        if (error)
            *error = _directory.string() + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    // A folder that is a link, or that someone else owns, is not ours to trust.
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        if (error)
            *error = _directory.string() +
                     (S_ISLNK(info.st_mode) ? " is a link" : " is not a private folder of this user");
        return false;
    }
    // Reached only for a real folder owned by this user. One with mode 0755 is narrowed to 0700
    // here, so even the const lookups can change the disk.
    if ((info.st_mode & 0777) != 0700 && ::chmod(_directory.c_str(), 0700) != 0) {
        if (error)
            *error = "cannot make " + _directory.string() + " private";
        return false;
    }
    return true;
}

bool ProtectedStore::open(std::string* error) {
    return checkDirectory(false, error);
}

// The result of the creation is not looked at, because `checkDirectory(true)` reports a folder
// that is still missing. The same check narrows a new folder, whose mode came from the umask.
bool ProtectedStore::ensureDirectory(std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(_directory, code);
    return checkDirectory(true, error);
}

bool ProtectedStore::exists(const std::string& userId, const std::string& key) const {
    std::filesystem::path path = pathFor(userId, key);
    struct stat info {};
    return !path.empty() && checkDirectory(false, nullptr) && ::lstat(path.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

bool ProtectedStore::occupied(const std::string& userId, const std::string& key) const {
    std::filesystem::path path = pathFor(userId, key);
    struct stat info {};
    return !path.empty() && checkDirectory(false, nullptr) && ::lstat(path.c_str(), &info) == 0;
}

std::optional<Bytes> ProtectedStore::read(const std::string& userId, const std::string& key,
                                          std::string* error) const {
    std::filesystem::path path = pathFor(userId, key);
    if (path.empty()) {
        if (error)
            *error = "protected entry name too long";
        return std::nullopt;
    }
    if (!checkDirectory(false, error))
        return std::nullopt;
    // `AtomicFile::read` follows links, so a link in the entry's place has to be turned away
    // before it is called.
    if (!exists(userId, key)) {
        if (error)
            *error = occupied(userId, key) ? path.string() + " is not a plain file" : "no such entry";
        return std::nullopt;
    }
    return AtomicFile::read(path, error);
}

bool ProtectedStore::write(const std::string& userId, const std::string& key,
                           std::span<const std::uint8_t> bytes, std::string* error) {
    std::filesystem::path path = pathFor(userId, key);
    if (path.empty()) {
        if (error)
            *error = "protected entry name too long";
        return false;
    }
    return ensureDirectory(error) && AtomicFile::write(path, bytes, FILE_MODE, error);
}

// An entry that does not exist counts as removed: `std::filesystem::remove` sets no error code for
// it.
bool ProtectedStore::remove(const std::string& userId, const std::string& key, std::string* error) {
    std::filesystem::path path = pathFor(userId, key);
    std::error_code code;
    if (!path.empty())
        std::filesystem::remove(path, code);
    if (code && error)
        *error = "cannot remove protected entry: " + code.message();
    return !path.empty() && !code;
}

// `rename` would silently replace an existing file, so the loop looks for the first unused number:
// with ".corrupt-1" and ".corrupt-2" present, the entry becomes ".corrupt-3". When there is no
// entry to move, the rename fails and the result is false.
bool ProtectedStore::keepAside(const std::string& userId, const std::string& key, std::string* error) {
    std::filesystem::path path = pathFor(userId, key);
    if (path.empty() || !checkDirectory(true, error))
        return false;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path.string() + CORRUPT_SUFFIX + std::to_string(n);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            return true;
        if (error)
            *error = "cannot keep " + path.string() + " aside: " + std::strerror(errno);
        return false;
    }
}

}  // namespace platform

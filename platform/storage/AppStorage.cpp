/*
 * Keeps small named files in one directory, or in a process-wide map when IN_MEMORY is set. Names
 * are checked before a path is built from them, and each operation then branches to the map or the
 * disk. A write creates the directory first; reads and removals do not. Successful writes,
 * removals and renames on disk pass through changedOnDisk, which tells the ON_DISK_CHANGE hook,
 * while memory operations return before reaching it.
 */
#include "platform/storage/AppStorage.h"

#include <cstdlib>
#include <map>
#include <system_error>

namespace platform {

namespace {

constexpr std::size_t MAX_NAME_LENGTH = 200;
constexpr auto DIRECTORY_MODE = std::filesystem::perms::owner_all;
constexpr unsigned FILE_MODE = 0600;

// The files of the memory volume, by their whole path.
std::map<std::filesystem::path, Bytes>& memory() {
    // Shared by all instances, so two of them on the same directory see the same files.
    static std::map<std::filesystem::path, Bytes> files;
    return files;
}

bool changedOnDisk(bool done) {
    if (done && AppStorage::ON_DISK_CHANGE)
        AppStorage::ON_DISK_CHANGE();
    return done;
}

}  // namespace

// Empties the memory volume for every directory, not just one instance's.
void AppStorage::forgetMemory() {
    memory().clear();
}

// Takes the first that is set: DIRECTORY, XDG_DATA_HOME, HOME, then the working directory. A
// variable set to nothing counts as unset.
std::filesystem::path AppStorage::defaultDirectory() {
    if (!DIRECTORY.empty())
        return DIRECTORY;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "dromly";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "dromly";
    }
    return std::filesystem::current_path() / "dromly-data";
}

AppStorage::AppStorage() : AppStorage(defaultDirectory()) {}

AppStorage::AppStorage(std::filesystem::path directory) : _directory(std::move(directory)) {}

// Keeps a name to one plain entry inside the directory: "save.json" passes, while "..", ".hidden"
// and "a/b" are refused. An embedded null would cut the path short in system calls. The length is
// counted in bytes.
bool AppStorage::validName(const std::string& name) {
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && name.front() != '.' &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool AppStorage::checkName(const std::string& name, std::string* error) const {
    if (validName(name))
        return true;
    if (error)
        *error = "refused storage name \"" + name + "\"";
    return false;
}

bool AppStorage::ensureDirectory(std::string* error) {
    if (IN_MEMORY)
        return true;
    std::error_code code;
    if (std::filesystem::is_directory(_directory, code))
        return true;
    std::filesystem::create_directories(_directory, code);
    if (code) {
        if (error)
            *error = "cannot create " + _directory.string() + ": " + code.message();
        return false;
    }
    // Only a directory created here gets the private mode; one that was already there keeps its
    // own.
    std::filesystem::permissions(_directory, DIRECTORY_MODE, code);
    return true;
}

// True for regular files only: a directory of that name does not count, though occupied() reports
// it on disk.
bool AppStorage::exists(const std::string& name) const {
    if (IN_MEMORY)
        return validName(name) && memory().contains(_directory / name);
    std::error_code code;
    return validName(name) && std::filesystem::is_regular_file(_directory / name, code);
}

// Asks about the entry itself without following links, so a dangling link or a directory also
// takes the name. A failed lookup gives false.
bool AppStorage::occupied(const std::string& name) const {
    if (IN_MEMORY)
        return exists(name);
    std::error_code code;
    return validName(name) &&
           std::filesystem::symlink_status(_directory / name, code).type() !=
               std::filesystem::file_type::not_found &&
           !code;
}

std::optional<Bytes> AppStorage::read(const std::string& name, std::string* error) const {
    if (!checkName(name, error))
        return std::nullopt;
    if (IN_MEMORY) {
        auto file = memory().find(_directory / name);
        if (file != memory().end())
            return file->second;
        if (error)
            *error = "cannot open " + (_directory / name).string() + ": no such file";
        return std::nullopt;
    }
    return AtomicFile::read(_directory / name, error);
}

bool AppStorage::write(const std::string& name, std::span<const std::uint8_t> bytes, std::string* error) {
    if (!checkName(name, error) || !ensureDirectory(error))
        return false;
    if (IN_MEMORY) {
        // Replaces the whole content, creating the entry when there is none.
        memory()[_directory / name].assign(bytes.begin(), bytes.end());
        return true;
    }
    return changedOnDisk(AtomicFile::write(_directory / name, bytes, FILE_MODE, error));
}

bool AppStorage::write(const std::string& name, std::string_view text, std::string* error) {
    return write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

// Removing a file that is not there succeeds, in memory and on disk alike, since the filesystem
// call reports no error for it.
bool AppStorage::remove(const std::string& name, std::string* error) {
    if (!checkName(name, error))
        return false;
    if (IN_MEMORY) {
        memory().erase(_directory / name);
        return true;
    }
    std::error_code code;
    std::filesystem::remove(_directory / name, code);
    if (code && error)
        *error = "cannot remove " + name + ": " + code.message();
    return changedOnDisk(!code);
}

// Both names are checked before anything moves. An existing file under the new name is replaced,
// while a missing source is an error.
bool AppStorage::rename(const std::string& from, const std::string& to, std::string* error) {
    if (!checkName(from, error) || !checkName(to, error))
        return false;
    if (IN_MEMORY)
        return renameInMemory(from, to, error);
    std::error_code code;
    std::filesystem::rename(_directory / from, _directory / to, code);
    if (code && error)
        *error = "cannot rename " + from + " to " + to + ": " + code.message();
    return changedOnDisk(!code);
}

bool AppStorage::renameInMemory(const std::string& from, const std::string& to, std::string* error) {
    auto file = memory().find(_directory / from);
    if (file == memory().end()) {
        if (error)
            *error = "cannot rename " + from + " to " + to + ": no such file";
        return false;
    }
    // The bytes are taken out and the old entry erased before the new one is stored. Erasing last
    // would lose the file when both names are the same.
    Bytes bytes = std::move(file->second);
    memory().erase(file);
    memory()[_directory / to] = std::move(bytes);
    return true;
}

}  // namespace platform

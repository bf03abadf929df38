/*
 * Replaces and loads whole files through POSIX descriptors. A write fills a temporary beside the
 * target, sets its mode, flushes it, closes it, renames it over the target and then flushes the
 * folder; that order keeps a half-written file from appearing under the target's name. A read
 * accepts regular files only and enforces the size limit both before and during loading. Failures
 * come back as false or nullopt, with a text in `error` when the caller passed one.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Takes its reason from errno, so call it before `close` or `unlink`, either of which may change
// errno.
bool fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// One `write` may take fewer bytes than asked: of 10 bytes the first call may take 6, and the next
// then offers the 4 from offset 6. An empty span succeeds without a call.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The rename itself lives in the directory; without this a power cut could
// still bring back the old name.
void syncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// For "a/save.dat" this gives "a/.save.dat.partial". It has to share the target's folder, since
// `rename` cannot cross file systems.
std::filesystem::path AtomicFile::temporaryFor(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".partial");
}

bool AtomicFile::write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       unsigned mode, std::string* error) {
    // One fixed temporary name per target: a write cut short leaves at most
    // one stale temporary, which the next write simply replaces.
    std::filesystem::path temporary = temporaryFor(target);
    // O_TRUNC empties a stale temporary, and O_NOFOLLOW makes the open fail if a link sits under
    // that name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return fail(error, "cannot create " + temporary.string());
    // The umask trims the mode given to `open`, and a temporary that already existed keeps its old
    // one, so `fchmod` sets it exactly before any byte is written.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        errno = savedErrno;
        fail(error, "cannot write " + temporary.string());
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(error, "cannot replace " + target.string());
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

std::optional<Bytes> AtomicFile::read(const std::filesystem::path& target, std::string* error) {
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, "cannot open " + target.string());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = target.string() + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_READ_BYTES) {
        if (error)
            *error = target.string() + " is larger than " + std::to_string(MAX_READ_BYTES) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail(error, "cannot read " + target.string());
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        // The size from `fstat` is only a snapshot; a file still being appended to can pass the
        // limit while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > MAX_READ_BYTES) {
            if (error)
                *error = target.string() + " grew past the read limit";
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace platform

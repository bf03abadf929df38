/*
 * Writes whole log lines to standard error and makes request text fit for them. One lock is held
 * until a line is out, so a partial write lets no other thread's line in between; escaping is left
 * to the caller.
 */
#include "RequestLog.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace dromly::server {

void RequestLog::line(const std::string& text) {
    static std::mutex writing;
    std::string whole = "dromly-server: " + text + "\n";
    std::lock_guard lock(writing);
    std::size_t done = 0;
    while (done < whole.size()) {
        ssize_t wrote = ::write(STDERR_FILENO, whole.data() + done, whole.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += static_cast<std::size_t>(wrote);
    }
}

std::string RequestLog::escaped(std::string_view text, bool keepSpaces) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // A newline becomes \x0a, and a backslash becomes \x5c so that a literal \x in the text
        // cannot pass for an escape.
        bool plain = (c > 0x20 && c < 0x7f && c != '\\') || (c == ' ' && keepSpaces);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    return out;
}

}  // namespace dromly::server

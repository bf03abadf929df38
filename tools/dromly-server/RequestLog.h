#pragma once

#include <string>
#include <string_view>

namespace dromly::server {

// The server's log on standard error. Each line leaves in one write, so the
// lines of requests served at the same time never run into each other, and
// whatever a request brought (its path, its headers, a reason quoted from
// it) is escaped first, so no peer can write a line of its own.
class RequestLog {
public:
    // Writes "dromly-server: " and the text as one line.
    static void line(const std::string& text);
    // Printable ASCII as it is; a backslash, every other byte and, unless
    // kept, the space (so that a field stays one word of its line) as \xHH.
    static std::string escaped(std::string_view text, bool keepSpaces = false);
};

}  // namespace dromly::server

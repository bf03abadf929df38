#pragma once

#include <charconv>
#include <string_view>

namespace platform {

// A number written as the whole text and nothing else ("12", not "12x" or
// " 12"), as command lines and settings give them.
class NumberText {
public:
    template <class T>
    static bool parse(std::string_view text, T& value) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end;
    }
};

}  // namespace platform

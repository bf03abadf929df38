#pragma once

#include <string>
#include <string_view>

namespace platform {

// %XX escapes (upper-case hex) for URLs, forms and file names. ASCII letters
// and digits always stay as they are; which other bytes stay is the caller's
// choice, as each use has its own safe set.
class PercentEncoding {
public:
    // The marks that a URL leaves unescaped besides letters and digits.
    static inline const std::string_view UNRESERVED = "-_.~";

    // Every byte that is not a letter, a digit or in `keep` becomes %XX; a
    // space becomes '+' instead when `spaceAsPlus` (form bodies).
    static std::string encode(std::string_view text, std::string_view keep, bool spaceAsPlus = false);
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text in a Value must be well-formed UTF-8: JSON writers refuse anything else.
// Bytes from outside are checked and, where broken, mended rather than refused.
class Utf8 {
public:
    static bool valid(std::string_view text);

    // The text with every ill-formed byte replaced by U+FFFD.
    static std::string repaired(std::string_view text);

    // The first character of the text (a letter with the marks that follow
    // it) as it starts a capitalised word under the casing rules of the
    // language: "tr" and "az" capitalise i as İ, Greek keeps its accents, an
    // ill-formed text is repaired first. Empty for an empty text.
    static std::string capitalInitial(std::string_view text, const std::string& language);

private:
    // Length of the well-formed sequence starting at `at`, or 0.
    static std::size_t sequenceLength(std::string_view text, std::size_t at);
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// The capital that starts a word, without a Unicode library: the first
// letter with the combining marks that follow it, in title case by a table
// of the Latin, Greek and Cyrillic letters the game's languages write, "tr"
// and "az" writing i as İ. A letter outside the table stays as it is. The
// web build, which has no ICU, capitalises initials with it; on the desktop
// its tests hold it to ICU's answers.
class TitleInitial {
public:
    // `text` must be well-formed UTF-8 (Utf8::repaired makes it so).
    static std::string of(std::string_view text, const std::string& language);

    // The title case of one code point (itself when the table has none).
    static char32_t titleCase(char32_t letter, const std::string& language);
    // A mark that belongs to the letter before it.
    static bool extendsCharacter(char32_t code);
};

}  // namespace platform

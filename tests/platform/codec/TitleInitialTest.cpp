#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/codec/TitleInitial.h"
#include "platform/codec/Utf8.h"

namespace platform {
namespace {

// The game's eleven languages.
const std::vector<std::string> LANGUAGES = {"en", "es", "de", "fr", "nl", "it", "pt", "tr", "el", "sv", "nb"};

// The letters the table claims: Basic Latin, Latin-1, Latin Extended-A,
// modern Greek and Cyrillic.
const std::vector<std::pair<char32_t, char32_t>> CLAIMED = {
    {0x0021, 0x007E}, {0x00A1, 0x017F}, {0x0386, 0x03CE}, {0x0400, 0x052F}};

std::string utf8Of(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The desktop capitalises with ICU: the table gives the same initial for
// every letter it claims, in every language of the game.
TEST(TitleInitialTest, CapitalisesEveryClaimedLetterAsIcuDoes) {
    for (const std::string& language : LANGUAGES) {
        int differences = 0;
        for (const auto& [first, last] : CLAIMED) {
            for (char32_t code = first; code <= last; ++code) {
                if (TitleInitial::extendsCharacter(code))
                    continue;
                const std::string word = utf8Of(code) + "ab";
                const std::string own = TitleInitial::of(word, language);
                const std::string icu = Utf8::capitalInitial(word, language);
                if (own != icu && ++differences < 20)
                    ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << " in " << language
                                  << ": " << own << " where ICU gives " << icu;
            }
        }
        EXPECT_EQ(differences, 0) << language;
    }
}

TEST(TitleInitialTest, TakesTheWholeFirstCharacterAsIcuDoes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"e\xCC\x81mile", "fr"},           // e with a combining acute
        {"a\xCC\x8A\xCC\x81sa", "sv"},     // two combining marks
        {"\xCE\xB1\xCC\x81ggelos", "el"},  // Greek alpha with a combining acute
        {"i\xCC\x87yi", "tr"},             // i with a combining dot above
        {"ißen", "tr"},
        {"\xC3\x9F", "de"},  // the sharp s alone
        {"\xCE\x90", "el"},  // iota with dialytika and tonos
        {"", "en"},
        {"7up", "en"},
        {"\xF0\x9F\x98\x80smile", "en"},  // a letter outside the table stays
    };
    for (const auto& [word, language] : cases)
        EXPECT_EQ(TitleInitial::of(word, language), Utf8::capitalInitial(word, language)) << word;
}

TEST(TitleInitialTest, WritesTheTurkishDottedCapitalOnlyForTurkishAndAzerbaijani) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tr", "\xC4\xB0"}, {"az", "\xC4\xB0"}, {"en", "I"}, {"el", "I"}, {"", "I"}};
    for (const auto& [language, capital] : cases)
        EXPECT_EQ(TitleInitial::of("isik", language), capital) << language;
}

}  // namespace
}  // namespace platform

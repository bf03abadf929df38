// The texts the game ships, read from the packaged game data file as the game
// reads it: every offered language has every key, no text is empty, each
// keeps the placeholders and line breaks of its English text, and every
// character is drawn by every bitmap face the texts are drawn in. A failure names
// the language, the key and, for a glyph, the character and the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/BitmapFont.h"
#include "platform/value/Value.h"
#include "single/controller/SetupMap.h"
#include "single/view/panels/LocalesPanel.h"
#include "tests/support/GameDataFile.h"

namespace {

namespace fs = std::filesystem;
using dromly::testing::packagedTable;
using dromly::testing::slurp;
using platform::Value;

const fs::path PACKAGE = fs::path(DROMLY_BINARY_DIR) / "data";

Value packagedLocales() {
    return packagedTable("LOCALES", Value::array());
}

// A bitmap font's face name and the characters it has a glyph for.
struct Face {
    std::string name;
    std::set<unsigned> glyphs;
};

// The faces the game draws its language texts in; the coloured score faces
// draw numbers only.
const std::set<std::string> TEXT_FACES = {"Merge Pro Bold2", "font_bold", "font_regular"};

std::vector<Face> shippedTextFaces() {
    std::vector<Face> faces;
    for (const auto& entry : fs::directory_iterator(PACKAGE / "fonts")) {
        if (entry.path().extension() != ".fnt")
            continue;
        platform::BitmapFont::Descriptor descriptor;
        std::string error;
        EXPECT_TRUE(platform::BitmapFont::parse(slurp(entry.path()), descriptor, error))
            << entry.path() << ": " << error;
        if (!TEXT_FACES.contains(descriptor.face))
            continue;
        Face face{descriptor.face, {}};
        for (const auto& [codePoint, glyph] : descriptor.glyphs)
            face.glyphs.insert(codePoint);
        faces.push_back(std::move(face));
    }
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.name < b.name; });
    return faces;
}

// The marks a translation must carry as English does: the caller's values
// ("%0", "%1"...), the names the game fills in ("{x}", "{cube}") and the line
// breaks ("%n"), sorted.
std::vector<std::string> marksOf(const std::string& text) {
    static const std::regex MARK(R"(%[0-9]+|%n|\{[A-Za-z0-9_]+\})");
    std::vector<std::string> marks;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), MARK); it != std::sregex_iterator(); ++it)
        marks.push_back(it->str());
    std::sort(marks.begin(), marks.end());
    return marks;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : " ") + part;
    return "[" + out + "]";
}

std::string character(unsigned codePoint) {
    std::ostringstream out;
    out << "U+" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << codePoint;
    return out.str();
}

// Every fault of a LOCALES table against the offered languages and the fonts,
// one line each.
std::vector<std::string> problemsOf(const Value& locales, const std::vector<std::string>& offered,
                                    const std::vector<Face>& faces) {
    std::vector<std::string> problems;
    std::map<std::string, const Value*> byLanguage;
    for (const Value& language : locales)
        byLanguage[language["id"].get<std::string>()] = &language["keys"];
    std::set<std::string> keys;
    for (const auto& [id, texts] : byLanguage)
        for (auto it = texts->begin(); it != texts->end(); ++it)
            keys.insert(it.key());
    for (const auto& [id, texts] : byLanguage)
        if (std::find(offered.begin(), offered.end(), id) == offered.end())
            problems.push_back(id + ": a language the game does not offer");
    const Value* english = byLanguage.contains("en") ? byLanguage["en"] : nullptr;
    for (const std::string& id : offered) {
        if (!byLanguage.contains(id)) {
            problems.push_back(id + ": no texts at all");
            continue;
        }
        const Value& texts = *byLanguage[id];
        for (const std::string& key : keys) {
            if (!texts.contains(key) || !texts[key].is_string() || texts[key].get<std::string>().empty()) {
                problems.push_back(id + " " + key + ": missing or empty");
                continue;
            }
            const std::string text = texts[key].get<std::string>();
            if (english && english->contains(key) && (*english)[key].is_string() &&
                marksOf(text) != marksOf((*english)[key].get<std::string>()))
                problems.push_back(id + " " + key + ": marks " + joined(marksOf(text)) + ", English has " +
                                   joined(marksOf((*english)[key].get<std::string>())));
            for (unsigned codePoint : platform::BitmapFont::codePoints(text))
                for (const Face& face : faces)
                    if (!face.glyphs.contains(codePoint))
                        problems.push_back(id + " " + key + ": " + character(codePoint) +
                                           " is not in the font " + face.name);
        }
    }
    return problems;
}

class ShippedLanguages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dromly::SetupMap::gameSetup();
        OFFERED = dromly::LocalesPanel::SUPPORTED_LOCALES;
    }
    static inline std::vector<std::string> OFFERED;
};

TEST_F(ShippedLanguages, TheGameOffersElevenLanguagesAndShipsTextsForEach) {
    EXPECT_EQ(OFFERED,
              (std::vector<std::string>{"en", "es", "de", "fr", "nl", "it", "pt", "tr", "el", "sv", "nb"}));
    for (const std::string& problem : problemsOf(packagedLocales(), OFFERED, shippedTextFaces()))
        ADD_FAILURE() << problem;
}

TEST_F(ShippedLanguages, EveryTextFaceTheBuildMakesDrawsTheLettersOfEveryLanguage) {
    const std::vector<Face> faces = shippedTextFaces();
    std::set<std::string> names;
    for (const Face& face : faces)
        names.insert(face.name);
    EXPECT_EQ(names, TEXT_FACES);
    // Turkish dotless and dotted i, s and g with cedilla and breve; Greek
    // with its accents and final sigma; Nordic, Portuguese and French letters.
    const std::string letters = "ıİşŞğĞ ΆΈΉΊΌΎΏΐάέήίόύώΰςΑΩαω åÅøØæÆ ãõçÇ œŒ «»…–—’€";
    for (const Face& face : faces)
        for (unsigned codePoint : platform::BitmapFont::codePoints(letters))
            EXPECT_TRUE(face.glyphs.contains(codePoint)) << face.name << " " << character(codePoint);
}

TEST_F(ShippedLanguages, TheLanguagePanelNamesEveryOfferedLanguageInEachOfThem) {
    for (const Value& language : packagedLocales()) {
        std::vector<std::string> names;
        std::stringstream list(language["keys"]["panel_locales"].get<std::string>());
        for (std::string name; std::getline(list, name, ',');)
            names.push_back(name);
        EXPECT_EQ(names.size(), OFFERED.size()) << language["id"];
    }
}

// A booster won or unlocked is told by its name, "helper_" and the
// catalogue's name of it ("life" and "lifeRefill" included).
TEST_F(ShippedLanguages, EveryBoosterOfTheCatalogueIsNamedInEveryLanguage) {
    const Value helpers = packagedTable("HELPERS", Value::array());
    ASSERT_GE(helpers.size(), 13u);
    const Value locales = packagedLocales();
    ASSERT_EQ(locales.size(), OFFERED.size());
    for (const Value& helper : helpers) {
        const std::string key = "helper_" + helper[0].get<std::string>();
        for (const Value& language : locales) {
            const Value& texts = language["keys"];
            EXPECT_TRUE(texts.contains(key) && texts[key].is_string() &&
                        !texts[key].get<std::string>().empty())
                << language["id"] << " " << key;
        }
    }
}

TEST(ShippedLanguagesCheck, NamesTheLanguageTheKeyAndTheCharacterOfEachFault) {
    const Value locales = Value::parse(R"([
        {"id": "en", "keys": {"level": "Level %0", "soon": "More%nsoon", "tip": "{x} more {cube}"}},
        {"id": "de", "keys": {"level": "Level", "soon": "Bald", "tip": "Noch {x} {cube}", "extra": "Nur hier"}},
        {"id": "tr", "keys": {"level": "Bölüm %0", "soon": "Yeni%nbölüm", "tip": "{x} {cube} daha", "extra": "ı"}},
        {"id": "xx", "keys": {}}
    ])");
    std::vector<Face> latin = {{"plain", {}}};
    for (unsigned c = 32; c < 256; ++c)
        latin[0].glyphs.insert(c);
    const std::vector<std::string> offered = {"en", "de", "tr", "el"};
    const std::vector<std::string> problems = problemsOf(locales, offered, latin);
    const std::vector<std::string> expected = {
        "xx: a language the game does not offer",    "en extra: missing or empty",
        "de level: marks [], English has [%0]",      "de soon: marks [], English has [%n]",
        "tr extra: U+0131 is not in the font plain", "el: no texts at all",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
    EXPECT_EQ(problems.size(), expected.size()) << joined(problems);
    // A font without glyphs lacks every letter of every text.
    EXPECT_GT(problemsOf(locales, offered, {{"empty", {}}}).size(), problems.size() + 20);
}

}  // namespace

/*
 * Checks how LangManager keeps one bundle of texts per language, picks a bundle by the current
 * locale and turns a key into finished text. A text that is found has its numbered placeholders,
 * its %n line breaks and the added patterns replaced, while a key with no usable text comes back
 * as itself. The fixture loads an English and a German bundle and selects English, so its tests
 * can look up at once. The plain tests build their own manager to reach the states before a locale
 * is set, after a reload and after destroy().
 */
#include <gtest/gtest.h>

#include <string>

#include "core/managers/LangManager.h"
#include "platform/value/Value.h"

namespace dromly {
namespace {

using platform::Value;

class LangManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The key only_de is missing from English, so looking it up shows whether another language
        // is used as a fallback. The count entry holds a number where the others hold text.
        lang.loadLangObjects(Value::parse(R"([
            {"id": "en", "keys": {
                "pair": "%0 of %1", "eleven": "%0|%10", "two_lines": "Out of%nlives",
                "blank": "", "only_pattern": "{BRAND}", "brand_title": "{BRAND} rocks",
                "plain": "Play", "count": 7}},
            {"id": "de", "keys": {"plain": "Spielen", "only_de": "Nur deutsch"}}
        ])"));
        lang.setLocale("en");
    }

    LangManager lang;
};

TEST_F(LangManagerTest, FillsPlaceholdersLineBreaksAndPatterns) {
    lang.addPattern("{BRAND}", "Dromly");
    struct Case {
        const char* key;
        LangManager::Arguments arguments;
        std::string expected;
    };
    // Numbers are filled in without needless decimals, so 7.0 gives 7 while 2.5 stays 2.5, and a
    // boolean becomes its word.
    for (const Case& c : {
             Case{"pair", {3, 10}, "3 of 10"},
             // A placeholder with no argument stays as written.
             Case{"pair", {3}, "3 of %1"},
             Case{"pair", {}, "%0 of %1"},
             // Index 10 is the eleventh argument, not the second followed by a zero.
             Case{"eleven", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "a|k"},
             Case{"two_lines", {}, "Out of\nlives"},
             Case{"brand_title", {}, "Dromly rocks"},
             Case{"pair", {2.5, -1}, "2.5 of -1"},
             Case{"pair", {7.0, true}, "7 of true"},
             Case{"count", {}, "7"},
         }) {
        EXPECT_EQ(lang.getLang(c.key, c.arguments), c.expected) << c.key;
    }
    // Arguments may also be passed one by one with mixed types instead of as a list.
    EXPECT_EQ(lang.getLang("pair", 1, "x"), "1 of x");
}

TEST_F(LangManagerTest, MissingOrEmptyTextsAnswerTheKey) {
    // The empty replacement turns only_pattern into an empty text, so emptiness has to be judged
    // after the patterns are applied and not just on the stored text.
    lang.addPattern("{BRAND}", "");
    for (const char* key : {"absent", "blank", "only_de", "only_pattern"})
        EXPECT_EQ(lang.getLang(key, 1), key) << key;
    EXPECT_FALSE(lang.hasKey("blank"));
    EXPECT_FALSE(lang.hasKey("only_de"));
    EXPECT_TRUE(lang.hasKey("plain"));
}

TEST_F(LangManagerTest, SwitchingTheLocaleSwitchesTheBundle) {
    EXPECT_EQ(lang.getLang("plain"), "Play");
    lang.setLocale("de");
    EXPECT_EQ(lang.getLang("plain"), "Spielen");
    // German has no pair, so the key comes back although the English bundle is still loaded.
    EXPECT_EQ(lang.getLang("pair", 1, 2), "pair");
    lang.setLocale("fr");
    EXPECT_EQ(lang.getLang("plain"), "plain");
}

TEST(LangManager, BeforeALocaleIsSetEveryKeyAnswersItself) {
    LangManager lang;
    lang.loadLangObject(Value{{"plain", "Play"}});  // no language known: nothing loads
    // The entry names its own language, so it loads without a locale and becomes reachable once
    // setLocale picks that id.
    lang.loadLangObjects(Value::parse(R"([{"id": "en", "keys": {"plain": "Play"}}])"));
    EXPECT_FALSE(lang.isLocaleSet());
    EXPECT_EQ(lang.getLang("plain"), "plain");
    lang.setLocale("en");
    EXPECT_TRUE(lang.isLocaleSet());
    EXPECT_EQ(lang.getLang("plain"), "Play");
}

TEST(LangManager, ALoadReplacesTheWholeBundleOfThatLanguage) {
    LangManager lang("en");
    lang.loadLangObject(Value{{"a", "A"}, {"b", "B"}});
    lang.loadLangObject(Value{{"b", "B2"}});
    EXPECT_EQ(lang.getLang("a"), "a");
    EXPECT_EQ(lang.getLang("b"), "B2");
    // Naming a language fills that bundle and leaves the locale at en, so b still reads B2.
    lang.loadLangObject(Value{{"b", "Bde"}}, "de");
    EXPECT_EQ(lang.getLang("b"), "B2");
}

TEST(LangManager, SetKeywordsFormatsAnyPattern) {
    LangManager lang;
    EXPECT_EQ(lang.setKeywords("level%0Won", 12), "level12Won");
    // An argument holding a lower placeholder is filled by the steps after it.
    EXPECT_EQ(lang.setKeywords("%1", "x", "[%0]"), "[x]");
    // A placeholder inside a lower argument is not filled again.
    EXPECT_EQ(lang.setKeywords("%0%1", "%1", "y"), "%1y");
    // A percent sign with no number after it is ordinary text.
    EXPECT_EQ(lang.setKeywords("100%"), "100%");
}

TEST(LangManager, JsonBlocksLoadAndMakeTheirLanguageCurrent) {
    LangManager lang;
    int loaded = 0;
    std::string json = R"({"plain": "Jouer"})";
    lang.loadLangJSON(platform::Bytes(json.begin(), json.end()), "fr", [&] { ++loaded; });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(lang.locale(), "fr");
    EXPECT_EQ(lang.getLang("plain"), "Jouer");

    // Neither broken nor empty bytes run the callback or move the locale to es, so the French
    // texts stay in use.
    std::string broken = R"({"plain": )";
    lang.loadLangJSON(platform::Bytes(broken.begin(), broken.end()), "es", [&] { ++loaded; });
    lang.loadLangJSON(platform::Bytes(), "es", [&] { ++loaded; });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(lang.locale(), "fr");
}

TEST(LangManager, SupportedLocalesTakeTextsOnlyAndDestroyDropsEverything) {
    LangManager lang("en");
    // The entries 3 and null are skipped, and the second call adds to the list instead of
    // replacing it.
    lang.setSupportedLocales(Value::parse(R"(["en", 3, "de", null])"));
    lang.setSupportedLocales(Value::parse(R"(["fr"])"));
    EXPECT_EQ(lang.supportedLocales(), (std::vector<std::string>{"en", "de", "fr"}));
    lang.loadLangObject(Value{{"plain", "Play"}});
    lang.addPattern("P", "Q");
    lang.destroy();
    EXPECT_FALSE(lang.isLocaleSet());
    EXPECT_TRUE(lang.supportedLocales().empty());
    // Selecting en again shows that the bundle itself is gone and not merely unselected.
    lang.setLocale("en");
    EXPECT_EQ(lang.getLang("plain"), "plain");
    EXPECT_EQ(lang.setKeywords("P"), "P");
}

}  // namespace
}  // namespace dromly

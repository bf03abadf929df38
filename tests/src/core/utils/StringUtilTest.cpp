/*
 * Checks text helpers with tables of inputs and expected outputs: times, numbers, prices,
 * versions, markup, names, paths and random strings. Many rows fix behaviour at a boundary, such
 * as a threshold, an empty text or malformed input, and callers may depend on those results even
 * where they look odd. The cases are independent of each other except for the random-string one,
 * which changes the shared random source and resets its fixed draw at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/utils/RandomSource.h"
#include "core/utils/StringUtil.h"
#include "platform/codec/Utf8.h"

namespace dromly {
namespace {

using platform::Value;

TEST(StringUtil, FormatTime) {
    struct Case {
        int seconds;
        std::string pattern;
        std::string expected;
    };
    // 3725 seconds are 1 h 2 min 5 s: "mmss" shows the hour without padding and "ss" pads it, and
    // both leave it out below one hour. "lives" shows just the largest whole unit from an hour up,
    // so 604799, one second short of a week, is "6d". Whole days are dropped by the clock
    // patterns: 90061 is a day plus 1:01:01. An unknown pattern gives an empty text.
    const std::vector<Case> cases = {
        {3725, "mmss", "1:02:05"},  {3725, "ss", "01:02:05"},
        {65, "ss", "01:05"},        {5, "ss", "05"},
        {700000, "lives", "1w"},    {90000, "lives", "1d"},
        {7200, "lives", "2h"},      {300, "lives", "05:00"},
        {45, "lives", "45"},        {90061, "hhmmss", "01:01:01"},
        {0, "lives", ""},           {0, "mmss", "00:00"},
        {59, "mmss", "00:59"},      {86399, "mmss", "23:59:59"},
        {90061, "mmss", "1:01:01"}, {3600, "ss", "01:00:00"},
        {61, "unknown", ""},        {604799, "lives", "6d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::formatTime(c.seconds, c.pattern), c.expected) << c.seconds << " " << c.pattern;
    }
    EXPECT_EQ(StringUtil::formatTime(125), "02:05");
}

TEST(StringUtil, DigitSeparators) {
    EXPECT_EQ(StringUtil::addDigitSeparators(1234567), "1,234,567");
    EXPECT_EQ(StringUtil::addDigitSeparators(1000), "1,000");
    EXPECT_EQ(StringUtil::addDigitSeparators(123), "123");
    EXPECT_EQ(StringUtil::addDigitSeparators(100000), "100,000");
    EXPECT_EQ(StringUtil::addDigitSeparators(1234567, " "), "1 234 567");
    // Signs and fractions count as characters of the text.
    EXPECT_EQ(StringUtil::addDigitSeparators(-123), "-,123");
    // Groups of three are counted from the right over all characters: "1234.5" splits into "123"
    // and "4.5".
    EXPECT_EQ(StringUtil::addDigitSeparators(1234.5), "123,4.5");
    EXPECT_EQ(StringUtil::addDigitSeparators("98765"), "98,765");
}

TEST(StringUtil, WholeNumbersKeepTheirSignInFrontOfTheDigits) {
    struct Case {
        int64_t number;
        const char* text;
    };
    // The sign is set aside before grouping, so -100 gets no separator after the minus.
    for (const Case& c : {Case{0, "0"}, Case{-100, "-100"}, Case{-1200, "-1,200"}, Case{-123456, "-123,456"},
                          Case{999, "999"}, Case{1234567, "1,234,567"}})
        EXPECT_EQ(StringUtil::wholeNumberWithSeparators(c.number), c.text);
    EXPECT_EQ(StringUtil::wholeNumberWithSeparators(-1200, "."), "-1.200");
}

TEST(StringUtil, CompressNumber) {
    EXPECT_EQ(StringUtil::compressNumber(1500000), "1.5M");
    // A unit starts above its threshold, not at it: 1000000 is still counted in thousands, and
    // 1000001 is the first to use M.
    EXPECT_EQ(StringUtil::compressNumber(1000000), "1000k");
    EXPECT_EQ(StringUtil::compressNumber(1000001), "1M");
    // The single decimal is cut, not rounded, and a zero decimal is left out, as in "1k" for 1001.
    EXPECT_EQ(StringUtil::compressNumber(1999), "1.9k");
    EXPECT_EQ(StringUtil::compressNumber(1000), "1000");
    EXPECT_EQ(StringUtil::compressNumber(1001), "1k");
    EXPECT_EQ(StringUtil::compressNumber(25999999), "25.9M");
    // Negative numbers come back uncompressed, whatever their size.
    EXPECT_EQ(StringUtil::compressNumber(-5000), "-5000");
}

TEST(StringUtil, LeadingZeros) {
    EXPECT_EQ(StringUtil::addLeadingZero(5), "05");
    EXPECT_EQ(StringUtil::addLeadingZero(0), "00");
    EXPECT_EQ(StringUtil::addLeadingZero(10), "10");
    EXPECT_EQ(StringUtil::addLeadingZero(-1), "-1");
    EXPECT_EQ(StringUtil::addLeadingZeros(7, 3), "007");
    // The width is a minimum; longer numbers are not shortened.
    EXPECT_EQ(StringUtil::addLeadingZeros(12345, 3), "12345");
    EXPECT_EQ(StringUtil::addLeadingZeros(0, 0), "0");
}

TEST(StringUtil, Prices) {
    struct Case {
        std::string price;
        double amount;
        std::string currency;
        std::string decimalPoint;
        bool currencyFirst;
    };
    // A lone separator followed by three digits is read as grouping, so both "1,234" and "1.234"
    // are 1234, while "12,5" is 12.5. When both kinds occur, the later one is the decimal point.
    // Where no decimal part is found the point is reported as ".", and a price without a currency
    // counts as currency first.
    const std::vector<Case> cases = {
        {"$1,234.56", 1234.56, "$", ".", true},
        {"1.234,56 \u20AC", 1234.56, "\u20AC", ",", false},
        {"1,234", 1234, "", ".", true},
        {"1.234", 1234, "", ".", true},
        {"\u20AC12,5", 12.5, "\u20AC", ",", true},
        {"  \u00A34.99 ", 4.99, "\u00A3", ".", true},
        {"\u00A5120", 120, "\u00A5", ".", true},
        {"US$ 0.99", 0.99, "US$", ".", true},
        {"1 234,00 z\u0142", 1234, "z\u0142", ",", false},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(StringUtil::extractAmount(c.price), c.amount) << c.price;
        EXPECT_EQ(StringUtil::extractCurrency(c.price), c.currency) << c.price;
        EXPECT_EQ(StringUtil::getDecimalPoint(c.price), c.decimalPoint) << c.price;
        EXPECT_EQ(StringUtil::isCurrencyBeforeAmount(c.price), c.currencyFirst) << c.price;
    }
    // Text without digits gives NaN, which is unequal even to itself, hence the isnan check.
    EXPECT_TRUE(std::isnan(StringUtil::extractAmount("free")));
    EXPECT_EQ(StringUtil::getCurrencyCode("$"), "USD");
    EXPECT_EQ(StringUtil::getCurrencyCode("\u20AC"), "EUR");
    EXPECT_EQ(StringUtil::getCurrencyCode("\u00A3"), "GBP");
    EXPECT_EQ(StringUtil::getCurrencyCode("\u00A5"), "JPY");
    // A symbol without a known code is returned as it is.
    EXPECT_EQ(StringUtil::getCurrencyCode("CHF"), "CHF");
    EXPECT_EQ(StringUtil::roundCurrency("USD 4.99", "USD"), "USD4");
    // The given code goes in front wherever it stood in the price, the fraction is cut, and a
    // price without a number becomes 0.
    EXPECT_EQ(StringUtil::roundCurrency("12.7 EUR", "EUR"), "EUR12");
    EXPECT_EQ(StringUtil::roundCurrency("n/a", "EUR"), "EUR0");
}

TEST(StringUtil, VersionNumbers) {
    // The parts weigh 1000000, 1000 and 1: 10 * 1000000 + 0 * 1000 + 680. Missing parts count as
    // 0, a fourth part is ignored, and letters after a part's digits are dropped.
    EXPECT_EQ(StringUtil::getVersionNumber("v10.0.680"), 10000680);
    EXPECT_EQ(StringUtil::getVersionNumber("ver 2.5"), 2005000);
    EXPECT_EQ(StringUtil::getVersionNumber("3"), 3000000);
    EXPECT_EQ(StringUtil::getVersionNumber("1.2.3.4"), 1002003);
    EXPECT_EQ(StringUtil::getVersionNumber("1.2.3beta"), 1002003);
    EXPECT_TRUE(std::isnan(StringUtil::getVersionNumber("vX.1")));
    EXPECT_LT(StringUtil::getVersionNumber("v10.0.680"), StringUtil::getVersionNumber("v10.1.0"));
    // 9009999 against 10000680: the numeric weights order these correctly, where comparing the
    // texts would put "v9" after "v10".
    EXPECT_LT(StringUtil::getVersionNumber("v9.9.999"), StringUtil::getVersionNumber("v10.0.680"));
    EXPECT_LT(StringUtil::getVersionNumber("v9.9.999"), StringUtil::getVersionNumber("v10.1.0"));
    // Parts of 1000 or more run into the weight of the part before them.
    EXPECT_EQ(StringUtil::getVersionNumber("1.1000.0"), StringUtil::getVersionNumber("2.0.0"));
    EXPECT_EQ(StringUtil::getMajorVersion("v10.0.680"), "v10.0");
    // With fewer than two parts there is no major version, and the result is empty, not the input.
    EXPECT_EQ(StringUtil::getMajorVersion("v10"), "");
}

TEST(StringUtil, TrimRemoveReplace) {
    EXPECT_EQ(StringUtil::trim(" \t\n ab c \r\n"), "ab c");
    EXPECT_EQ(StringUtil::ltrim("  ab  "), "ab  ");
    EXPECT_EQ(StringUtil::rtrim("  ab  "), "  ab");
    // Control characters are trimmed like spaces. The explicit length 3 fixes how many bytes the
    // text holds.
    EXPECT_EQ(StringUtil::trim(std::string("\x01\x1f ", 3)), "");
    // The no-break space is two bytes in UTF-8 and is not treated as white space.
    EXPECT_EQ(StringUtil::trim("\u00A0x"), "\u00A0x");
    EXPECT_EQ(StringUtil::remove("a-b-c", "-"), "abc");
    // Replaced text is not searched again; otherwise a replacement containing the search text
    // would never come to an end.
    EXPECT_EQ(StringUtil::replace("aaa", "a", "aa"), "aaaaaa");
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(StringUtil::replace("abc", "", "x"), "abc");
    EXPECT_EQ(StringUtil::capitalize("hello world"), "Hello world");
    EXPECT_EQ(StringUtil::capitalize(""), "");
    EXPECT_TRUE(StringUtil::stringsAreEqual("Level", "LEVEL", false));
    EXPECT_FALSE(StringUtil::stringsAreEqual("Level", "LEVEL", true));
}

TEST(StringUtil, Markup) {
    EXPECT_EQ(StringUtil::escapeHTMLText("<a href='x'>\"Tom & Jerry\"</a>"),
              "&lt;a href=&apos;x&apos;&gt;&quot;Tom &amp; Jerry&quot;&lt;/a&gt;");
    // An entity name between bars is turned into that entity, so "|amp|" becomes "&amp;".
    EXPECT_EQ(StringUtil::escapeHTMLText("x|amp|y"), "x&amp;y");
    EXPECT_EQ(StringUtil::stripHtml("<b>bold</b> and <i>it</i>"), "bold and it");
    EXPECT_EQ(StringUtil::stripHtml("a < b\nc > d"), "a < b\nc > d");
    // A tag runs from the first "<" to the next ">", so the inner "<" is removed along with it.
    EXPECT_EQ(StringUtil::stripHtml("x<a<b>y"), "xy");
    EXPECT_EQ(StringUtil::stripHtml("1 < 2"), "1 < 2");
}

TEST(StringUtil, FirstNameAndLastShort) {
    // The initial comes from the second word, not the last, and the first name keeps its own case.
    EXPECT_EQ(StringUtil::getFirstNameAndLastShort("anna maria smith"), "anna M");
    EXPECT_EQ(StringUtil::getFirstNameAndLastShort("Bob"), "Bob");
    EXPECT_EQ(StringUtil::getFirstNameAndLastShort(""), "");
    EXPECT_EQ(StringUtil::getFirstNameAndLastShort(std::nullopt), "");
    // Two spaces make the second word empty, so the first name and a trailing space are left.
    EXPECT_EQ(StringUtil::getFirstNameAndLastShort("John  Smith"), "John ");
}

TEST(StringUtil, JoinPathPutsExactlyOneSlashBetweenTheBaseAndThePath) {
    struct Case {
        std::string base, path, joined;
    };
    for (const Case& c :
         std::vector<Case>{{"http://127.0.0.1:8080", "initGame", "http://127.0.0.1:8080/initGame"},
                           {"http://127.0.0.1:8080/", "initGame", "http://127.0.0.1:8080/initGame"},
                           {"http://127.0.0.1:8080//", "/initGame", "http://127.0.0.1:8080/initGame"},
                           {"http://h/api", "/router.php", "http://h/api/router.php"},
                           {".", "/assets/mobileData.bin", "./assets/mobileData.bin"},
                           {"./", "/assets/a.png", "./assets/a.png"},
                           {"", "/assets/a.png", "/assets/a.png"},
                           {"/", "/assets/a.png", "/assets/a.png"}})
        EXPECT_EQ(StringUtil::joinPath(c.base, c.path), c.joined) << c.base << " + " << c.path;
}

TEST(StringUtil, TheShortNameCapitalisesAWholeLetterByTheRulesOfTheLanguage) {
    struct Case {
        std::string name, language, shortName;
    };
    for (const Case& c : std::vector<Case>{
             {"Anna élodie", "fr", "Anna É"},
             {"Anna élodie", "", "Anna É"},
             {"Νίκος παπαδόπουλος", "el", "Νίκος Π"},
             {"Νίκος άγγελος", "el", "Νίκος Ά"},  // an initial keeps its accent
             {"Ömer çelik", "tr", "Ömer Ç"},
             {"ali ışık", "tr", "ali I"},
             {"ali ışık", "en", "ali I"},
             {"ayşe işık", "tr", "ayşe İ"},  // the Turkish dotted capital
             {"ayse isik", "en", "ayse I"},
             {"åsa ørn", "nb", "åsa Ø"},
             {"lena åberg", "sv", "lena Å"},
             {"Zoë e\xCC\x81mile", "fr", "Zoë E\xCC\x81"},  // a letter with its combining accent
             {"Bad \xC3", "en", "Bad \xEF\xBF\xBD"},        // a broken byte never leaks
         }) {
        const std::string shortName = StringUtil::getFirstNameAndLastShort(c.name, c.language);
        EXPECT_EQ(shortName, c.shortName) << c.name << " in " << c.language;
        // Taking just the first byte of a non-ASCII letter would produce invalid UTF-8, which this
        // catches for each row.
        EXPECT_TRUE(platform::Utf8::valid(shortName)) << c.name;
    }
}

TEST(StringUtil, RandomStringUsesAllSixtyTwoCharacters) {
    // A fixed seed makes the run repeatable, so the count of distinct characters below cannot vary
    // by chance.
    RandomSource::seed(7);
    EXPECT_EQ(StringUtil::getRandomString(8).size(), 8u);
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        for (char c : StringUtil::getRandomString(8))
            seen.insert(c);
    }
    // 200 strings of 8 give 1600 characters, about 26 for each of the 62.
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_TRUE(seen.count('9'));
    // The ends of the source's range map to the first and the last character.
    RandomSource::setDraw([] { return 0.0; });
    EXPECT_EQ(StringUtil::getRandomString(2), "aa");
    RandomSource::setDraw([] { return 0.9999999999; });
    // 0.9999999999 * 62 is just under 62, so the index is cut to 61, the last character, and stays
    // inside the alphabet.
    EXPECT_EQ(StringUtil::getRandomString(2), "99");
    RandomSource::setDraw(nullptr);
}

}  // namespace
}  // namespace dromly

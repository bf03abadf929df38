/*
 * Holds FloatChars against std::to_chars and std::from_chars, which serve as the reference for
 * both text and results. Writing is compared on a list of chosen doubles and on 2000 generated
 * ones, in the plain and the scientific form, and again for floats. Reading is compared on
 * well-formed, partly readable and unreadable text, with the error code, the stopping point and
 * the number all having to agree. The tests therefore need a standard library that has these
 * functions for floating-point types.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/codec/FloatChars.h"

namespace platform {
namespace {

// The desktop's standard library is the reference: the stand-in must write
// and read exactly what it does.
const std::vector<double> DOUBLES = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     1.5,
                                     0.1,
                                     0.2,
                                     0.3,
                                     1.0 / 3.0,
                                     2.0 / 3.0,
                                     10.0,
                                     100.0,
                                     123456.0,
                                     1e15,
                                     1e16,
                                     1e21,
                                     1e22,
                                     1.5e300,
                                     1e-5,
                                     1e-7,
                                     0.000123,
                                     3.14159265358979,
                                     299792458.0,
                                     9007199254740993.0,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::min(),
                                     std::numeric_limits<double>::epsilon(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     5e-324,
                                     123.456e10,
                                     -0.00042,
                                     4.35,
                                     0.07,
                                     1234567890123.0};

std::string stdText(double value, bool scientific) {
    char buffer[64];
    // The two overloads differ: without a format, to_chars picks the shorter of fixed and
    // scientific notation. 100.0 is "100" in the plain form and "1e+02" in the scientific one.
    auto result = scientific
                      ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                      : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing zero, so the text ends at the returned pointer.
    return std::string(buffer, result.ptr);
}

// Mirrors stdText with FloatChars, so that the two strings can be compared directly. The 64 bytes
// are ample: the shortest text of a double takes at most 24 characters.
std::string ownText(double value, bool scientific) {
    char buffer[64];
    auto result = scientific ? FloatChars::shortestScientific(buffer, buffer + sizeof buffer, value)
                             : FloatChars::shortest(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

std::vector<double> someRandomDoubles() {
    // The seed is fixed, so a failing value turns up again on the next run.
    std::mt19937_64 engine(20261228);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> out;
    // A number between -10 and 10 is scaled by a power of two from 2^-30 to 2^30, which gives long
    // fractions of both signs with sizes up to about 1e10. The extremes come from DOUBLES.
    for (int i = 0; i < 2000; ++i)
        out.push_back(std::ldexp(mantissa(engine), exponent(engine)));
    return out;
}

TEST(FloatCharsTest, WritesTheShortestTextAsTheStandardLibraryDoes) {
    std::vector<double> values = DOUBLES;
    for (double random : someRandomDoubles())
        values.push_back(random);
    for (double value : values) {
        EXPECT_EQ(ownText(value, false), stdText(value, false)) << value;
        EXPECT_EQ(ownText(value, true), stdText(value, true)) << value;
    }
}

TEST(FloatCharsTest, WritesFloatsAsTheStandardLibraryDoes) {
    // Floats need their own overload, because the shortest text depends on the type: 0.1f is "0.1"
    // as a float, but widened to a double it would need many more digits. 16777217 does not fit a
    // float's 24 bits and is stored as 16777216.
    const float floats[] = {0.1f, 1.5f, 3.4e38f, 1e-7f, 16777217.0f, 0.3f, -2.75f};
    for (float value : floats) {
        char mine[64];
        char theirs[64];
        auto own = FloatChars::shortest(mine, mine + sizeof mine, value);
        auto reference = std::to_chars(theirs, theirs + sizeof theirs, value);
        EXPECT_EQ(std::string(mine, own.ptr), std::string(theirs, reference.ptr)) << value;
    }
}

TEST(FloatCharsTest, RefusesABufferTooSmall) {
    // The shortest text of one third is "0.3333333333333333", 18 characters, far more than the
    // three available.
    char buffer[3];
    auto result = FloatChars::shortest(buffer, buffer + sizeof buffer, 1.0 / 3.0);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    // As with to_chars, the pointer is the end of the buffer when the text does not fit.
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(FloatCharsTest, ReadsAsTheStandardLibraryDoes) {
    // Many of these are read in part: "12x" stops after 12, "1e" and "1e+" before the e, "0x10"
    // after the 0, and "1,5" at the comma. A leading plus or space is an error for from_chars, and
    // 1e400 is well formed but out of range.
    const std::string texts[] = {"0",         "-0",
                                 "12",        "12.5",
                                 "12x",       ".5",
                                 "-.5",       "5.",
                                 "1e10",      "1e",
                                 "1e+",       "2.5E-3",
                                 "+1",        " 1",
                                 "",          "-",
                                 ".",         "0x10",
                                 "-0x1p3",    "inf",
                                 "-Infinity", "nan",
                                 "abc",       "1e400",
                                 "007",       "3.14159265358979",
                                 "1,5",       "1.5.2"};
    for (const std::string& text : texts) {
        // Both start from the same number, which no text here spells. from_chars leaves its target
        // alone when nothing can be read, so the comparison below also shows that read() does not
        // write on such a failure.
        double own = -7;
        double reference = -7;
        auto mine = FloatChars::read(text.data(), text.data() + text.size(), own);
        auto theirs = std::from_chars(text.data(), text.data() + text.size(), reference);
        EXPECT_EQ(mine.ec, theirs.ec) << '"' << text << '"';
        // Offsets from the start show how many characters were consumed, which is easier to read
        // in a failure than two addresses.
        EXPECT_EQ(mine.ptr - text.data(), theirs.ptr - text.data()) << '"' << text << '"';
        // NaN never equals NaN, so it has to be tested by itself.
        if (std::isnan(reference))
            EXPECT_TRUE(std::isnan(own)) << text;
        else
            EXPECT_EQ(own, reference) << '"' << text << '"';
    }
}

TEST(FloatCharsTest, ReadsFloatsAsTheStandardLibraryDoes) {
    // 1e39 fits a double but is above the largest float, about 3.4028e38, so the range has to be
    // judged for the float type; 3.4e38 lies just inside it.
    const std::string texts[] = {"0.1", "1.5", "-2.75e2", "3.4e38", "1e39", "x"};
    for (const std::string& text : texts) {
        float own = -7;
        float reference = -7;
        auto mine = FloatChars::read(text.data(), text.data() + text.size(), own);
        auto theirs = std::from_chars(text.data(), text.data() + text.size(), reference);
        EXPECT_EQ(mine.ec, theirs.ec) << text;
        EXPECT_EQ(mine.ptr, theirs.ptr) << text;
        EXPECT_EQ(own, reference) << text;
    }
}

}  // namespace
}  // namespace platform

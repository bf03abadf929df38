/*
 * Checks the conversions between text, doubles and 32-bit integers against exact expected results.
 * Text that is not a number comes back as NaN rather than as an error, so one loop compares values
 * and the other only asks for NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/utils/ValueConvert.h"

namespace dromly {
namespace {

using platform::Value;

TEST(ValueConvert, ReadsTextAsANumberLikeTheRuntime) {
    struct Case {
        const char* text;
        double expected;
    };
    for (const Case& c : {Case{"12", 12}, Case{" 12 ", 12}, Case{"-3.5", -3.5}, Case{"+4", 4},
                          Case{".5", 0.5}, Case{"1e3", 1000}, Case{"0x1F", 31}, Case{"", 0}, Case{"   ", 0},
                          Case{"-Infinity", -std::numeric_limits<double>::infinity()}}) {
        EXPECT_EQ(ValueConvert::parseNumber(c.text), c.expected) << c.text;
    }
    // The whole text has to be a number: "12px" does not give 12. The C library's strtod accepts
    // "inf" and "nan", so passing text straight to it would break these cases.
    for (const char* text : {"abc", "12px", "1,5", "inf", "nan", "NaN", "--1", "0x", "0xg", "1 2"}) {
        EXPECT_TRUE(std::isnan(ValueConvert::parseNumber(text))) << text;
    }
}

TEST(ValueConvert, NumberTextIsTheShortestThatReadsBack) {
    EXPECT_EQ(ValueConvert::numberText(1.5), "1.5");
    EXPECT_EQ(ValueConvert::numberText(2.0), "2");
    EXPECT_EQ(ValueConvert::numberText(0.1), "0.1");
    EXPECT_EQ(ValueConvert::numberText(-0.0), "0");
    EXPECT_EQ(ValueConvert::numberText(1234567.0), "1234567");
    EXPECT_EQ(ValueConvert::numberText(std::nan("")), "NaN");
    EXPECT_EQ(ValueConvert::numberText(-std::numeric_limits<double>::infinity()), "-Infinity");
    // The sum lies just above the double nearest to 0.3, so "0.3" would read back as a different
    // number.
    EXPECT_EQ(ValueConvert::textForm(Value(0.1 + 0.2)), "0.30000000000000004");
}

TEST(ValueConvert, WrapsUnsigned) {
    EXPECT_EQ(ValueConvert::toUint32(-1.0), 4294967295u);
    // Only the low 32 bits survive: 2^40 is a multiple of 2^32, which leaves 9.
    EXPECT_EQ(ValueConvert::toUint32(Value(uint64_t{1} << 40 | 9)), 9u);
    EXPECT_EQ(ValueConvert::toUint32(Value(int64_t{-2})), 4294967294u);
    EXPECT_EQ(ValueConvert::toInt32(Value(int64_t{-2})), -2);
}

}  // namespace
}  // namespace dromly

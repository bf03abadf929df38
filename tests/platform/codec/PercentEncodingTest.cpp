/*
 * Checks percent-encoding through a table of text, marks to keep, space handling and expected
 * output. Letters and digits stay, and other bytes become % and two upper-case hex digits unless
 * kept or written as plus.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/PercentEncoding.h"

namespace platform {
namespace {

TEST(PercentEncodingTest, KeepsLettersDigitsAndTheChosenMarks) {
    struct Case {
        std::string text;
        std::string keep;
        bool spaceAsPlus;
        std::string expected;
    };
    // The explicit length 3 carries the zero byte into the string; a bare literal would end at it.
    const Case cases[] = {
        {"Az09", "", false, "Az09"},
        {"a-b_c.d~e", std::string(PercentEncoding::UNRESERVED), false, "a-b_c.d~e"},
        {"a-b_c.d~e", "-_", false, "a-b_c%2Ed%7Ee"},
        {"a b", "", false, "a%20b"},
        {"a b", "", true, "a+b"},
        {"a+b&c=d/é", "", true, "a%2Bb%26c%3Dd%2F%C3%A9"},
        {std::string("n\0l", 3), "", false, "n%00l"},
        {"\x7f\xff", "", false, "%7F%FF"},
        {"", "-", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncoding::encode(c.text, c.keep, c.spaceAsPlus), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace platform

/*
 * Checks that UTF-8 validation accepts whole sequences and rejects broken ones, and that repair
 * puts U+FFFD in place of bad bytes.
 */
#include <gtest/gtest.h>

#include "platform/codec/Utf8.h"

namespace platform {
namespace {

TEST(Utf8Test, TellsWellFormedFromIllFormed) {
    for (const char* good : {"", "plain",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e",
                             "\xE9\x9B\xAA", "\xF0\x9F\x98\x80"}) {
        EXPECT_TRUE(Utf8::valid(good)) << good;
    }
    // Stray continuation, overlong, surrogate, past U+10FFFF, cut short, bad lead byte.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE9\x9B", "a\xFF"}) {
        EXPECT_FALSE(Utf8::valid(bad)) << bad;
    }
}

TEST(Utf8Test, RepairReplacesEachBadByteAndKeepsTheRest) {
    // The literal is split because a hex escape takes in every hex digit after it, including the
    // b.
    EXPECT_EQ(Utf8::repaired("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    // Each byte of the cut sequence gets its own U+FFFD.
    EXPECT_EQ(Utf8::repaired("\xE9\x9B"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::repaired("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!");
}

}  // namespace
}  // namespace platform

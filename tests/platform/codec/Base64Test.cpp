/*
 * Checks Base64 in both directions: against published vectors, by round trips of binary data at
 * several lengths, with the padding left off, and with malformed text that must give an error.
 */
#include <gtest/gtest.h>

#include "platform/codec/Base64.h"

namespace platform {
namespace {

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// RFC 4648, section 10.
TEST(Base64Test, MatchesRfc4648Vectors) {
    // The lengths run from 0 to 6, so both full groups and groups that end in one or two padding
    // signs occur.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded) << encoded << ": " << decoded.error();
        EXPECT_EQ(text(decoded.value()), plain) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    Bytes all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(255 - i));
    }
    // 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74 and on to 222 go
    // through all three forms of padding in turn.
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        Bytes piece(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        auto decoded = Base64::decode(Base64::encode(piece));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded.value(), piece) << "length " << length;
    }
}

TEST(Base64Test, AcceptsTextWithoutItsPadding) {
    auto one = Base64::decode("Zg");
    auto two = Base64::decode("Zm8");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(text(one.value()), "f");
    EXPECT_EQ(text(two.value()), "fo");
}

TEST(Base64Test, RefusesMalformedText) {
    // One character left over, as in "Z" or "Zm9vY", carries six bits and cannot make a byte.
    // Padding may be missing as a whole but not in part, as in "Zm9vYg=". Spaces, line ends and
    // the URL alphabet's - and _ are refused as well.
    for (const char* bad :
         {"Z", "Zm9vY", "Zg=a", "=Zg=", "Zg===", "Zm9vYg=", "Zm9v!", "Zm 9v", "Zm9v\n", "Zm-_"}) {
        auto decoded = Base64::decode(bad);
        EXPECT_FALSE(decoded) << "\"" << bad << "\" decoded";
        if (!decoded) {
            EXPECT_NE(decoded.error().find("Base64"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace platform

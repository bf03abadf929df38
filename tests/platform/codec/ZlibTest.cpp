/*
 * Exercises zlib compression and decompression against a fixture pair, a compressed stream and its
 * source, and against streams damaged on purpose. Both directions return a result whose truth is
 * tested before the value or the error is read. The inflate side is held to strict rules: a size
 * bound, a complete stream, matching checks and no bytes left over.
 */
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "platform/codec/Zlib.h"

namespace platform {
namespace {

using test::readFixture;

// A stream made outside this project (Node's zlib) inflates to its source.
TEST(ZlibTest, InflatesAnOutsideStream) {
    Bytes compressed = readFixture("independent/gamedata.amf3.z");
    auto inflated = Zlib::inflate(compressed);
    ASSERT_TRUE(inflated) << inflated.error();
    EXPECT_EQ(inflated.value(), readFixture("independent/gamedata.amf3"));
}

TEST(ZlibTest, DeflateWritesAZlibStreamThatInflatesBack) {
    Bytes data = readFixture("independent/gamedata.amf3");
    auto compressed = Zlib::deflate(data);
    ASSERT_TRUE(compressed) << compressed.error();
    ASSERT_GE(compressed.value().size(), 2u);
    // These two bytes are the zlib header for deflate with a 32 KiB window at the default level.
    EXPECT_EQ(compressed.value()[0], 0x78);
    EXPECT_EQ(compressed.value()[1], 0x9c);
    EXPECT_LT(compressed.value().size(), data.size());
    auto inflated = Zlib::inflate(compressed.value());
    ASSERT_TRUE(inflated) << inflated.error();
    EXPECT_EQ(inflated.value(), data);

    // Empty input still gives a real stream, with header and checksum, that inflates to zero
    // bytes.
    auto empty = Zlib::inflate(Zlib::deflate(Bytes{}).value());
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty.value().empty());
}

// A few hundred bytes that would inflate to megabytes stop at the bound.
TEST(ZlibTest, InflatedSizeIsBounded) {
    Bytes zeros(4 * 1024 * 1024, 0);
    Bytes bomb = Zlib::deflate(zeros, 9).value();
    // Confirms that the input is tiny beside its 4 MiB of output, so a refusal below must come
    // from the output bound.
    ASSERT_LT(bomb.size(), 8 * 1024u);

    auto refused = Zlib::inflate(bomb, 1024 * 1024);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("larger than 1048576"), std::string::npos) << refused.error();

    // The bound is inclusive: 4194304 bytes pass a limit of 4194304 and fail one of 4194303.
    auto exact = Zlib::inflate(bomb, zeros.size());
    ASSERT_TRUE(exact) << exact.error();
    EXPECT_EQ(exact.value().size(), zeros.size());
    EXPECT_FALSE(Zlib::inflate(bomb, zeros.size() - 1));
}

TEST(ZlibTest, TruncatedStreamsFailAtEveryLength) {
    Bytes stream = readFixture("independent/gamedata.amf3.z");
    // The loop starts at zero bytes and stops one short of the whole stream, so even a missing
    // last checksum byte has to be noticed.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        auto inflated = Zlib::inflate(ByteView(stream.data(), length));
        ASSERT_FALSE(inflated) << "cut to " << length << " bytes";
    }
}

TEST(ZlibTest, CorruptOrPaddedStreamsFail) {
    Bytes stream = readFixture("independent/gamedata.amf3.z");
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t mask;
    };
    // Each mask flips a single bit. The last byte of a zlib stream belongs to its Adler-32
    // checksum, so that case leaves the compressed data intact and fails on the checksum alone.
    for (const Case& c : {Case{"header", 0, 0x01}, Case{"check bits", 1, 0x01}, Case{"data", 100, 0x10},
                          Case{"Adler-32", stream.size() - 1, 0x80}}) {
        Bytes broken = stream;
        broken[c.offset] ^= c.mask;
        EXPECT_FALSE(Zlib::inflate(broken)) << c.what;
    }
    Bytes padded = stream;
    padded.push_back(0);
    auto inflated = Zlib::inflate(padded);
    ASSERT_FALSE(inflated);
    EXPECT_NE(inflated.error().find("after the end"), std::string::npos) << inflated.error();
}

TEST(ZlibTest, RecognisesTheHeader) {
    // A zlib header has 8 in the low four bits of its first byte and, read as a big-endian number,
    // divides by 31: 0x789c is 30876, or 31 * 996. The pair 08 01 passes the first test but is
    // 2049, which leaves 3.
    EXPECT_TRUE(Zlib::looksCompressed(test::fromHex("78 9c 00")));
    EXPECT_TRUE(Zlib::looksCompressed(test::fromHex("78 01")));
    EXPECT_TRUE(Zlib::looksCompressed(test::fromHex("78 da")));
    EXPECT_FALSE(Zlib::looksCompressed(test::fromHex("0a 0b 01")));  // an AMF3 object
    EXPECT_FALSE(Zlib::looksCompressed(test::fromHex("08 01")));     // an AMF3 date
    EXPECT_FALSE(Zlib::looksCompressed(test::fromHex("78")));
}

}  // namespace
}  // namespace platform

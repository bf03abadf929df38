/*
 * Hands broken AMF3 bytes to Amf3::decode and checks that they end in an error, not in a value or
 * a crash. Small builders put together markers, U29 headers and references for shapes too long to
 * write by hand, and a table pairs such inputs with a part of the message they must cause. A
 * second test decodes the same shapes at sizes within the limits. The remaining tests cut and
 * corrupt fixture files, and check the one kind of damage that is mended instead of refused.
 */
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "platform/codec/Amf3.h"

namespace platform {
namespace {

using test::fromHex;
using test::readFixture;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes repeat(const Bytes& part, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// An inline U29 header or reference as it is written: value << 1 | inline.
Bytes u29(std::uint32_t value) {
    // Seven bits go in a byte, highest first, and the top bit says that another byte follows. Up
    // to 0x7F one byte is enough.
    if (value < 0x80) {
        return {static_cast<std::uint8_t>(value)};
    }
    if (value < 0x4000) {
        return {static_cast<std::uint8_t>((value >> 7) | 0x80), static_cast<std::uint8_t>(value & 0x7F)};
    }
    // Three bytes hold 21 bits, so the value must stay below 0x200000; above that its high bits
    // would run into the continuation flag. The headers built here are far smaller: 140 arrays
    // give 140 << 1 | 1 = 281, written in two bytes as 82 19.
    return {static_cast<std::uint8_t>((value >> 14) | 0x80),
            static_cast<std::uint8_t>(((value >> 7) & 0x7F) | 0x80), static_cast<std::uint8_t>(value & 0x7F)};
}

// A root array of `count` arrays, each of two references to the one before:
// a few bytes that stand for 2^count values.
Bytes doublingReferences(int count) {
    // The 01 after the count is the empty key that ends the root's associative part. The root
    // takes object reference 0, so the first inner array, which holds the integers 1 and 1, is
    // reference 1.
    Bytes bytes = concat({fromHex("09"), u29(static_cast<std::uint32_t>(count) << 1 | 1), fromHex("01"),
                          fromHex("09 05 01 04 01 04 01")});
    for (int i = 1; i < count; ++i) {
        // Array number i already has reference i, and the clear low bit marks a reference. For i =
        // 1 this is 09 02, and the added array is 09 05 01 09 02 09 02.
        Bytes ref = concat({fromHex("09"), u29(static_cast<std::uint32_t>(i) << 1)});
        bytes = concat({bytes, fromHex("09 05 01"), ref, ref});
    }
    return bytes;
}

// A root array of `count` arrays, each holding a reference to the one before:
// nesting that grows through references alone.
Bytes chainedReferences(int count) {
    // The innermost array is empty (09 01 01). As above, the root is reference 0 and the inner
    // arrays count from 1.
    Bytes bytes = concat(
        {fromHex("09"), u29(static_cast<std::uint32_t>(count) << 1 | 1), fromHex("01"), fromHex("09 01 01")});
    for (int i = 1; i < count; ++i) {
        // In the bytes these arrays lie side by side; they nest only once the references are
        // followed. With 140 arrays the last one is 140 levels deep, 141 with the root.
        bytes = concat({bytes, fromHex("09 03 01 09"), u29(static_cast<std::uint32_t>(i) << 1)});
    }
    return bytes;
}

// One input that must be refused, with a name for the failure output.
struct Malformed {
    const char* what;
    Bytes bytes;
    const char* error;  // a part of the message
};

TEST(Amf3MalformedTest, EndsInAClearError) {
    // Lengths and counts are U29 values with an inline flag in the low bit. ff ff ff ff is the
    // largest, 0x1FFFFFFF, and shifted right once it gives the count of 268435455. The vector
    // header 0f 05 asks for 5 >> 1 = 2 doubles, 16 bytes, while 8 are left. The reserved name
    // spells @amf3, the key by which decoded values mark their special kinds, so a member of that
    // name could not be told from such a mark.
    const Malformed cases[] = {
        {"empty input", {}, "input ends"},
        {"unknown marker", fromHex("12"), "unknown type marker 0x12"},
        {"unknown marker in an array", fromHex("09 03 01 ff"), "unknown type marker 0xff"},
        {"bytes after the value", fromHex("01 01"), "1 bytes after the value"},
        {"string reference past the table", fromHex("09 05 01 06 03 61 06 02"),
         "string reference 1 past the 1"},
        {"string reference in an empty table", fromHex("06 00"), "string reference 0"},
        {"object reference past the table", fromHex("09 03 01 09 02"), "object reference 1 past the 1"},
        {"object reference at the root", fromHex("0a 00"), "object reference 0 past the 0"},
        {"trait reference past the table", fromHex("0a 01"), "trait reference 0 past the 0"},
        {"trait reference past a filled table", fromHex("09 05 01 0a 0b 01 01 0a 05"), "trait reference 1"},
        {"object containing itself", fromHex("0a 0b 01 03 61 0a 00 01"), "contains it"},
        {"array containing itself", fromHex("09 03 01 09 00"), "contains it"},
        {"string longer than the input", fromHex("06 ff ff ff ff"), "input ends"},
        {"xml longer than the input", fromHex("0b 21 3c"), "input ends"},
        {"byte array longer than the input", fromHex("0c ff ff ff ff"), "input ends"},
        {"huge dense count", fromHex("09 ff ff ff ff 01"), "count of 268435455 cannot fit"},
        {"huge int vector", fromHex("0d ff ff ff ff 00 00 00 00 01"), "cannot fit"},
        {"huge double vector", fromHex("0f 05 00 00 00 00 00 00 00 00 00"), "count of 2 cannot fit"},
        {"huge object vector", fromHex("10 ff ff ff ff 00 01"), "cannot fit"},
        {"huge dictionary", fromHex("11 07 00 01 01 01 01"), "count of 3 cannot fit"},
        {"huge sealed count", fromHex("0a ff ff ff f3 01"), "cannot fit"},
        {"date cut short", fromHex("08 01 00 00"), "input ends"},
        {"double cut short", fromHex("05 3f"), "input ends"},
        {"U29 cut short", fromHex("04 ff ff"), "input ends"},
        {"unending member list", fromHex("0a 0b 01 03 61 04 01"), "input ends"},
        {"reserved member name", fromHex("0a 0b 01 0b 40 61 6d 66 33 06 09 64 61 74 65 01"), "reserved"},
        {"unknown externalizable class", fromHex("0a 07 03 58 00"), "class 'X'"},
        {"deep nesting", concat({repeat(fromHex("09 03 01"), 200), fromHex("01")}), "nested deeper than 128"},
        {"deep nesting of objects", concat({repeat(fromHex("0a 0b 01 03 61"), 129), fromHex("01")}),
         "nested deeper than 128"},
        {"nesting grown by references", chainedReferences(140), "nested deeper than 128"},
        {"exponential references", doublingReferences(40), "larger than the limit"},
    };
    for (const Malformed& c : cases) {
        auto decoded = Amf3::decode(c.bytes);
        // ASSERT ends the test here, so error() is not asked of a result that holds a value.
        ASSERT_FALSE(decoded) << c.what << " decoded";
        EXPECT_NE(decoded.error().find(c.error), std::string::npos) << c.what << ": " << decoded.error();
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix.
        EXPECT_EQ(decoded.error().rfind("AMF3: ", 0), 0u) << decoded.error();
    }
}

// The same shapes inside the limits decode, so the cases above fail for the
// reason they name.
TEST(Amf3MalformedTest, ShapesWithinTheLimitsDecode) {
    // 128 arrays around a null are the deepest nesting allowed; the object case above fails with
    // 129.
    EXPECT_TRUE(Amf3::decode(concat({repeat(fromHex("09 03 01"), 128), fromHex("01")})));
    EXPECT_TRUE(Amf3::decode(chainedReferences(120)));
    auto doubled = Amf3::decode(doublingReferences(12));
    ASSERT_TRUE(doubled) << doubled.error();
    // Index 11 is the last of the twelve arrays. Eleven of the steps after it follow references
    // back to the first array, and the twelfth picks one of its integers.
    EXPECT_EQ(doubled.value()[11][1][0][1][0][1][0][1][0][1][0][1][0], 1);
    // The last array alone stands for 2^12 = 4096 integers, so a maxSize of 1000 refuses bytes
    // that the default limits accept.
    EXPECT_FALSE(Amf3::decode(doublingReferences(12), Amf3Limits{.maxDepth = 128, .maxSize = 1000}));
}

TEST(Amf3MalformedTest, EveryTruncationFails) {
    for (const char* name :
         {"independent/gamedata.amf3", "independent/obj_nested.amf3", "rocketamf/amf3-mixed-array.bin",
          "rocketamf/amf3-complex-array-collection.bin", "rocketamf/amf3-dictionary.bin",
          "rocketamf/amf3-vector-object.bin", "rocketamf/amf3-vector-double.bin"}) {
        Bytes bytes = readFixture(name);
        // The whole file must decode first, or the failures below would prove nothing. They must
        // then follow for any cut: if a shorter piece were a complete value, the whole file would
        // have been refused for bytes after the value.
        ASSERT_TRUE(Amf3::decode(bytes)) << name;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            ASSERT_FALSE(Amf3::decode(ByteView(bytes.data(), length)))
                << name << " cut to " << length << " bytes";
        }
    }
}

// Corruption that still parses must give a value, never anything worse; this
// flips every byte of a file in turn.
TEST(Amf3MalformedTest, FlippedBytesNeverBreakTheDecoder) {
    Bytes original = readFixture("independent/obj_nested.amf3");
    int refused = 0;
    for (std::size_t at = 0; at < original.size(); ++at) {
        // 0x01 flips the bit that tells inline from reference in a header, 0x80 the flag that
        // continues a U29, and 0xff the whole byte.
        for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
            // A fresh copy each time keeps the damage to a single byte.
            Bytes bytes = original;
            bytes[at] ^= mask;
            auto decoded = Amf3::decode(bytes);
            refused += decoded ? 0 : 1;
            if (!decoded) {
                EXPECT_FALSE(decoded.error().empty());
            }
        }
    }
    // Some of the flips have to be refused, which shows that the damage reaches the decoder.
    EXPECT_GT(refused, 0);
}

TEST(Amf3MalformedTest, IllFormedTextIsMendedNotRefused) {
    // The header 07 announces three bytes: a, ff and b. The byte ff cannot occur in UTF-8, and
    // U+FFFD, written EF BF BD, takes its place.
    auto decoded = Amf3::decode(fromHex("06 07 61 ff 62"));
    ASSERT_TRUE(decoded) << decoded.error();
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape \xBD.
    EXPECT_EQ(decoded.value(),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_NO_THROW(decoded.value().dump());
}

}  // namespace
}  // namespace platform

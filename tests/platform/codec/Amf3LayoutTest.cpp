/*
 * Pins the AMF3 byte layout with a table that pairs values with their exact bytes in hex. The same
 * table is run in both directions: values are encoded and compared as hex, then the hex is decoded
 * and compared as values, except for rows that come back in another form. Further tests cover
 * values the encoder must refuse and the exact edge of the nesting limit.
 */
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Kind.h"

namespace platform {
namespace {

using test::difference;
using test::fromHex;
using test::parseJson;
using test::toHex;

// The hex is compared as text with toHex's output, so it must be written as in the rows below:
// lower case, two digits a byte, single spaces.
struct Layout {
    const char* what;
    Value value;
    std::string hex;
    // False where decoding gives the canonical kind instead (a whole double
    // comes back as an integer).
    bool decodesBack = true;
};

std::vector<Layout> layouts() {
    // The first byte is the type marker. Integers follow in groups of seven bits, the high bit
    // meaning more to come: 128 is 81 00, or 1 * 128 + 0. A fourth byte carries eight bits, so 80
    // c0 80 00 is 64 * 128 * 256 = 2097152. Inline string lengths are doubled plus one, so "x" is
    // 03 78, and its repeat is 00, a reference to entry 0. The empty string stays 01 when
    // repeated, because it is not entered in the table.
    return {
        {"undefined", Amf3Kind::undefined(), "00"},
        {"null", nullptr, "01"},
        {"false", false, "02"},
        {"true", true, "03"},
        {"0", 0, "04 00"},
        {"1", 1, "04 01"},
        {"127", 127, "04 7f"},
        {"128", 128, "04 81 00"},
        {"16383", 16383, "04 ff 7f"},
        {"16384", 16384, "04 81 80 00"},
        {"2097152", 2097152, "04 80 c0 80 00"},
        {"2^28-1", 268435455, "04 bf ff ff ff"},
        {"-1", -1, "04 ff ff ff ff"},
        {"-2^28", -268435456, "04 c0 80 80 00"},
        {"2^28 as a double", 268435456, "05 41 b0 00 00 00 00 00 00", false},
        {"-2^28-1 as a double", -268435457, "05 c1 b0 00 00 01 00 00 00", false},
        {"unsigned 2^32-1", std::uint64_t{4294967295u}, "05 41 ef ff ff ff e0 00 00", false},
        {"0.5", 0.5, "05 3f e0 00 00 00 00 00 00"},
        {"-0 stays a double", -0.0, "05 80 00 00 00 00 00 00 00"},
        {"whole double as an integer", 3.0, "04 03", false},
        {"x", "x", "06 03 78"},
        {"empty string", "", "06 01"},
        {"repeated string", Value::array({"x", "x", "", ""}), "09 09 01 06 03 78 06 00 06 01 06 01"},
        {"{a:1}", Value({{"a", 1}}), "0a 0b 01 03 61 04 01 01"},
        {"same shape twice", Value::array({Value({{"a", 1}}), Value({{"a", 2}})}),
         "09 05 01 0a 0b 01 03 61 04 01 01 0a 01 00 04 02 01"},
        {"empty array", Value::array(), "09 01 01"},
        {"date", Amf3Kind::date(0.0), "08 01 00 00 00 00 00 00 00 00"},
        {"xml", Amf3Kind::xml("<a/>"), "0b 09 3c 61 2f 3e"},
        {"xml document", Amf3Kind::xmlDocument("<a/>"), "07 09 3c 61 2f 3e"},
        {"byte array", Amf3Kind::bytes(Bytes{1, 2}), "0c 05 01 02"},
        {"mixed array", parseJson(R"({"@amf3":"array","dense":[1],"assoc":{"k":true}})"),
         "09 03 03 6b 03 01 04 01"},
        {"vector of int", parseJson(R"({"@amf3":"vector-int","fixed":true,"items":[1,-1]})"),
         "0d 05 01 00 00 00 01 ff ff ff ff"},
        {"vector of uint", parseJson(R"({"@amf3":"vector-uint","fixed":false,"items":[4294967295]})"),
         "0e 03 00 ff ff ff ff"},
        {"vector of double", parseJson(R"({"@amf3":"vector-double","fixed":false,"items":[0.5]})"),
         "0f 03 00 3f e0 00 00 00 00 00 00"},
        {"vector of object",
         parseJson(R"({"@amf3":"vector-object","fixed":false,"type":"T","items":[null]})"),
         "10 03 00 03 54 01"},
        {"dictionary", parseJson(R"({"@amf3":"dictionary","weak":true,"entries":[[1,"v"]]})"),
         "11 03 01 04 01 06 03 76"},
        {"typed object", parseJson(R"({"@amf3":"object","class":"C","sealed":{"m":1}})"),
         "0a 13 03 43 03 6d 04 01"},
        {"typed dynamic object", parseJson(R"({"@amf3":"object","class":"C","sealed":{},"dynamic":{"d":1}})"),
         "0a 0b 03 43 03 64 04 01 01"},
    };
}

TEST(Amf3LayoutTest, EncodesToTheKnownBytes) {
    for (const Layout& layout : layouts()) {
        auto encoded = Amf3::encode(layout.value);
        ASSERT_TRUE(encoded) << layout.what << ": " << encoded.error();
        // Compared as hex so that a failure shows both byte strings in readable form.
        EXPECT_EQ(toHex(encoded.value()), layout.hex) << layout.what;
    }
}

TEST(Amf3LayoutTest, DecodesTheKnownBytes) {
    for (const Layout& layout : layouts()) {
        // The double 3.0, for example, is written as the integer 04 03 and comes back as the
        // integer 3, which would not equal the row's value.
        if (!layout.decodesBack) {
            continue;
        }
        auto decoded = Amf3::decode(fromHex(layout.hex));
        ASSERT_TRUE(decoded) << layout.what << ": " << decoded.error();
        EXPECT_EQ(difference(decoded.value(), layout.value), "") << layout.what;
    }
}

TEST(Amf3LayoutTest, DoublesOutsideTheIntegerRangeDecodeAsDoubles) {
    // These are the bytes of the "2^28 as a double" row, which the decoding test skips because its
    // value is an integer. Here the expected value is given as a double.
    auto decoded = Amf3::decode(fromHex("05 41 b0 00 00 00 00 00 00"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(difference(decoded.value(), Value(268435456.0)), "");
}

TEST(Amf3LayoutTest, ValuesWithoutAnAmf3FormAreRefused) {
    // Each row breaks a single rule, so a failure points to one check. The vector rows sit just
    // outside their ranges: 2147483648 is one more than a signed 32-bit integer holds, and -1 is
    // one below the least unsigned value. A discarded value is what the JSON library gives for
    // text it could not parse.
    const std::pair<const char*, Value> cases[] = {
        {"empty member name", Value({{"", 1}})},
        {"unknown kind", parseJson(R"({"@amf3":"mystery"})")},
        {"date without time", parseJson(R"({"@amf3":"date"})")},
        {"xml text not a string", parseJson(R"({"@amf3":"xml","text":5})")},
        {"bad base64", parseJson(R"({"@amf3":"bytes","base64":"!!"})")},
        {"int vector with a fraction", parseJson(R"({"@amf3":"vector-int","items":[1.5]})")},
        {"int vector past 32 bits", parseJson(R"({"@amf3":"vector-int","items":[2147483648]})")},
        {"uint vector below zero", parseJson(R"({"@amf3":"vector-uint","items":[-1]})")},
        {"dictionary entry not a pair", parseJson(R"({"@amf3":"dictionary","entries":[[1]]})")},
        {"unknown externalizable class", parseJson(R"({"@amf3":"object","class":"X","external":1})")},
        {"discarded", Value(Value::value_t::discarded)},
    };
    for (const auto& [what, value] : cases) {
        auto encoded = Amf3::encode(value);
        EXPECT_FALSE(encoded) << what;
        // If the encoder wrongly accepts the value there is no error to read, so the prefix is
        // checked only after a refusal.
        if (!encoded) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(encoded.error().rfind("AMF3: ", 0), 0u) << encoded.error();
        }
    }
}

TEST(Amf3LayoutTest, EncodingRefusesNestingPastTheLimit) {
    // The empty array is level 1 and ten wrappings make 11 levels. A limit of 11 accepts it and 10
    // refuses it, so the limit itself is still allowed.
    Value deep = Value::array();
    for (int i = 0; i < 10; ++i) {
        deep = Value::array({deep});
    }
    EXPECT_TRUE(Amf3::encode(deep, Amf3Limits{.maxDepth = 11}));
    EXPECT_FALSE(Amf3::encode(deep, Amf3Limits{.maxDepth = 10}));
}

}  // namespace
}  // namespace platform

/*
 * Encodes values to AMF3, decodes them again and compares the two with test::difference, which
 * also sees number types, key order and the sign of zero. One large value with many kinds in it
 * serves both the direct round trip and the one through JSON text. Other tests look at what the
 * encoder shares: the size of repeated rows shows that strings and shapes are written as
 * references, and look-alike class names show that two shapes are not taken for one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CodecTestSupport.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Kind.h"
#include "platform/codec/JsonText.h"

namespace platform {
namespace {

using test::difference;
using test::parseJson;

// Builds the marked form that decoding gives for an object with a class. The order of the members
// matters, since difference() compares keys in order; sealed is JSON text.
Value typedObject(const std::string& className, const std::string& sealed) {
    Value object = Value::object();
    object[Amf3Kind::KEY] = Amf3Kind::OBJECT;
    object["class"] = className;
    object["sealed"] = parseJson(sealed);
    return object;
}

Value everyKind() {
    // The members sit at edges on purpose. The vectors hold the lowest and highest 32-bit numbers,
    // and big is too large for an integer and has a fraction. typed and sealedOnly share the class
    // a.B and the sealed names k and text, but only the first has dynamic members, so the encoder
    // must not give them one shape.
    Value value = parseJson(R"({
        "name": "level", "count": 3, "ratio": 0.25, "big": 4294967295.5, "on": true, "off": false, "none": null,
        "text": "Grüße, 雪 😀", "empty": "", "list": [1, [2, [3, []]], {"k": "text"}, {"k": "other"}],
        "mixed": {"@amf3": "array", "dense": [1, "text"], "assoc": {"k": {"deep": [true]}}},
        "typed": {"@amf3": "object", "class": "a.B", "sealed": {"k": 1, "text": "k"}, "dynamic": {"more": 2}},
        "sealedOnly": {"@amf3": "object", "class": "a.B", "sealed": {"k": 5, "text": "x"}},
        "ints": {"@amf3": "vector-int", "fixed": true, "items": [-2147483648, 2147483647]},
        "uints": {"@amf3": "vector-uint", "fixed": false, "items": [0, 4294967295]},
        "doubles": {"@amf3": "vector-double", "fixed": false, "items": [0.5, -1.0e300]},
        "objects": {"@amf3": "vector-object", "fixed": false, "type": "a.B", "items": [{"k": 1}, null]},
        "dictionary": {"@amf3": "dictionary", "weak": false, "entries": [[{"k": 1}, "object key"], [2, [3]]]},
        "collection": {"@amf3": "object", "class": "flex.messaging.io.ArrayCollection", "external": ["a", 1]}
    })");
    value["undefined"] = Amf3Kind::undefined();
    value["date"] = Amf3Kind::date(1700000000123.0);
    value["xml"] = Amf3Kind::xml("<a b=\"c\"/>");
    value["xmlDocument"] = Amf3Kind::xmlDocument("<a/>");
    value["bytes"] = Amf3Kind::bytes(Bytes{0, 1, 2, 0xfe, 0xff, 0});
    value["emptyBytes"] = Amf3Kind::bytes(Bytes{});
    // JSON text has no NaN or infinity, so these are set as doubles here. The test of the JSON
    // text form takes them out again by name; a new value of this sort must be added to its list
    // too.
    value["nan"] = std::numeric_limits<double>::quiet_NaN();
    value["negativeZero"] = -0.0;
    value["infinity"] = -std::numeric_limits<double>::infinity();
    return value;
}

TEST(Amf3RoundTripTest, EveryKindComesBackTheSame) {
    Value value = everyKind();
    auto encoded = Amf3::encode(value);
    ASSERT_TRUE(encoded) << encoded.error();
    auto decoded = Amf3::decode(encoded.value());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(difference(decoded.value(), value), "");
}

TEST(Amf3RoundTripTest, ByteArraysComeBackByteForByte) {
    Bytes all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
    }
    // The same bytes stand in the array twice and the second copy is checked, so a repeat has to
    // come back in full however it is written.
    Value value = Value::array({Amf3Kind::bytes(all), Amf3Kind::bytes(all)});
    auto decoded = Amf3::decode(Amf3::encode(value).value());
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_TRUE(decoded.value()[1].is_binary());
    EXPECT_EQ(static_cast<const Bytes&>(decoded.value()[1].get_binary()), all);
}

// What the tool prints can be written back: JSON text in, the same bytes out
// (but for the numbers JSON text has no form for).
TEST(Amf3RoundTripTest, TheJsonTextFormWritesTheSameBytes) {
    Value value = everyKind();
    for (const char* unwritable : {"nan", "infinity", "negativeZero"}) {
        value.erase(unwritable);
    }
    Bytes bytes = Amf3::encode(value).value();
    // The path is value, bytes, value, JSON text, value and bytes again. Comparing the bytes at
    // both ends shows that the text lost nothing the encoder needs.
    auto parsed = JsonText::parse(JsonText::write(Amf3::decode(bytes).value()));
    ASSERT_TRUE(parsed) << parsed.error();
    auto again = Amf3::encode(parsed.value());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(test::toHex(again.value()), test::toHex(bytes));
}

TEST(Amf3RoundTripTest, RepeatedStringsAndShapesAreWrittenOnce) {
    Value rows = Value::array();
    for (int i = 0; i < 100; ++i) {
        rows.push_back(Value({{"mode", "moves"}, {"colour", i % 2 ? "red" : "green"}, {"number", i}}));
    }
    // The parts listed below add up to 1 + 1 + 3 + 4 + 3 + 1 = 13 bytes, so with 40 allowed for
    // the start the bound is 1327 bytes for 100 rows.
    Bytes bytes = Amf3::encode(rows).value();
    // Each row after the first: marker, trait reference, three key references,
    // two string values by reference, an integer of up to two bytes, the end.
    EXPECT_LE(bytes.size(), 40 + 99 * 13u);
    EXPECT_EQ(difference(Amf3::decode(bytes).value(), rows), "");
}

// Shapes are told apart by every name in full, whatever bytes the names hold.
TEST(Amf3RoundTripTest, ShapesWithLookAlikeNamesStayApart) {
    // The length is given because the name holds a zero byte, at which a plain literal would end.
    // Joined with zero bytes, class "A\0s" without members and class "A" with the member s would
    // look the same, and the second object would get the first one's shape.
    Value first = typedObject(std::string("A\0s", 3), R"({})");
    Value second = typedObject("A", R"({"s":1})");
    Value both = Value::array({first, second, Value({{"k", 1}})});
    auto decoded = Amf3::decode(Amf3::encode(both).value());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(test::difference(decoded.value(), both), "");
}

}  // namespace
}  // namespace platform

/*
 * Pins down the JSON text that the codec writes and the parse results it accepts. Values go
 * through JsonText::write and are compared with exact strings, so number forms, member order and
 * escapes are all fixed to the character. Parsing returns a result that is tested for truth before
 * its value or its error is read. Failures are therefore checked as results, not as exceptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CodecTestSupport.h"
#include "platform/codec/Amf3Kind.h"
#include "platform/codec/JsonText.h"

namespace platform {
namespace {

// The number forms of the runtime's JSON.stringify (Number.prototype.toString).
TEST(JsonTextTest, WritesNumbersInTheirShortestForm) {
    // Plain digits give way to an exponent at both ends of the range: 1e20 is written out in full
    // but 1e21 becomes 1e+21, and 0.000001 stays plain but 1e-7 does not.
    const std::pair<double, std::string> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {3.5, "3.5"},
        {-1.25, "-1.25"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {268435456.0, "268435456"},
        {4294967295.0, "4294967295"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {std::pow(2.0, 1000), "1.0715086071862673e+301"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {1e-7, "1e-7"},
        {-2.5e-10, "-2.5e-10"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(JsonText::write(Value(number)), text) << "for " << number;
    }
    EXPECT_EQ(JsonText::write(Value(-42)), "-42");
    // This integer is 2^64 - 1, which no double can hold, so passing it through the double path
    // would change its digits.
    EXPECT_EQ(JsonText::write(Value(std::uint64_t{18446744073709551615u})), "18446744073709551615");
}

TEST(JsonTextTest, WritesCompactlyInInsertionOrder) {
    Value value = Value::object();
    value["zeta"] = 1;
    value["alpha"] = Value::array({true, false, nullptr, "x", 2.0});
    value["mid"] = Value::object();
    EXPECT_EQ(JsonText::write(value), R"({"zeta":1,"alpha":[true,false,null,"x",2],"mid":{}})");
}

TEST(JsonTextTest, EscapesAsTheRuntimeDoes) {
    EXPECT_EQ(JsonText::write(Value("q\"b\\n\nt\tc\x01\x1f/\xC3\xA9\b\f\r")),
              R"("q\"b\\n\nt\tc\u0001\u001f/é\b\f\r")");
    // Ill-formed bytes cannot go into JSON text as they are.
    EXPECT_EQ(JsonText::write(Value("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonTextTest, WritesAByteArrayInItsTextForm) {
    Value bytes = Amf3Kind::bytes(Bytes{0x00, 0xff, 0x10});
    // The bits of 00 ff 10 regroup into the sixes 0, 15, 60 and 16, which base64 writes as A, P, 8
    // and Q.
    EXPECT_EQ(JsonText::write(bytes), R"({"@amf3":"bytes","base64":"AP8Q"})");
}

TEST(JsonTextTest, ParseKeepsOrderAndTellsIntegersFromDoubles) {
    auto parsed = JsonText::parse(R"({"b":1,"a":2.0,"c":-3})");
    ASSERT_TRUE(parsed) << parsed.error();
    // A map sorted by key would put "a" first.
    EXPECT_EQ(parsed.value().begin().key(), "b");
    EXPECT_TRUE(parsed.value()["b"].is_number_integer());
    EXPECT_TRUE(parsed.value()["a"].is_number_float());
    EXPECT_EQ(JsonText::write(parsed.value()), R"({"b":1,"a":2,"c":-3})");
}

TEST(JsonTextTest, ParseReportsErrorsWithoutThrowing) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"\xFF\"", "[1] x"}) {
        auto parsed = JsonText::parse(bad);
        EXPECT_FALSE(parsed) << bad;
        if (!parsed) {
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(parsed.error().rfind("JSON: ", 0), 0u) << parsed.error();
        }
    }
}

TEST(JsonTextTest, ParseRefusesDeepNesting) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: exactly MAX_DEPTH brackets parse, one more is refused.
    EXPECT_TRUE(JsonText::parse(nested(JsonText::MAX_DEPTH)));
    auto deep = JsonText::parse(nested(JsonText::MAX_DEPTH + 1));
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.error().find("deeper"), std::string::npos);
}

}  // namespace
}  // namespace platform

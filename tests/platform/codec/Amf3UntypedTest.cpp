/*
 * Checks that Amf3Kind::untyped turns the marked form of typed objects into plain objects and
 * lists. A case holds a stored value and the plain value expected from it. It is tried twice, on
 * the value as built and on the same value after encoding and decoding, so the result may not
 * depend on where the value came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Kind.h"

namespace {

using platform::Amf3;
using platform::Amf3Kind;
using platform::Value;

// A null dynamic leaves the member out altogether, which is how an object without dynamic members
// is stored.
Value typed(const std::string& className, Value sealed, Value dynamic = nullptr) {
    Value object = {{Amf3Kind::KEY, Amf3Kind::OBJECT}, {"class", className}, {"sealed", std::move(sealed)}};
    if (!dynamic.is_null())
        object["dynamic"] = std::move(dynamic);
    return object;
}

struct UntypedCase {
    const char* name;
    Value stored;
    Value readBack;
};

TEST(Amf3Untyped, TypedRecordsComeBackAsPlainObjectsOfTheirMembers) {
    // Where both parts hold a name the sealed one wins: x = 1 sealed with x = 2 and y = 3 dynamic
    // gives x = 1 and y = 3. Lists of objects are spelled Value::array, since nested braces could
    // also be read as an object's members.
    const UntypedCase cases[] = {
        {"sealed anonymous",
         typed("", {{"endpoint", "single/addLife"}, {"params", nullptr}}),
         {{"endpoint", "single/addLife"}, {"params", nullptr}}},
        {"class name dropped, sealed then dynamic",
         typed("com.game.UserVO", {{"userId", "GUEST_1"}}, {{"coins", 5}}),
         {{"userId", "GUEST_1"}, {"coins", 5}}},
        {"dynamic class without sealed members",
         typed("com.game.Box", Value::object(), {{"x", 1}}),
         {{"x", 1}}},
        {"a dynamic member never hides a sealed one",
         typed("a.B", {{"x", 1}}, {{"x", 2}, {"y", 3}}),
         {{"x", 1}, {"y", 3}}},
        {"typed inside typed inside a list",
         Value::array({typed("a.Call", {{"endpoint", "e"}, {"params", typed("a.P", {{"level", 57}})}})}),
         Value::array({{{"endpoint", "e"}, {"params", {{"level", 57}}}}})},
        {"the list collection is its list",
         {{Amf3Kind::KEY, Amf3Kind::OBJECT},
          {"class", Amf3Kind::ARRAY_COLLECTION},
          {"external", Value::array({typed("", {{"a", 1}})})}},
         Value::array({{{"a", 1}}})},
        {"plain values stay",
         {{"lives", 4}, {"list", {1, "two", false}}},
         {{"lives", 4}, {"list", {1, "two", false}}}},
        {"other kinds stay",
         {{"when", Amf3Kind::date(1718000000123.0)}, {"gone", Amf3Kind::undefined()}},
         {{"when", Amf3Kind::date(1718000000123.0)}, {"gone", Amf3Kind::undefined()}}},
    };
    for (const UntypedCase& c : cases) {
        // Names the case in any failure below, as the checks themselves do not mention it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Amf3Kind::untyped(c.stored), c.readBack);
        // Through the bytes, as a file holds them.
        auto bytes = Amf3::encode(c.stored);
        ASSERT_TRUE(bytes) << bytes.error();
        auto decoded = Amf3::decode(bytes.value());
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(Amf3Kind::untyped(decoded.value()), c.readBack);
    }
}

}  // namespace

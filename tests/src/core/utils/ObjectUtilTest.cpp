/*
 * Exercises the helpers that carry data between typed records, dynamic values and plain text. A
 * small record with a field table serves both directions: it is filled from a map, then read back
 * out as one. The other cases pass literals and compare the results. The last case swaps the
 * shared random source for a fixed draw, so it has to hand the source back before it ends.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/vos/GenericVO.h"

namespace dromly {
namespace {

using platform::Value;

class CounterVO : public GenericVO {
public:
    int32_t full() const { return _full; }
    int32_t empty() const { return _empty; }
    const Fields& fieldTable() const override {
        // Built on the first call and shared by all instances, which works because it holds member
        // pointers, not values.
        static const Fields table = Fields().add("full", &CounterVO::_full).add("empty", &CounterVO::_empty);
        return table;
    }

private:
    int32_t _full = 5;
    int32_t _empty = 0;
};

TEST(ObjectUtil, FromObjectWithoutOverrideFillsOnlyFalseLikeFields) {
    CounterVO record;
    // With override off, a field is written only while its present value is false-like: full holds
    // 5 and stays, empty holds 0 and takes 9. The key other has no entry in the table and is
    // passed over.
    ObjectUtil::fromObject(record, {{"full", 9}, {"empty", 9}, {"other", 1}}, false);
    EXPECT_EQ(record.full(), 5);
    EXPECT_EQ(record.empty(), 9);
    ObjectUtil::fromObject(record, {{"full", 1}});
    EXPECT_EQ(record.full(), 1);

    Value map = {{"a", 5}, {"b", 0}, {"c", ""}};
    // A map has no fixed fields, so the missing key d is added, while 0 and the empty text count
    // as free to fill.
    ObjectUtil::fromObject(map, {{"a", 1}, {"b", 2}, {"c", "x"}, {"d", 4}}, false);
    EXPECT_EQ(map, (Value{{"a", 5}, {"b", 2}, {"c", "x"}, {"d", 4}}));
    Value none;
    ObjectUtil::fromObject(none, {{"a", 1}});
    EXPECT_TRUE(none.is_null());
}

TEST(ObjectUtil, ToObjectAndClone) {
    CounterVO record;
    EXPECT_EQ(ObjectUtil::toObject(record), (Value{{"full", 5}, {"empty", 0}}));
    EXPECT_EQ(ObjectUtil::cloneObject(record), (Value{{"full", 5}, {"empty", 0}}));
    for (const Value& falseLike : {Value(), Value(false), Value(0), Value(""), Value(NAN)}) {
        EXPECT_TRUE(ObjectUtil::cloneObject(falseLike).is_null()) << falseLike.dump();
    }
    Value nested = {{"list", {1, {{"deep", true}}}}};
    Value copy = ObjectUtil::cloneObject(nested);
    // Changing the copy two levels down must not reach the source, so the clone has to be deep.
    copy["list"][1]["deep"] = false;
    EXPECT_EQ(nested["list"][1]["deep"], true);
    EXPECT_TRUE(ObjectUtil::isEmptyObject(nullptr));
    EXPECT_TRUE(ObjectUtil::isEmptyObject(Value::object()));
    EXPECT_FALSE(ObjectUtil::isEmptyObject(Value{{"a", 1}}));
}

TEST(ObjectUtil, ToBooleanAndToString) {
    struct Case {
        Value value;
        bool defaultValue;
        bool expected;
    };
    // Text is matched without regard to case, and text that is not recognised, such as "yes",
    // yields the default.
    for (const Case& c : {Case{"TRUE", false, true}, Case{"yes", true, true}, Case{"yes", false, false},
                          Case{0, true, false}, Case{1, false, true}, Case{"False", true, false},
                          Case{nullptr, true, true}, Case{true, false, true}, Case{"0", true, false}}) {
        EXPECT_EQ(ObjectUtil::toBoolean(c.value, c.defaultValue), c.expected) << c.value.dump();
    }
    EXPECT_EQ(ObjectUtil::toString("abc", "d"), "abc");
    EXPECT_EQ(ObjectUtil::toString("", "d"), "d");
    EXPECT_EQ(ObjectUtil::toString(nullptr, "d"), "d");
    EXPECT_EQ(ObjectUtil::toString(nullptr), "");
}

TEST(ObjectUtil, GuidIsTimeAndRandomNumber) {
    RandomSource::setDraw([] { return 0.9999999999; });
    std::string guid = ObjectUtil::getGUID();
    // Restored before the check, so a failure there cannot leave the fixed draw in place for later
    // tests.
    RandomSource::setDraw(nullptr);
    EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9]{13}-99999998"))) << guid;
}

}  // namespace
}  // namespace dromly

/*
 * Pins down how the array helpers treat mixed Value data: what counts as a number, when 5 and "5"
 * are the same, and what empty or null input gives. Some helpers return a new array, others change
 * the one passed in. Where chance is involved, draws are first scripted through RandomSource, so
 * the picked index can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/utils/ArrayUtil.h"
#include "core/utils/RandomSource.h"

namespace dromly {
namespace {

using platform::Value;

TEST(ArrayUtil, Extremes) {
    // An all-negative list shows that the search does not start from 0.
    EXPECT_EQ(ArrayUtil::getMaxElement(Value::array({-3, -1, -2})), -1);
    EXPECT_EQ(ArrayUtil::getMinElement(Value::array({2, 1, 1})), 1);
    EXPECT_TRUE(ArrayUtil::getMaxElement(Value::array()).is_null());
    // Text is no candidate, not even "3", and neither are null and NaN; with no candidate left the
    // answer is null.
    EXPECT_TRUE(ArrayUtil::getMinElement(Value::array({"a", nullptr, "3"})).is_null());
    EXPECT_TRUE(ArrayUtil::getMaxElement(Value::array({NAN})).is_null());
    EXPECT_TRUE(ArrayUtil::getMaxElement(nullptr).is_null());

    // Of equal values the first wins: told apart by a second field.
    Value records =
        Value::array({{{"v", 0}, {"id", "a"}}, {{"v", 0}, {"id", "b"}}, {{"v", -1}, {"id", "c"}}});
    EXPECT_EQ(ArrayUtil::getMaxElement(records, "v")["id"], "a");
    EXPECT_EQ(ArrayUtil::getMinElement(records, "v")["id"], "c");
    Value same = Value::array({{{"v", 1}, {"id", "x"}}, {{"v", 1}, {"id", "y"}}});
    EXPECT_EQ(ArrayUtil::getMinElement(same, "v")["id"], "x");
    auto negated = [](const Value& e) { return Value(-e["v"].get<double>()); };
    EXPECT_EQ(ArrayUtil::getMaxElement(records, negated)["id"], "c");
}

TEST(ArrayUtil, Average) {
    // The text adds nothing to the sum but still counts in the divisor: 6 / 3 = 2.
    EXPECT_EQ(ArrayUtil::getAvgValue(Value::array({2, 4, "x"})), 2);
    EXPECT_TRUE(std::isnan(ArrayUtil::getAvgValue(Value::array())));
    // With rounding on, halves go up: 1.5 gives 2 and -1.5 gives -1.
    EXPECT_EQ(ArrayUtil::getAvgValue(Value::array({1, 2}), true), 2);
    EXPECT_EQ(ArrayUtil::getAvgValue(Value::array({-1, -2}), true), -1);
    // A field that is no number falls back to the element itself.
    Value mixed = Value::array({{{"s", 3}}, 5, {{"s", "no"}}});
    EXPECT_DOUBLE_EQ(ArrayUtil::getAvgValue(mixed, "s"), 8.0 / 3);
}

TEST(ArrayUtil, SetOperationsAndEquality) {
    EXPECT_EQ(ArrayUtil::intersect(Value::array({1, 2, 2, 3}), Value::array({2, 3, 4})),
              Value::array({2, 2, 3}));
    EXPECT_EQ(ArrayUtil::intersect(Value::array({5}), Value::array({"5"})), Value::array());
    // Here a number and text with the same digits are one value, and the first one met is kept.
    // intersect and createUniqueCopy do tell them apart.
    EXPECT_EQ(ArrayUtil::union_(Value::array({1, 1, "2"}), Value::array({2, 3, "3"})),
              Value::array({1, "2", 3}));
    EXPECT_EQ(ArrayUtil::createUniqueCopy(Value::array({1, 2, 1, "1", 2.0})), Value::array({1, 2, "1"}));
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(Value::array({1, "a"}), Value::array({1.0, "a"})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(Value::array({1}), Value::array({"1"})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(Value::array({1}), Value::array({1, 1})));
    EXPECT_TRUE(ArrayUtil::arrayContainsValue(Value::array({1, {{"k", 1}}}), Value{{"k", 1}}));
    EXPECT_FALSE(ArrayUtil::arrayContainsValue(Value::array({5}), "5"));

    // Removal compares loosely: 5 takes out 5, "5" and 5.0, though arrayContainsValue above does
    // not find "5" in a list holding 5.
    Value list = Value::array({5, "5", 6, 5.0, "x"});
    ArrayUtil::removeValueFromArray(list, 5);
    EXPECT_EQ(list, Value::array({6, "x"}));
}

TEST(ArrayUtil, CollectionsAndCounts) {
    EXPECT_EQ(ArrayUtil::getFirstNullIndexInArray(Value::array({1, nullptr, nullptr})), 1);
    EXPECT_EQ(ArrayUtil::getFirstNullIndexInArray(Value::array({1})), -1);
    // Values come out in insertion order; sorted by key they would be 1, 2.
    EXPECT_EQ(ArrayUtil::toArray(Value{{"b", 2}, {"a", 1}}), Value::array({2, 1}));
    EXPECT_TRUE(ArrayUtil::copyArray(nullptr).is_null());
    EXPECT_EQ(ArrayUtil::copyArray(Value::array({1})), Value::array({1}));
    // Counting goes by text form, so 1 and "1" share one entry.
    EXPECT_EQ(ArrayUtil::countArrayValues(Value::array({1, "1", 2, true})),
              (Value{{"1", 2}, {"2", 1}, {"true", 1}}));
}

TEST(ArrayUtil, RandomElementAndShuffles) {
    Value empty = Value::array();
    EXPECT_TRUE(ArrayUtil::getRandomElement(empty).is_null());
    Value missing;
    EXPECT_TRUE(ArrayUtil::getRandomElement(missing, true).is_null());

    RandomSource::setDraw([] { return 0.5; });
    Value list = Value::array({"a", "b", "c", "d"});
    // 0.5 * 4 = 2 picks "c"; the list shrinks only when the second argument is true.
    EXPECT_EQ(ArrayUtil::getRandomElement(list), "c");
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(ArrayUtil::getRandomElement(list, true), "c");
    EXPECT_EQ(list, Value::array({"a", "b", "d"}));

    // Every position exchanged with index 0: A B C D becomes D A B C.
    RandomSource::setDraw([] { return 0.0; });
    Value source = Value::array({"A", "B", "C", "D"});
    EXPECT_EQ(ArrayUtil::shuffle(source), Value::array({"D", "A", "B", "C"}));
    EXPECT_EQ(source, Value::array({"A", "B", "C", "D"}));
    ArrayUtil::shuffleSource(source);
    EXPECT_EQ(source, Value::array({"D", "A", "B", "C"}));
    // The scripted draw is static state, so it must be dropped here or later tests would draw 0.0
    // too.
    RandomSource::setDraw(nullptr);

    RandomSource::seed(3);
    Value many = Value::array({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Value shuffled = ArrayUtil::shuffle(many);
    std::vector<int> sorted = shuffled.get<std::vector<int>>();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Value(sorted), many);
}

}  // namespace
}  // namespace dromly

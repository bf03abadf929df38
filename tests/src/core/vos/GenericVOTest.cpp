/*
 * Pins down how a record is filled from a loosely typed map and written back to one. A record
 * lists its fields in a table of keys and member pointers; filling converts the value under a
 * known key to the member's type, and writing back walks the same table. Value tables cover the
 * conversion rule for integers, reals, flags and text, while the single tests cover the record as
 * a whole. A recurring distinction is between a key that is absent, which keeps the default, and a
 * key holding null, which overwrites it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/vos/GenericVO.h"

namespace dromly {
namespace {

using platform::Value;

// A record with one field of every kind the fill rule converts to.
class SampleVO : public GenericVO {
public:
    int32_t count() const { return _count; }
    double ratio() const { return _ratio; }
    bool enabled() const { return _enabled; }
    const std::optional<std::string>& label() const { return _label; }
    const Value& items() const { return _items; }
    int32_t filledCount() const { return _filledCount; }

    // The table holds member pointers rather than addresses, so one static copy built on first use
    // serves all instances. The order of the add calls is the order of the keys in toObject().
    const Fields& fieldTable() const override {
        static const Fields table = Fields()
                                        .add("count", &SampleVO::_count)
                                        .add("ratio", &SampleVO::_ratio)
                                        .add("enabled", &SampleVO::_enabled)
                                        .add("label", &SampleVO::_label)
                                        .add("items", &SampleVO::_items);
        return table;
    }

protected:
    // Runs after the fields have been written, so it can derive state from them. The copy taken
    // here shows which value of count the hook saw.
    void onFilled() override { _filledCount = _count; }

private:
    // The defaults are chosen to differ from what null converts to, so a test can tell an
    // untouched field from an overwritten one. filledCount starts at -1 and is left out of the
    // table, so only the hook can change it.
    int32_t _count = 7;
    double _ratio = 0.5;
    bool _enabled = true;
    std::optional<std::string> _label = "start";
    Value _items = Value::array({1, 2});
    int32_t _filledCount = -1;
};

// A record that extends another one: the ancestor's fields come first.
class ExtendedVO : public SampleVO {
public:
    const std::string& extra() const { return _extra; }
    const Fields& fieldTable() const override {
        // Copies the inherited table and appends to it. The call has to name SampleVO: an
        // unqualified one would dispatch back to this override while its static table is still
        // being built.
        static const Fields table = Fields(SampleVO::fieldTable()).add("extra", &ExtendedVO::_extra);
        return table;
    }

private:
    std::string _extra = "x";
};

struct IntCase {
    const char* name;
    Value given;
    int32_t expected;
};

// GoogleTest finds this by argument type and prints the case name in messages instead of the raw
// bytes of the struct.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class IntFill : public testing::TestWithParam<IntCase> {};

// No case expects 7, the default of count, so a field left untouched would fail each of them.
TEST_P(IntFill, ConvertsToA32BitInteger) {
    auto record = GenericVO::make<SampleVO>({{"count", GetParam().given}});
    EXPECT_EQ(record.count(), GetParam().expected);
}

// Fractions are cut towards zero (-3.9 gives -3), and larger numbers wrap at 32 bits: 4294967301
// is 2^32 + 5 and gives 5, while 2^31 gives the lowest negative value. Whatever has no finite
// numeric value, such as "abc", NaN or infinity, becomes 0. The last argument names the cases, and
// GoogleTest accepts only letters, digits and underscores there, without duplicates.
INSTANTIATE_TEST_SUITE_P(
    FillRule, IntFill,
    testing::Values(IntCase{"true", true, 1}, IntCase{"false", false, 0}, IntCase{"fraction", 3.9, 3},
                    IntCase{"negativeFraction", -3.9, -3}, IntCase{"wrapsAbove32Bits", 4294967301.0, 5},
                    IntCase{"wrapsWholeNumber", int64_t{4294967301}, 5},
                    IntCase{"wrapsToNegative", 2147483648.0, -2147483648}, IntCase{"numericText", "42", 42},
                    IntCase{"fractionText", " -7.8 ", -7}, IntCase{"hexText", "0x10", 16},
                    IntCase{"nonNumericText", "abc", 0}, IntCase{"emptyText", "", 0},
                    IntCase{"null", nullptr, 0}, IntCase{"list", Value::array(), 0},
                    IntCase{"nan", std::numeric_limits<double>::quiet_NaN(), 0},
                    IntCase{"infinity", std::numeric_limits<double>::infinity(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RealCase {
    const char* name;
    Value given;
    double expected;  // NaN expects NaN
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << c.name;
}

class RealFill : public testing::TestWithParam<RealCase> {};

TEST_P(RealFill, ConvertsToANumber) {
    auto record = GenericVO::make<SampleVO>({{"ratio", GetParam().given}});
    // NaN does not compare equal even to itself, so it needs a check of its own.
    if (std::isnan(GetParam().expected)) {
        EXPECT_TRUE(std::isnan(record.ratio())) << record.ratio();
    } else {
        EXPECT_DOUBLE_EQ(record.ratio(), GetParam().expected);
    }
}

// Unlike an integer field, a real field can show that text was not a number: "abc" gives NaN here
// but 0 there. Null still counts as 0.
INSTANTIATE_TEST_SUITE_P(FillRule, RealFill,
                         testing::Values(RealCase{"real", 2.25, 2.25}, RealCase{"whole", 3, 3.0},
                                         RealCase{"text", "1.5", 1.5},
                                         RealCase{"exponentText", "1e3", 1000.0},
                                         RealCase{"nonNumericText", "abc", NAN},
                                         RealCase{"trailingGarbage", "12px", NAN},
                                         RealCase{"null", nullptr, 0.0}, RealCase{"true", true, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoolCase {
    const char* name;
    Value given;
    bool expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

class BoolFill : public testing::TestWithParam<BoolCase> {};

TEST_P(BoolFill, TakesTheValuesTruth) {
    // Start from the opposite so that every case shows an overwrite.
    auto record = GenericVO::make<SampleVO>({{"enabled", !GetParam().expected}});
    record.fromObject({{"enabled", GetParam().given}});
    EXPECT_EQ(record.enabled(), GetParam().expected);
}

// Text is true unless it is empty, so "false" and "0" both switch a flag on. An empty map is true
// as well, while NaN is false like zero.
INSTANTIATE_TEST_SUITE_P(FillRule, BoolFill,
                         testing::Values(BoolCase{"falseText", "false", true},
                                         BoolCase{"emptyText", "", false}, BoolCase{"zero", 0, false},
                                         BoolCase{"zeroReal", 0.0, false},
                                         BoolCase{"nan", std::numeric_limits<double>::quiet_NaN(), false},
                                         BoolCase{"null", nullptr, false}, BoolCase{"one", 1, true},
                                         BoolCase{"negative", -0.5, true},
                                         BoolCase{"emptyMap", Value::object(), true},
                                         BoolCase{"zeroText", "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    Value given;
    std::optional<std::string> expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFill : public testing::TestWithParam<TextCase> {};

TEST_P(TextFill, TakesTheValuesTextForm) {
    auto record = GenericVO::make<SampleVO>({{"label", GetParam().given}});
    EXPECT_EQ(record.label(), GetParam().expected);
}

// Null means no value and stays distinct from empty text. A list joins the text of its entries
// with commas, without brackets or quotes, and a whole real drops its fraction, so 2.0 reads "2".
INSTANTIATE_TEST_SUITE_P(FillRule, TextFill,
                         testing::Values(TextCase{"zero", 0, "0"}, TextCase{"real", 1.5, "1.5"},
                                         TextCase{"wholeReal", 2.0, "2"}, TextCase{"tenth", 0.1, "0.1"},
                                         TextCase{"flag", true, "true"}, TextCase{"text", "abc", "abc"},
                                         TextCase{"emptyText", "", ""},
                                         TextCase{"null", nullptr, std::nullopt},
                                         TextCase{"list", Value::array({1, "a", 2.5}), "1,a,2.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenericVO, WithoutSourceKeepsEveryDefault) {
    auto record = GenericVO::make<SampleVO>();
    EXPECT_EQ(record.count(), 7);
    EXPECT_EQ(record.ratio(), 0.5);
    EXPECT_TRUE(record.enabled());
    EXPECT_EQ(record.label(), "start");
    EXPECT_EQ(record.items(), Value::array({1, 2}));
}

TEST(GenericVO, NonMapSourceChangesNothing) {
    // A number, a text and a list have no keys to look up. The text "count" matches a field name
    // but is still no map.
    for (const Value& source : {Value(5), Value("count"), Value::array({1, 2})}) {
        auto record = GenericVO::make<SampleVO>(source);
        EXPECT_EQ(record.count(), 7) << source.dump();
    }
}

TEST(GenericVO, UndeclaredKeysAreDroppedWithoutNotice) {
    // The third key is the name of the C++ member. Only names given to add() count, so the result
    // is 3 and not 9.
    auto record = GenericVO::make<SampleVO>({{"count", 3}, {"prize", 100}, {"_count", 9}});
    EXPECT_EQ(record.count(), 3);
    EXPECT_FALSE(record.toObject().contains("prize"));
    EXPECT_FALSE(record.toObject().contains("_count"));
}

TEST(GenericVO, NullOverwritesDefaults) {
    // Null goes through each field's own conversion: 0 for the integer, no value for the optional
    // text, and null itself for the raw value.
    auto record = GenericVO::make<SampleVO>({{"count", nullptr}, {"label", nullptr}, {"items", nullptr}});
    EXPECT_EQ(record.count(), 0);
    EXPECT_EQ(record.label(), std::nullopt);
    EXPECT_TRUE(record.items().is_null());
}

TEST(GenericVO, FromObjectKeepsFieldsTheSourceDoesNotName) {
    auto record = GenericVO::make<SampleVO>({{"count", 3}, {"label", "a"}});
    // A second fill works on the current state: count stays at the 3 from the first fill and does
    // not fall back to its default of 7.
    record.fromObject({{"ratio", 4.5}});
    EXPECT_EQ(record.count(), 3);
    EXPECT_EQ(record.label(), "a");
    EXPECT_EQ(record.ratio(), 4.5);
}

// Both ways of creating a record must run the hook after filling. Seeing 7 would mean it ran
// before the values arrived, and -1 that it did not run at all.
TEST(GenericVO, OwnStepsSeeTheFilledValues) {
    EXPECT_EQ(GenericVO::make<SampleVO>({{"count", 12}}).filledCount(), 12);
    EXPECT_EQ(GenericVO::makeShared<SampleVO>({{"count", 13}})->filledCount(), 13);
}

TEST(GenericVO, ToObjectHoldsEveryDeclaredFieldInOrder) {
    auto record = GenericVO::make<SampleVO>({{"count", 3}, {"items", {{"a", 1}}}});
    Value object = record.toObject();
    std::vector<std::string> keys;
    // The keys are compared as a sequence, because the map keeps insertion order. Sorting them
    // would put "enabled" ahead of "label" and "ratio".
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"count", "ratio", "enabled", "label", "items"}));
    EXPECT_EQ(object["count"], 3);
    EXPECT_EQ(object["label"], "start");
    EXPECT_EQ(object["items"], (Value{{"a", 1}}));
}

TEST(GenericVO, RecordBuiltFromToObjectIsACopy) {
    // The four values given all differ from the defaults, so a field lost on the way would show up
    // as its default in the copy. The null label must also survive as null, not turn into "start".
    auto original =
        GenericVO::make<SampleVO>({{"count", 3}, {"ratio", 0.25}, {"enabled", false}, {"label", nullptr}});
    auto copy = GenericVO::make<SampleVO>(original.toObject());
    EXPECT_EQ(copy.toObject(), original.toObject());
}

TEST(GenericVO, DerivedRecordFillsInheritedAndOwnFields) {
    auto record = GenericVO::make<ExtendedVO>({{"count", 2}, {"extra", 5}});
    EXPECT_EQ(record.count(), 2);
    EXPECT_EQ(record.extra(), "5");
    // Five inherited fields and one of its own.
    EXPECT_EQ(record.toObject().size(), 6u);
    // A non-null text field reads null as the empty text.
    record.fromObject({{"extra", nullptr}});
    EXPECT_EQ(record.extra(), "");
}

}  // namespace
}  // namespace dromly

/*
 * Checks how a booster's record is filled from a table row, where the position decides the
 * meaning, and from its keyed device form. Rows that are short, of the wrong kind or without
 * parameters must fall back to defaults instead of failing. The parameterized cases vary only the
 * list of modes and ask whether the booster is offered in a given one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "single/model/vos/HelperVO.h"

namespace dromly {
namespace {

using platform::Value;

// The seventh value is a map that holds the special cost and the cooldown parameter, the eighth is
// the list of modes.
const Value EXTRA_MOVES_ROW = Value::parse(
    R"(["extraMoves", "fixed", 900, "coins", false, 3, {"specialCost": 1500, "coolDown": 60}, ["tasks", "score"], 2])");

TEST(HelperVO, ARowGivesItsNineValuesInTableOrderAndNothingOwned) {
    HelperVO helper = HelperVO::fromRow(EXTRA_MOVES_ROW);
    EXPECT_EQ(helper.name(), "extraMoves");
    EXPECT_EQ(helper.type(), "fixed");
    EXPECT_EQ(helper.cost(), 900);
    EXPECT_EQ(helper.currency(), "coins");
    EXPECT_FALSE(helper.allowAsGift());
    EXPECT_EQ(helper.minLevel(), 3);
    EXPECT_EQ(helper.specialCost(), 1500);
    EXPECT_EQ(helper.coolDownParam(), 60);
    EXPECT_EQ(helper.inPackage(), 2);
    // The row has no place for the owned amount or the running cooldown, so both start at 0.
    EXPECT_EQ(helper.amount(), 0);
    EXPECT_EQ(helper.cooldown(), 0);
}

TEST(HelperVO, TheDeviceFormListsEveryFieldAndReadsBackTheSame) {
    HelperVO helper = HelperVO::fromRow(EXTRA_MOVES_ROW);
    helper.setAmount(4);
    // A negative cooldown must survive the round trip below unchanged.
    helper.setCooldown(-2);
    Value stored = helper.toObject();
    std::string keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys += it.key() + " ";
    // The device form has its own key order: minLevel comes third here but sixth in the row.
    EXPECT_EQ(keys, "name type minLevel cost currency allowAsGift amount cooldown params modes inPackage ");
    EXPECT_EQ(GenericVO::make<HelperVO>(stored).toObject(), stored);
}

TEST(HelperVO, AShortOrBrokenRowTakesTheDefaults) {
    HelperVO shortRow = HelperVO::fromRow(Value::parse(R"(["life", "fixed", 300])"));
    EXPECT_EQ(shortRow.name(), "life");
    EXPECT_EQ(shortRow.cost(), 300);
    EXPECT_EQ(shortRow.currency(), "");
    EXPECT_EQ(shortRow.inPackage(), 0);
    // A missing list of modes stays null, which isOfferedIn takes as no restriction.
    EXPECT_TRUE(shortRow.modes().is_null());
    EXPECT_EQ(shortRow.specialCost(), 0);

    // A plain text instead of a row gives an empty record, and its text is not taken for the name.
    HelperVO notARow = HelperVO::fromRow(Value("life"));
    EXPECT_EQ(notARow.name(), "");
    EXPECT_EQ(notARow.cost(), 0);
}

TEST(HelperVO, ParamsThatAreNoMapGiveNoSpecialCostOrCooldown) {
    HelperVO helper =
        HelperVO::fromRow(Value::parse(R"(["stripes", "preLevel", 750, "coins", false, 1, [5], null, 3])"));
    EXPECT_EQ(helper.specialCost(), 0);
    EXPECT_EQ(helper.coolDownParam(), 0);
}

struct ModeCase {
    const char* modes;
    const char* mode;
    bool offered;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ModeCase; without
// it a failed case would be shown as raw bytes.
void PrintTo(const ModeCase& row, std::ostream* out) {
    *out << row.modes << " in " << row.mode;
}

class HelperVOModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(HelperVOModes, ABoosterIsOfferedInTheModesItListsOrInEveryModeWithoutAList) {
    Value row = Value::parse(R"(["timeBonus", "preLevel", 600, "coins", false, 1, {}, null, 3])");
    // Index 7 is the place of the modes in a row.
    row[7] = Value::parse(GetParam().modes);
    EXPECT_EQ(HelperVO::fromRow(row).isOfferedIn(GetParam().mode), GetParam().offered);
}

// An empty list offers the booster in every mode, just as null does.
INSTANTIATE_TEST_SUITE_P(Modes, HelperVOModes,
                         ::testing::Values(ModeCase{"null", "time", true},
                                           ModeCase{R"(["time"])", "time", true},
                                           ModeCase{R"(["time"])", "tasks", false},
                                           ModeCase{R"(["score", "drop penguins"])", "drop penguins", true},
                                           ModeCase{"[]", "tasks", true}));

}  // namespace
}  // namespace dromly

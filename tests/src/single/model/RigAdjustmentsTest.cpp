/*
 * Checks how the rig system tunes an attempt by the gap between the percent of moves left and the
 * percent of work left. Starting an attempt runs a first update; update(moves, work) then sets
 * both percentages and runs another. In regular mode a player who is behind gets rarer colours or
 * a higher charge, and one far enough ahead gets higher multipliers on hard spots. The state of
 * RigSystemManager is static, so tests that loop over a table call restoreDefaults before the next
 * attempt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/RigFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Rig = RigSystemManager;

using RigAdjustmentsTest = RigFixture;

// --- Mode "regular" ---------------------------------------------------------------------

TEST_F(RigAdjustmentsTest, RegularLevelsWaitForTheKickStartThenFollowHowFarBehindThePlayerIs) {
    start(Attempt());
    EXPECT_EQ(Rig::getRigLevel(), 0) << "the first update finds 100% of the moves left";
    update(81, 100);
    EXPECT_EQ(Rig::getRigLevel(), 0) << "81% of the moves left is above 100 - 20";
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({20, 20, 20, 20, 20}));
    update(80, 94);
    EXPECT_EQ(Rig::getRigLevel(), 2) << "14 behind: kick 5 + step 5 reached, not 15";
    // One colour drops to 5 and the other four share the rest: 95 / 4 = 23.75, cut to 23. The
    // rates then add up to 97, which is also the size of the bag.
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({5, 23, 23, 23, 23}));
    EXPECT_EQ(GameController::getPhysicsManager()->regularCubes().size(), 97U) << "the bag is rebuilt";
    EXPECT_EQ(Rig::getRigLevelPercent(), -14);
}

// The level is 1 + (behind - kick) / step, cut to a whole number; below the kick it is 0, and it
// stops at 6. With 3 colours, 20 behind gives 1 + 14 / 5 = 3, while 6 behind just reaches 1. With
// 5 colours, 35 behind would give 7 and is held at 6. What the rare colours leave is split evenly
// and cut: at level 4 with 4 colours, (100 - 1 - 10) / 2 = 44.
TEST_F(RigAdjustmentsTest, TheRegularTableByColourCount) {
    struct Case {
        int32_t colors;
        int32_t movesPercent;
        int32_t workPercent;
        int32_t level;
        std::vector<int32_t> rates;
    };
    const std::vector<Case> cases = {
        // 1 to 3 colours: kick 6, step 5.
        {3, 80, 100, 3, {1, 49, 49}},
        {3, 80, 85, 0, {33, 33, 33}},
        {3, 80, 86, 1, {10, 45, 45}},
        {3, 50, 81, 6, {1, 1, 98}},
        // 4 colours: kick 2, step 2.
        {4, 70, 78, 4, {1, 10, 44, 44}},
        {4, 70, 80, 5, {1, 5, 47, 47}},
        // 5 colours: kick 5, step 5; 30 behind and more is the top level.
        {5, 60, 95, 6, {1, 1, 32, 32, 32}},
        {5, 60, 84, 4, {1, 10, 29, 29, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colors) + " colours, " +
                     std::to_string(c.workPercent - c.movesPercent) + " behind");
        start(Attempt::of(c.colors));
        update(c.movesPercent, c.workPercent);
        EXPECT_EQ(Rig::getRigLevel(), c.level);
        EXPECT_EQ(sortedRates(), c.rates);
        Rig::restoreDefaults();
    }
}

TEST_F(RigAdjustmentsTest, FallingBelowTheKickRestoresEqualRates) {
    start(Attempt::of(3));
    update(80, 100);
    ASSERT_EQ(Rig::getRigLevel(), 3);
    EXPECT_EQ(Rig::getRigActiveStr(), "true [16]");
    // 5 behind is under the kick of 6 for three colours, so the level drops straight from 3 to 0,
    // and the bag is rebuilt with 3 x 33 = 99 cubes.
    update(60, 65);
    EXPECT_EQ(Rig::getRigLevel(), 0);
    EXPECT_EQ(rates(), (std::map<int32_t, int32_t>{{1, 33}, {2, 33}, {3, 33}}));
    EXPECT_EQ(GameController::getPhysicsManager()->regularCubes().size(), 99U);
}

TEST_F(RigAdjustmentsTest, BoughtMovesHoldLevelThreeEvenWhileThePlayerIsAhead) {
    start(Attempt::of(3));
    // With the lock, a lead of 40 gives the same level and text as 20 behind does in the test
    // above.
    Rig::setLockRigLevel3(true);
    update(90, 50);
    EXPECT_EQ(Rig::getRigLevel(), 3);
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({1, 49, 49}));
    EXPECT_EQ(Rig::getRigActiveStr(), "true [16]");
    update(95, 10);
    EXPECT_EQ(Rig::getRigLevel(), 3);
}

TEST_F(RigAdjustmentsTest, AnAttemptNotTunedStaysAtLevelZeroWithItsRates) {
    start(Attempt::of(3));
    // No segment covers the level now: the next attempt is not tuned.
    Rig::parseSegments(Value::array());
    // The mode is chosen from the segments, so this has to run after they are replaced. With
    // tuning, the 20 behind used below would be level 3.
    Rig::selectRigMode();
    ASSERT_TRUE(Rig::isRigModeDisabled());
    update(80, 100);
    EXPECT_EQ(Rig::getRigLevel(), 0);
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({33, 33, 33}));
    EXPECT_EQ(Rig::getRigActiveStr(), "false");
}

// --- Open goals ------------------------------------------------------------------------

TEST_F(RigAdjustmentsTest, OnlyColoursThatNoOpenGoalNeedsAreMadeRare) {
    // Both cases are 20 behind on five colours, which is level 4 whatever the goals are; the goals
    // only decide which colours may pay for it. With no free colour the rates stay at 20. With
    // one, the 10 finds no taker and is dropped, and the others get 99 / 4, cut to 24.
    struct Case {
        const char* name;
        Goals colorGoals;
        std::map<int32_t, int32_t> rates;
    };
    const std::vector<Case> cases = {
        {"every colour has an open goal",
         {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}},
         {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}}},
        // Level 4 gives 1 and 10: the one free colour takes the 1.
        {"a single free colour",
         {{1, 5}, {2, 5}, {3, 5}, {5, 5}},
         {{1, 24}, {2, 24}, {3, 24}, {4, 1}, {5, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(Attempt::of(5).withGoals(c.colorGoals));
        update(70, 90);
        ASSERT_EQ(Rig::getRigLevel(), 4);
        EXPECT_EQ(rates(), c.rates);
        Rig::restoreDefaults();
    }
}

// At 14 behind one colour of five has rate 5 and the others 23, so the 5 marks the rare one. The
// test rests on chance but can hardly fail by it: with even draws, 40 attempts would hit two
// colours at most about once in 10^15 runs.
TEST_F(RigAdjustmentsTest, WhichFreeColoursTurnRareIsDrawnAtEveryChange) {
    std::map<int32_t, int> rareColours;
    for (int attempt = 0; attempt < 40; ++attempt) {
        start(Attempt());
        update(80, 94);
        for (const auto& [type, rate] : rates()) {
            if (rate == 5)
                ++rareColours[type];
        }
        Rig::restoreDefaults();
    }
    EXPECT_GE(rareColours.size(), 3U) << "the rare colour is drawn, not always the same";
}

// --- Mode "easy" -----------------------------------------------------------------------

TEST_F(RigAdjustmentsTest, EasyModeTunesFromTheFirstUpdateWithTheSwitchOnOrOff) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "switch on" : "switch off");
        start(Attempt::of(4, Rig::RIG_MODE_EASY).switchedOn(enabled));
        EXPECT_EQ(Rig::getRigLevel(), 11);
        EXPECT_EQ(sortedRates(), std::vector<int32_t>({1, 10, 44, 44}));
        EXPECT_EQ(Rig::getRigActiveStr(), "true (-5% to 5%)");
        Rig::restoreDefaults();
    }
}

// The lead is moves left minus work left. A lead of 5 already counts as level 10, -5 still as 11,
// and -6 as 12. Two colours get level 13 and equal rates even at a lead of 50, yet the text still
// names the band of the lead.
TEST_F(RigAdjustmentsTest, TheEasyTableByColourCountAndLead) {
    struct Case {
        int32_t colors;
        int32_t movesPercent;
        int32_t workPercent;
        int32_t level;
        std::vector<int32_t> rates;
        const char* active;
    };
    const std::vector<Case> cases = {
        {3, 60, 55, 10, {10, 45, 45}, "true (5% to 100%)"},
        {3, 60, 65, 11, {10, 10, 80}, "true (-5% to 5%)"},
        {3, 60, 66, 12, {1, 10, 89}, "true (-100% to -5%)"},
        {5, 60, 40, 10, {1, 24, 24, 24, 24}, "true (5% to 100%)"},
        {5, 60, 70, 12, {1, 1, 32, 32, 32}, "true (-100% to -5%)"},
        {2, 60, 10, 13, {50, 50}, "true (5% to 100%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colors) + " colours, lead " +
                     std::to_string(c.movesPercent - c.workPercent));
        start(Attempt::of(c.colors, Rig::RIG_MODE_EASY));
        update(c.movesPercent, c.workPercent);
        EXPECT_EQ(Rig::getRigLevel(), c.level);
        EXPECT_EQ(sortedRates(), c.rates);
        EXPECT_EQ(Rig::getRigActiveStr(), c.active);
        Rig::restoreDefaults();
    }
}

// --- Charges ----------------------------------------------------------------------------

Value chargeTable() {
    // Levels 3 and 5 have no row. The tests below count on the gap at 3 and on the row of level 4,
    // which easy mode with two colours borrows.
    return Value::array({{{"rigLevel", 1}, {"value", 1.25}},
                         {{"rigLevel", 2}, {"value", 1.5}},
                         {{"rigLevel", 4}, {"value", 2}},
                         {{"rigLevel", 6}, {"value", 3}}});
}

TEST_F(RigAdjustmentsTest, WithChargesTheLevelSetsTheChargeAndLeavesTheRates) {
    start(Attempt::of(5).withCharges(chargeTable()));
    update(80, 94);
    ASSERT_EQ(Rig::getRigLevel(), 2);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 1.5);
    EXPECT_TRUE(Rig::isRigAnimalChargesActive());
    // Without a charge table the same 14 behind gives 5 and 23: here the charge takes the place of
    // the rare colours.
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({20, 20, 20, 20, 20}));
    // A counter left with a fraction by the raised charge...
    CharacterManager* characters = GameController::getCharacterManager();
    ASSERT_TRUE(characters);
    ObjectColorCounter* red = characters->counter(1);
    ASSERT_TRUE(red);
    red->setCounter(2.5);
    update(60, 62);
    EXPECT_EQ(Rig::getRigLevel(), 0);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 1);
    // ... lacks a whole number of cubes again: what it lacked, cut.
    EXPECT_EQ(red->counter(), red->maxCounter() - std::trunc(red->maxCounter() - 2.5));
}

TEST_F(RigAdjustmentsTest, ALevelWithoutAChargeInTheTableLeavesTheChargeAtOneAndSaysSoOnce) {
    start(Attempt::of(5).withCharges(chargeTable()));
    update(80, 95);
    ASSERT_EQ(Rig::getRigLevel(), 3);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 1);
    // Passing through level 2 makes the second visit to level 3 a real change, so the count below
    // shows that the message is not repeated.
    update(80, 94);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 1.5);
    update(80, 95);
    ASSERT_EQ(Rig::getRigLevel(), 3);
    EXPECT_EQ(std::count_if(console.begin(), console.end(),
                            [](const std::string& line) {
                                return line.find("no charge for rig level 3") != std::string::npos;
                            }),
              1);
}

TEST_F(RigAdjustmentsTest, EasyModeOnTwoColoursChoosesTheChargeOnceAtTheFirstUpdate) {
    start(Attempt::of(2, Rig::RIG_MODE_EASY).withCharges(chargeTable()));
    EXPECT_EQ(Rig::getRigLevel(), 13);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 2) << "P = 0 takes the charge of level 4";
    // Leads of 50 and then -50 move neither the level nor the charge.
    update(60, 10);
    update(40, 90);
    EXPECT_EQ(Rig::getRigLevel(), 13);
    EXPECT_EQ(Rig::rigAnimalChargeValue(), 2);
}

// --- The multiplier raise ---------------------------------------------------------------

// Red cubes in the four corners of a 4 x 4 board (top corners 2, bottom
// corners 4): 12 of the 100 that the red goal of 92 starts at; jelly is
// priced at 0 here.
class RigRaiseTest : public RigFixture {
protected:
    // Four cubes of the red goal are counted at the corners' multipliers and the other 88 at 1: 12
    // + 88 = 100, so a number of matches needed is also a percent. aheadPercent is the lead a
    // player may have before spots are raised.
    static Attempt corners(int32_t aheadPercent = 10) {
        return Attempt::of(5)
            .withGoals({{1, 92}})
            .on({"1 2 2 1", "2 2 2 2", "2 2 2 2", "1 2 2 1"}, {{1, 1}})
            .ahead(aheadPercent);
    }
    // The matrix is indexed by column, then row, so (0, 3) and (3, 3) are the bottom corners.
    static double cornerSum() {
        double sum = 0;
        for (const auto& [column, row] :
             std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {3, 0}, {0, 3}, {3, 3}})
            sum += Rig::multiplierMatrix()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
                       .multiplier;
        return sum;
    }
    // Red still needed such that the estimate is the percent given.
    static void update(int32_t movesPercent, int32_t workPercent) {
        // For 40% this sets 40 - 12 + 4 = 32 red: four in the corners cost 12 and the other 28
        // cost 1 each, 40 in all. It holds while the corners still add up to 12.
        Context::gameModel().tasks()[1]->setAchieved(workPercent - 12 + 4);
        Context::gameModel().setMovesLeft(movesPercent);
        Rig::updateRigSystem(false);
    }
};

// The lead to use up is moves left minus work left minus the 10 allowed. At 60 and 40 that is 10,
// so ten raises bring the work to 50. At 90 and 40 it is 40, but five passes over four corners
// allow only 20 raises, and the work ends at 60 with some lead left over.
TEST_F(RigRaiseTest, ALeadRaisesTheHardSpotsUntilItIsUsedUpOrFivePassesAreDone) {
    struct Case {
        const char* name;
        int32_t movesPercent;
        int32_t workPercent;
        double matchesNeeded;
        double cornerSum;
    };
    // The corners start at 2 + 2 + 4 + 4; each raise adds 1 to a corner and
    // its red cube's 1 to the matches needed.
    const std::vector<Case> cases = {
        {"lead 10: ten raises bring the work to 50%", 60, 40, 50, 12 + 10},
        {"lead 40: five passes over four corners", 90, 40, 60, 12 + 20},
        {"lead 0: nothing", 50, 40, 40, 12},
        {"behind: nothing", 40, 60, 60, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(corners());
        ASSERT_EQ(Rig::getOriginalMatchesNeededCount(), 100);
        update(c.movesPercent, c.workPercent);
        EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), c.matchesNeeded);
        EXPECT_EQ(cornerSum(), c.cornerSum);
        Rig::restoreDefaults();
    }
}

TEST_F(RigRaiseTest, TheDearestSpotsAreRaisedFirstAndTheObjectsTakeTheirCellsMultiplier) {
    start(corners());
    update(53, 50);
    // Lead 53 - 50 - 10 < 0: nothing; at 62, two raises: both bottom corners.
    update(62, 50);
    const RigMatrix& matrix = Rig::multiplierMatrix();
    // Raising moves on to the next spot instead of staying on one: both bottom corners go from 4
    // to 5, not one of them to 6.
    EXPECT_EQ(matrix[0][3].multiplier, 5);
    EXPECT_EQ(matrix[3][3].multiplier, 5);
    EXPECT_EQ(matrix[0][0].multiplier, 2);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 3)->rigMultiplier(), 5);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 52);
}

TEST_F(RigRaiseTest, TheFirstUpdateNeverRaises) {
    // A lead allowed below 0 makes the player ahead at once; the first
    // update still raises nothing, the next one does.
    start(corners(-3));
    EXPECT_EQ(cornerSum(), 12);
    // 100 - 100 + 3 leaves a lead of 3 to use up, so three raises: 12 + 3 = 15.
    update(100, 100);
    EXPECT_EQ(cornerSum(), 15);
}

// Allowing a lead of -50 gives even a level player 50 to use up, so a missing lead does not
// explain an unchanged matrix. In the third case red stands in the middle of the top and bottom
// edges, where one side is blocked, not in the corners, where two are.
TEST_F(RigRaiseTest, ObjectsTheRaiseLeavesAlone) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Goals goals;
    };
    const std::vector<Case> cases = {
        {"a cube whose goal is done", {"1 2 2 1", "2 2 2 2", "2 2 2 2", "1 2 2 1"}, {{1, 0}}},
        {"a cube of no goal", {"3 2 2 3", "2 2 2 2", "2 2 2 2", "3 2 2 3"}, {{1, 92}}},
        {"cubes in cells of one blocked side", {"2 1 1 2", "2 2 2 2", "2 2 2 2", "2 1 1 2"}, {{1, 92}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(Attempt::of(5).withGoals(c.goals).on(c.rows, {{1, 1}}).ahead(-50));
        // A copy, so that the update below cannot change what it is compared with.
        const RigMatrix before = Rig::multiplierMatrix();
        Rig::updateRigSystem(false);
        for (std::size_t column = 0; column < before.size(); ++column)
            for (std::size_t row = 0; row < before[column].size(); ++row)
                EXPECT_EQ(Rig::multiplierMatrix()[column][row].multiplier, before[column][row].multiplier);
        Rig::restoreDefaults();
    }
}

}  // namespace
}  // namespace dromly::testing

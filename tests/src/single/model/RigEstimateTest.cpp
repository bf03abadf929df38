/*
 * Checks the estimate of the work left in a level: what a cell's position costs, which objects a
 * goal counts and how the total compares with the moves. A test loads a price table, plays a
 * layout, lets the manager initialise on that board and reads the figures back from the manager
 * and the board objects. Tests of later play change the goal or the moves left and ask for an
 * update. The manager's state is static, so the fixture restores its defaults around each test,
 * and loops that load prices restore them after each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Rig = RigSystemManager;
using Id = GameObjectId;

// Type, required moves and off-board price.
using Price = std::tuple<int32_t, double, double>;

// Joins the codes with single spaces and no trailing one, then repeats the row: size 3 gives three
// rows of "2 2 2". No price table here names the default code 2, so the filler cubes add nothing
// to an estimate.
std::vector<std::string> square(int size, const std::string& code = "2") {
    std::string row = code;
    for (int i = 1; i < size; ++i)
        row += " " + code;
    return std::vector<std::string>(static_cast<std::size_t>(size), row);
}

// Puts a code into a cell of layout rows.
std::vector<std::string> with(std::vector<std::string> rows, int column, int row, const std::string& code) {
    // The rows arrive by value, so the caller's layout stays as it was and calls can be nested to
    // place several codes.
    std::vector<std::string> cells;
    std::string line = rows[static_cast<std::size_t>(row)];
    std::string rebuilt;
    std::size_t start = 0;
    // For "2 2" the cells start at 0 and 2; after the last one the end is 3 and the start becomes
    // 4, past the length, which ends the loop. A column beyond the row's end replaces nothing.
    for (int c = 0; start <= line.size(); ++c) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        rebuilt += (c == 0 ? "" : " ") + (c == column ? code : line.substr(start, end - start));
        start = end + 1;
    }
    rows[static_cast<std::size_t>(row)] = rebuilt;
    return rows;
}

class RigEstimateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Rig::restoreDefaults();
    }
    void TearDown() override {
        Rig::restoreDefaults();
        EngineFixture::TearDown();
    }

    // Required moves add up over loads instead of replacing earlier ones, hence the restored
    // defaults between cases that use different tables. The empty charge list is passed because a
    // missing one would be logged.
    static void prices(const std::vector<Price>& table) {
        Value entries = Value::array();
        for (const auto& [type, value, offBoard] : table)
            entries.push_back({{"ids", {type}}, {"value", value}, {"offBoardValue", offBoard}});
        Rig::loadData({{"REQUIRED_MOVES", entries}, {"RIG_ANIMAL_CHARGES", Value::array()}});
    }
    // The level played and the estimate started on its board.
    void start(const std::vector<std::string>& rows, const Goals& goals, int32_t moves = 20) {
        // The level has to be on the board before init, which measures the cells and objects it
        // finds there.
        playLevel(rows, goals, moves);
        Rig::init();
    }
    // The matrix is indexed by column first, while a layout is written row by row: the bottom left
    // cell of a 9 x 9 board is column 0, row 8.
    static double multiplierAt(int32_t column, int32_t row) {
        return Rig::multiplierMatrix()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
            .multiplier;
    }
    // The number handed to setAchieved is the amount still open, not the amount done: 10 on a goal
    // of 40 leaves 10 to find.
    static void setNeeded(std::size_t goal, int32_t needed) {
        Context::gameModel().tasks()[goal]->setAchieved(needed);
    }
};

// One blocked side leaves a cell at 1; two sides meeting in a corner give 2 at the top and 4 at
// the bottom. In the board with holes, cell 2,1 has holes left, right and below but a cube above,
// so it gets 5; cell 2,3 has holes on all four sides and gets 6.
TEST_F(RigEstimateTest, ACellsMultiplierComesFromItsBlockedSides) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::tuple<int32_t, int32_t, double>> cells;
    };
    const std::vector<Case> cases = {
        {"9 x 9 without holes: top corners 2, bottom corners 4, the rest 1",
         square(9),
         {{0, 0, 2}, {8, 0, 2}, {0, 8, 4}, {8, 8, 4}, {4, 0, 1}, {0, 4, 1}, {4, 8, 1}, {4, 4, 1}, {8, 4, 1}}},
        {"holes on three sides make 5, on four 6",
         {"2 2 2 2 2", "2 9 2 9 2", "2 2 9 2 2", "2 9 2 9 2", "2 2 9 2 2"},
         {{2, 1, 5}, {2, 3, 6}, {0, 0, 2}}},
        {"the ice-cream machine blocks the sides next to it",
         {"2 2 400 2 2", "2 2 2 2 2", "2 2 2 2 2"},
         {{1, 0, 2}, {3, 0, 2}, {2, 1, 1}, {2, 0, 1}}},
        {"so does the oil rig", {"2 2 422 2 2", "2 2 2 2 2", "2 2 2 2 2"}, {{1, 0, 2}, {3, 0, 2}}},
        {"rows of holes at the top are outside the bounds",
         {"9 9 9", "2 2 2", "2 2 2"},
         {{0, 1, 2}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.rows, {});
        for (const auto& [column, row, multiplier] : c.cells)
            EXPECT_EQ(multiplierAt(column, row), multiplier) << column << "," << row;
    }
}

// The machine at column 2, row 0 touches just the top edge and has 1; the one at column 0, row 2
// has 4; the mean is (1 + 4) / 2.
TEST_F(RigEstimateTest, TheIceCreamMachineTakesTheMeanOfAllMachinesCells) {
    start({"2 2 400 2 2", "2 2 2 2 2", "400 2 2 2 2"}, {{Id::OBJECT_TOY_ICE_CREAM, 2}});
    // One machine in a cell of 1, one in a bottom corner of 4.
    EXPECT_EQ(Rig::iceCreamAverageMultiplier(), 2.5);
    // Both machines carry the shared mean, not the multiplier of their own cell.
    EXPECT_EQ(GameFieldView::getObjectFromCell(2, 0)->rigMultiplier(), 2.5);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 2)->rigMultiplier(), 2.5);
    // Ice creams still needed are priced at that mean.
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 2 * 2.5);
}

// An open goal takes the cheapest matching objects first, each at price times cell multiplier, and
// what the board lacks at the off-board price. Priced obstacles that no open goal asks for are
// added on top.
TEST_F(RigEstimateTest, TheMatchesNeededAddTheCheapestObjectsOfEachOpenGoal) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Goals goals;
        std::vector<Price> prices;
        double expected;
    };
    // Red cubes in cells of 2 (top corner), 4 (bottom corner) and 1.
    const std::vector<std::string> fiveReds =
        with(with(with(with(with(square(9), 0, 0, "1"), 0, 8, "1"), 3, 4, "1"), 4, 4, "1"), 5, 4, "1");
    // The off-board price is twice the price on the board, so a case shows which of the two was
    // used.
    const std::vector<Price> red = {{1, 1, 2}};
    const std::vector<Price> stones = {{Id::OBJECT_TASKITEM_STONE_1X, 1, 1}};
    // A double snowball costs twice a single one, and a snowman takes four singles or two doubles.
    const std::vector<Price> snowballs = {{Id::OBJECT_TASKITEM_SNOWBALL, 1, 1},
                                          {Id::OBJECT_TASKITEM_SNOWBALLS, 2, 2}};
    const std::vector<std::string> twoStones = with(with(square(4), 1, 1, "414"), 2, 1, "414");
    const std::vector<std::string> twoSnowballs = with(with(square(4), 1, 1, "406"), 2, 1, "406");
    const std::vector<std::string> threeDoubles =
        with(with(with(square(4), 1, 1, "407"), 2, 1, "407"), 1, 2, "407");
    // With two single snowballs and one snowman asked, the singles cost 1 + 1 and the missing half
    // costs 0.5 x 1 x 4 = 2, together 4. Three doubles need just two of them, 2 + 2 = 4, and the
    // spare one is not charged as an obstacle.
    const std::vector<Case> cases = {
        {"three of five red cubes at 1, 1, 1, 2, 4", fiveReds, {{1, 3}}, red, 3},
        {"all five", fiveReds, {{1, 5}}, red, 1 + 1 + 1 + 2 + 4},
        {"one red cube on the board, two priced off it",
         with(square(9), 4, 4, "1"),
         {{1, 3}},
         red,
         1 + 2 * 2},
        {"a complete goal leaves its stones to the obstacle pass", twoStones, {{414, 0}}, stones, 2},
        {"a goal of one stone: the other is not an obstacle of its own", twoStones, {{414, 1}}, stones, 1},
        {"three stones asked, two on the board", twoStones, {{414, 3}}, stones, 3},
        {"no goal: every stone is an obstacle", twoStones, {}, stones, 2},
        {"two snowballs make half a snowman, the rest priced at four",
         twoSnowballs,
         {{212, 1}},
         snowballs,
         2 + 0.5 * 1 * 4},
        {"two double snowballs make a snowman; the third is left out",
         threeDoubles,
         {{212, 1}},
         snowballs,
         4},
        {"a goal of another kind adds nothing", square(4), {{Id::OBJECT_TOY_TIME_BOMB_COMMON, 3}}, red, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prices(c.prices);
        start(c.rows, c.goals);
        // Right after init the current and the starting figure agree; they part once the goal
        // changes and an update runs.
        EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), c.expected);
        EXPECT_EQ(Rig::getOriginalMatchesNeededCount(), c.expected);
        Rig::restoreDefaults();
    }
}

// The three red cubes cost 1, 2 and 4 by their cells. A goal of two takes those at 1 and 2, so the
// bottom corner stays unmarked.
TEST_F(RigEstimateTest, TheCountedCubesAreMarkedAndTheDearestLeftOut) {
    prices({{1, 1, 2}});
    start(with(with(with(square(9), 0, 0, "1"), 0, 8, "1"), 4, 4, "1"), {{1, 2}});
    EXPECT_TRUE(GameFieldView::getObjectFromCell(4, 4)->rigMark1());
    EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 0)->rigMark1());
    EXPECT_FALSE(GameFieldView::getObjectFromCell(0, 8)->rigMark());
    // A cube left out of the count still gets the multiplier of its cell.
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 8)->rigMultiplier(), 4);
}

// Red has a price of 1 but no goal asks for it, so the colour part of the red anchor must stay 0
// and its own 3 is all that remains.
TEST_F(RigEstimateTest, AnAnchorOfAColourNoGoalNeedsCountsOnlyItsOwnValue) {
    prices({{1, 1, 1}, {Id::OBJECT_BLOCK_ANCHOR_RED, 3, 3}});
    start(with(square(4), 1, 1, "431"), {{2, 1}});
    const GameObjectPtr& anchor = GameFieldView::getObjectFromCell(1, 1);
    EXPECT_EQ(anchor->rigValue1(), 0);
    EXPECT_EQ(anchor->rigValue2(), 3);
    // The yellow goal costs nothing (yellow has no value); the anchor is an
    // obstacle of 3.
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 3);
}

// Expected totals are 1.5 x 3 x 2 = 9 for the corner boss, 1.5 x 3 x 1 = 4.5 for the middle one
// and 1.5 x 2 x 4 = 12 for the ship. A body over several cells ignores those at 1 unless it has no
// others.
TEST_F(RigEstimateTest, BossesAndShipsAddTheirValueTimesLivesLeftTimesMultiplier) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t type;
        int32_t lives;
        double multiplier;
    };
    const std::vector<Case> cases = {
        // Its cells: 2 (the top corner), 1, 1, 1: the mean of those above 1.
        {"a boss in the top corner", with(square(4), 0, 0, "405"), Id::OBJECT_TASKITEM_BOSS, 3, 2},
        {"a boss in the middle", with(square(6), 2, 2, "405"), Id::OBJECT_TASKITEM_BOSS, 3, 1},
        // Its cells: 4 (the bottom corner) and 1.
        {"a ship in the bottom corner", with(square(4), 0, 3, "408"), Id::OBJECT_TASKITEM_SHIP, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prices({{c.type, 1.5, 0}});
        // The level is played without the start helper because the lives have to be set between
        // loading the board and init.
        playLevel(c.rows, {{c.type, 1}});
        GameObjectPtr body;
        // The object list can hold empty entries, so each is tested before its type is read.
        for (const GameObjectPtr& object : GameFieldView::objects())
            if (object && object->objectType() == c.type)
                body = object;
        ASSERT_TRUE(body);
        body->setMaxLives(c.lives);
        Rig::init();
        EXPECT_EQ(body->rigMultiplier(), c.multiplier);
        EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 1.5 * c.lives * c.multiplier);
        Rig::restoreDefaults();
    }
}

// The starting pace is 200 / 25 = 8 matches a move, so four more moves would clear 32. That makes
// 32 left close and 33 not.
TEST_F(RigEstimateTest, TheCloseFlagJudgesTheWorkLeftAtTheStartingPace) {
    // 200 red cubes to find, none on the board, at 1 each: 200 at 25 moves.
    prices({{1, 1, 1}});
    start(square(4), {{1, 200}}, 25);
    ASSERT_EQ(Rig::getOriginalMatchesNeededCount(), 200);
    struct Case {
        int32_t needed;
        int32_t movesLeft;
        bool close;
    };
    // With 10 needed and one move left the flag stays false although 10 is below 32, since
    // closeness is judged once the moves are gone. That case also checks that the count measured
    // for the previous one goes back to 0.
    for (const Case& c : std::vector<Case>{{32, 0, true}, {33, 0, false}, {10, 1, false}, {0, 0, true}}) {
        SCOPED_TRACE(c.needed);
        setNeeded(0, c.needed);
        Context::gameModel().setMovesLeft(c.movesLeft);
        // As the statistics panel runs it: a check update once no move is left.
        Rig::RIG_SYSTEM_ENABLED = true;
        Rig::updateOnRigStats();
        EXPECT_EQ(Rig::getWinIn4MovesFlag(), c.close);
        EXPECT_EQ(Rig::getWinIn4MovesMatchesNeededCount(), c.movesLeft == 0 ? c.needed : 0);
        EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), c.needed);
    }
    // The starting estimate never moves.
    EXPECT_EQ(Rig::getOriginalMatchesNeededCount(), 200);
}

// The single red cube stands in a cell of 1. Raising that cell to 3 makes a normal update count 3,
// while a check update counts 1 again and leaves the 3 in place for play.
TEST_F(RigEstimateTest, ACheckUpdateMeasuresWithTheStartingMultipliersAndGivesTheRaisedOnesBack) {
    prices({{1, 1, 1}});
    start(with(square(4), 1, 1, "1"), {{1, 1}});
    // The reference reaches into the manager's live matrix, so the write below changes what the
    // next update reads.
    RigMatrixCellVO& cell = const_cast<RigMatrix&>(Rig::multiplierMatrix())[1][1];
    cell.multiplier = 3;
    Rig::updateRigSystem(false);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 3);
    Rig::updateRigSystem(true);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 1);
    EXPECT_EQ(multiplierAt(1, 1), 3);
}

// Without starting moves the share of moves left is given as 100. In the second case colour 2 has
// no price, so the starting work is 0 and the share of work left is given as 100.
TEST_F(RigEstimateTest, WithoutMovesOrWithoutWorkNothingIsDividedByZero) {
    struct Case {
        const char* name;
        int32_t moves;
        Goals goals;
        double movesLeftPercent;
    };
    for (const Case& c : std::vector<Case>{{"a level against the clock", 0, {{1, 5}}, 100},
                                           {"a level whose goals carry no value", 20, {{2, 5}}, 0}}) {
        SCOPED_TRACE(c.name);
        prices({{1, 1, 1}});
        start(square(4), c.goals, c.moves);
        Context::gameModel().setMovesLeft(0);
        Rig::updateRigSystem(true);
        EXPECT_EQ(Rig::getMovesLeftPercent(), c.movesLeftPercent);
        EXPECT_EQ(Rig::getCurrentMatchesNeededPercent(), 100);
        EXPECT_EQ(Rig::getRigLevel(), 0);
        EXPECT_FALSE(Rig::getWinIn4MovesFlag());
        EXPECT_FALSE(Rig::getIsPlayerAhead());
        Rig::restoreDefaults();
    }
}

// 10 of 20 moves are left, 50 percent, but 10 of 40 matches, 25 percent: less work than moves
// remains, so the player is ahead.
TEST_F(RigEstimateTest, ThePercentagesSetTheWorkLeftAgainstTheMovesLeft) {
    prices({{1, 1, 1}});
    start(square(4), {{1, 40}}, 20);
    setNeeded(0, 10);
    Context::gameModel().setMovesLeft(10);
    Rig::updateRigSystem(false);
    EXPECT_EQ(Rig::getMovesLeftPercent(), 50);
    EXPECT_EQ(Rig::getCurrentMatchesNeededPercent(), 25);
    EXPECT_TRUE(Rig::getIsPlayerAhead());
    EXPECT_EQ(Rig::getRigActiveStr(), "false");
}

}  // namespace
}  // namespace dromly::testing

// Falling and refill: the acceleration table and its cap, resting places
// next to holes and fixed objects, the entry of new objects one at a time and
// in a chain, impulses handed up a stack, the mirrored antigravity board, the
// stability flags, and the two spawn bags with their exclusions and mends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/utils/RandomSource.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/model/BoardConfig.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Holds one physics manager and steps it by hand, without the engine's frames. The stability
// flags, the pause counter and the board's objects are reached through static calls, so tests
// share them unless a new level or the teardown resets them.
class PhysicsManagerTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // A fixed seed makes the refills and the shuffled bags the same on each run.
        RandomSource::seed(28);
    }

    void TearDown() override {
        // One test raises this limit for a taller board; it is global, so the value from before
        // the test is put back.
        BoardConfig::MAX_LAYOUT_ROWS = _shownRows;
        RandomSource::setDraw(nullptr);
        // Some tests have disposed their last manager already, so dispose must bear a second call.
        // It comes before the base teardown, while the board still exists.
        if (physics)
            physics->dispose();
        physics.reset();
        Context::gameModel().setTasks({});
        GameObjectFactory::unregisterType(Id::OBJECT_TASKITEM_SNOWBALL);
        LevelFixture::TearDown();
    }

    // A level built from its rows (one string per row), with its physics
    // prepared as the level build prepares it.
    PhysicsManager& startPhysics(const std::vector<std::string>& rows, Value settings = Value::object()) {
        // The board is built first because the manager is made on it. The three preparations then
        // fill the drop bag, the column order and the cube rates that the first refill draws from.
        GameFieldView& board = startLevel(rows, std::move(settings));
        physics = std::make_unique<PhysicsManager>(&board);
        physics->initDropObjects();
        physics->initRandomColumns();
        physics->initRegularCubeRates();
        return *physics;
    }

    // Steps until the board has been stable on two steps (or the bound).
    int settle(int bound = 600) {
        // Two resting steps in a row are needed, since one can fall between two drops. The result
        // counts from 1, and -1 means that the bound ran out, so callers test for a value above 0.
        for (int step = 1; step <= bound; ++step) {
            physics->processGamePhysics();
            if (PhysicsManager::isBoardStable() && PhysicsManager::wasBoardStableBefore())
                return step;
        }
        return -1;
    }

    static std::vector<GameObjectPtr> listedObjects() {
        std::vector<GameObjectPtr> listed;
        // The board's list can have empty slots, which are skipped.
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object)
                listed.push_back(object);
        }
        return listed;
    }

    static void setGoal(int32_t target, int32_t amount) {
        auto task = TaskVO::makeShared<TaskVO>(
            Value{{"taskType", TaskVO::SPECIAL_TASK}, {"target", target}, {"amount", amount}});
        task->setAchieved(amount);
        Context::gameModel().setTasks({task});
    }

    std::unique_ptr<PhysicsManager> physics;

private:
    // Read when the fixture is constructed, before a test body can change the limit.
    int32_t _shownRows = BoardConfig::MAX_LAYOUT_ROWS;
};

std::vector<std::string> column(std::initializer_list<const char*> cells) {
    return {cells.begin(), cells.end()};
}

// --- Motion ----------------------------------------------------------------------------

TEST_F(PhysicsManagerTest, AFallFromRestFollowsTheAccelerationTable) {
    startPhysics(column({"1", "0", "0", "0", "0", "0", "0", "0"}));
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(cube);
    std::map<int, double> velocity;
    double previousY = cube->y();
    double largestStep = 0;
    // Thirty-one steps reach just past the end of the steady stretch, to the first step at which
    // the table slows the fall.
    for (int step = 1; step <= 31; ++step) {
        physics->processGamePhysics();
        velocity[step] = cube->velocityY();
        largestStep = std::max(largestStep, cube->y() - previousY);
        previousY = cube->y();
    }
    EXPECT_NEAR(velocity[1], 0.2, 1e-9);
    EXPECT_NEAR(velocity[5], 3.0, 1e-9);
    EXPECT_NEAR(velocity[20], 18.8, 1e-9);
    EXPECT_NEAR(velocity[30], 18.8, 1e-9);
    // The speed holds at 18.8 through step 30 and then begins to drop.
    EXPECT_NEAR(velocity[31], 18.6, 1e-9);
    // The sum of the 31 speeds. Row 7 lies at 7 x 80 = 560, so the cube is still on its way.
    EXPECT_NEAR(cube->y(), 417, 1e-9);
    EXPECT_LE(largestStep, PhysicsManager::MAX_VELOCITY);
    EXPECT_FALSE(cube->isStable()) << "still falling toward row 7";
}

// The table slows a fall from its thirtieth step on; on a board taller than
// the game shows a fall lasts long enough to reach the slow end, and there it
// keeps a floor speed to the bottom instead of stopping and turning back up.
TEST_F(PhysicsManagerTest, AFallLongerThanFifteenCellsKeepsAFloorSpeedAndEnds) {
    // Raised before the level is built, because building it is what reads the rows.
    BoardConfig::MAX_LAYOUT_ROWS = 20;
    std::vector<std::string> rows(20, "0");
    rows.front() = "1";
    startPhysics(rows);
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(cube);
    // Starts at the highest speed possible, so the first late step replaces it.
    double lowestLateVelocity = PhysicsManager::MAX_VELOCITY;
    double previousY = cube->y();
    bool rose = false;
    int steps = 0;
    // Stops on reaching the bottom row; the bound of 400 keeps a cube that hangs from looping for
    // ever.
    for (; steps < 400 && cube->getCellY() < 19; ++steps) {
        physics->processGamePhysics();
        rose = rose || cube->y() < previousY;
        previousY = cube->y();
        // The first steps are left out because a fall begins at 0.2, which would pass for the
        // lowest speed and hide the floor at the slow end.
        if (steps > 30)
            lowestLateVelocity = std::min(lowestLateVelocity, cube->velocityY());
    }
    EXPECT_FALSE(rose) << "the cube never turns back";
    EXPECT_EQ(cube->getCellY(), 19) << "after " << steps << " steps at " << cube->y();
    EXPECT_DOUBLE_EQ(lowestLateVelocity, PhysicsManager::MIN_FALL_VELOCITY);
    // Nineteen cells are refilled by objects that enter one after another, so this needs a larger
    // bound than usual.
    ASSERT_GT(settle(2000), 0) << "the refill comes to rest too";
    EXPECT_DOUBLE_EQ(cube->y(), 80.0 * 19);
}

TEST_F(PhysicsManagerTest, VelocityIsCappedAtNinetyPixelsAStep) {
    startPhysics(column({"1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    // The first step of a fall adds 0.2, which would make 90.1. The cap applies before the move,
    // so the cube goes exactly 90 pixels.
    cube->setVelocityY(89.9);
    physics->processGamePhysics();
    EXPECT_DOUBLE_EQ(cube->velocityY(), 90);
    EXPECT_DOUBLE_EQ(cube->y(), 90);
}

// Where the cube of a column first comes to rest, the others made by the refill.
struct RestCase {
    std::vector<std::string> rows;
    int32_t restRow;
};

TEST_F(PhysicsManagerTest, CubesPassHolesAndNeverRestInOne) {
    // A hole lets cubes through but holds none. In {"1", "9", "9", "0", "9"} the cube passes rows
    // 1 and 2 and rests in row 3, because the hole under it leads to no free cell.
    const std::vector<RestCase> cases = {
        {column({"1", "9", "0"}), 2},
        {column({"1", "0", "9"}), 1},
        {column({"1", "0", "9", "0"}), 3},
        {column({"1", "9", "9", "0", "9"}), 3},
    };
    for (const RestCase& c : cases) {
        startPhysics(c.rows);
        GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
        ASSERT_TRUE(cube);
        ASSERT_GT(settle(), 0);
        EXPECT_EQ(cube->getCellY(), c.restRow) << c.rows.size() << " rows";
        EXPECT_DOUBLE_EQ(cube->y(), 80.0 * c.restRow);
        for (int32_t row = 0; row < static_cast<int32_t>(c.rows.size()); ++row) {
            if (c.rows[static_cast<std::size_t>(row)] != "9")
                continue;
            // The hole is itself an object in that row and is left out, as are objects that are
            // not on the board.
            for (const GameObjectPtr& object : listedObjects())
                EXPECT_FALSE(object->isOnBoard() && object->objectType() != Id::OBJECT_BLOCK_HOLE &&
                             object->getCellY() == row)
                    << "an object rests in the hole of row " << row;
        }
        physics->dispose();
    }
}

// A cube that has closed up on the one below it to less than half a cell
// shares that one's nearest row; it still falls and comes to rest, rather
// than hang in the air where the board never settles.
TEST_F(PhysicsManagerTest, ACubeOverlappingTheOneBelowStillComesToRest) {
    startPhysics(column({"0", "1", "2", "0"}));
    GameObjectPtr upper = GameFieldView::getObjectFromCell(0, 1);
    GameObjectPtr lower = GameFieldView::getObjectFromCell(0, 2);
    ASSERT_TRUE(upper && lower);
    ASSERT_GT(settle(), 0);
    // With the lower cube at 240 the upper one stands at 204. That is 2.55 cells, so both count as
    // being in row 3.
    upper->setY(lower->y() - 36);
    upper->setIsStable(false);
    ASSERT_EQ(upper->getCellY(), lower->getCellY()) << "both nearest the same row";
    ASSERT_GT(settle(), 0) << "the board settles";
    EXPECT_EQ(lower->getCellY(), 3);
    EXPECT_EQ(upper->getCellY(), 2);
    EXPECT_DOUBLE_EQ(upper->y(), lower->y() - 80) << "at rest on the one below";
}

TEST_F(PhysicsManagerTest, AFixedObjectStopsTheFallAndTheRefillCount) {
    startPhysics(column({"0", "1", "2", "0", "0"}));
    GameObjectPtr fixed = GameFieldView::getObjectFromCell(0, 1);
    GameObjectPtr below = GameFieldView::getObjectFromCell(0, 2);
    // Fixed before the first step, because the cube below starts to fall at once and this one
    // would follow it.
    fixed->setIsFixed(true);
    ASSERT_GT(settle(), 0);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 1), fixed) << "a fixed object never moves";
    EXPECT_EQ(below->getCellY(), 4) << "the cube under it falls away";
    EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 0)) << "the cell above it is refilled";
    // New objects enter from the top and stop at the fixed one, so the two gaps under it stay
    // empty.
    EXPECT_FALSE(GameFieldView::getObjectFromCell(0, 2));
    EXPECT_FALSE(GameFieldView::getObjectFromCell(0, 3)) << "cells below a fixed object are never refilled";
    // Gaps that no new object can reach do not count as refill; otherwise the board would wait for
    // cubes that cannot come.
    EXPECT_FALSE(PhysicsManager::canRefill());
}

// An object on its way through a hole still needs a free cell beyond it: the
// refill counts it, so a column below holes gets exactly as many new objects
// as it has free cells.
TEST_F(PhysicsManagerTest, TheRefillCountsTheObjectsPassingThroughHoles) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<int32_t> filledRows;
    };
    // The rows are those filled at the end. In {"0", "9", "0"} there are two free cells, so two
    // objects enter: one passes the hole to row 2 and the other stays in row 0.
    for (const Case& c : std::vector<Case>{{column({"9", "0"}), {1}},
                                           {column({"9", "9", "0"}), {2}},
                                           {column({"0", "9", "0"}), {0, 2}},
                                           {column({"9", "0", "9", "0"}), {1, 3}}}) {
        startPhysics(c.rows);
        ASSERT_GT(settle(), 0) << c.rows.size() << " rows";
        std::vector<int32_t> rows;
        for (const GameObjectPtr& object : listedObjects())
            if (object->objectType() != Id::OBJECT_BLOCK_HOLE)
                rows.push_back(object->getCellY());
        std::sort(rows.begin(), rows.end());
        // An object still waiting above the board would be listed with row -1, so one too many
        // shows up here as well as one too few.
        EXPECT_EQ(rows, c.filledRows) << "one new object per free cell, none left over the board";
        physics->dispose();
    }
}

TEST_F(PhysicsManagerTest, AnEmptyColumnFillsOneObjectAtATimeTheLaterOnesInAChain) {
    startPhysics(column({"0", "0", "0"}));
    std::vector<GameObjectPtr> arrivals;
    std::vector<double> startVelocity;
    for (int step = 0; step < 200; ++step) {
        physics->processGamePhysics();
        for (const GameObjectPtr& object : listedObjects()) {
            // Objects are told apart by identity, so the checks below run once for each, at the
            // end of the step that made it.
            if (std::find(arrivals.begin(), arrivals.end(), object) != arrivals.end())
                continue;
            // A newcomer enters only when the object before it has left the
            // entry cell.
            for (const GameObjectPtr& earlier : arrivals)
                EXPECT_NE(earlier->getCellY(), -1) << "entry of object " << arrivals.size() + 1;
            // A newcomer has not moved yet in its first step, so it stands exactly at the entry
            // height.
            EXPECT_DOUBLE_EQ(object->y(), PhysicsManager::ENTRY_Y);
            EXPECT_EQ(object->getCellY(), -1);
            EXPECT_TRUE(object->refillMark());
            EXPECT_FALSE(object->isFirstTurn());
            arrivals.push_back(object);
            startVelocity.push_back(object->velocityY());
        }
    }
    ASSERT_EQ(arrivals.size(), 3u);
    // The first object starts from rest. Each one after it starts at 18, so it follows the falling
    // column closely instead of opening a gap.
    EXPECT_EQ(startVelocity, (std::vector<double>{0, 18, 18}));
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_TRUE(GameFieldView::getObjectFromCell(0, row)) << row;
    EXPECT_TRUE(PhysicsManager::isBoardStable());
    for (const GameObjectPtr& object : arrivals)
        EXPECT_FALSE(object->refillMark()) << "marks clear once their objects rest";
}

// The column order is drawn afresh only in steps that drop something: how
// long a board rests before the next tap never changes what falls in after it.
TEST_F(PhysicsManagerTest, ARestingBoardDrawsNothingAndAStepThatDropsDrawsTheColumnOrder) {
    int draws = 0;
    // The returned value hardly matters; what counts is how often it is asked for. The function
    // refers to the local counter and is removed before the test ends.
    RandomSource::setDraw([&draws] {
        ++draws;
        return 0.25;
    });
    startPhysics({"1 2 3", "2 3 1"});
    // Building the level and shuffling its bags draw as well, so the count is taken from here.
    const int built = draws;
    ASSERT_GT(settle(), 0);
    for (int step = 0; step < 300; ++step)
        physics->processGamePhysics();
    EXPECT_EQ(draws, built) << "no draw on a board at rest";

    startPhysics({"0 2 0", "2 3 1"});
    // The second build has drawn again; the difference below belongs to one physics step alone.
    const int before = draws;
    physics->processGamePhysics();
    // Three columns in a new order, then one cube for each of the two that drop.
    EXPECT_EQ(draws - before, 3 + 2);
    RandomSource::setDraw(nullptr);
}

TEST_F(PhysicsManagerTest, AnImpulsePassesUpAStackThatLands) {
    // Both cubes have three cells to fall, the lower from row 1 to 4 and the upper from row 0 to
    // 3, so the lower one lands first and the upper one lands on it.
    startPhysics(column({"1", "2", "0", "0", "0"}));
    GameObjectPtr upper = GameFieldView::getObjectFromCell(0, 0);
    GameObjectPtr lower = GameFieldView::getObjectFromCell(0, 1);
    int32_t floorImpulse = -1;
    bool upperBounced = false;
    for (int step = 0; step < 100 && !upperBounced; ++step) {
        physics->processGamePhysics();
        // Noted once, at the first bounce on the floor, with -1 meaning not yet. A later reading
        // could already have been changed by the hand-over.
        if (floorImpulse < 0 && lower->isBouncing())
            floorImpulse = lower->impulse();
        if (upper->isBouncing()) {
            upperBounced = true;
            EXPECT_EQ(upper->impulse(), floorImpulse) << "the stack's lower cube hands its impulse up";
            // The impulse moves on and is not copied: once the upper cube has it, the lower one
            // keeps nothing to pass up a second time.
            EXPECT_EQ(lower->prevImpulse(), 0);
        }
    }
    EXPECT_GT(floorImpulse, 0) << "the lower cube bounces on the floor by the steps it fell";
    EXPECT_TRUE(upperBounced);
    EXPECT_EQ(lower->getCellY(), 4);
    EXPECT_EQ(upper->getCellY(), 3);
}

TEST_F(PhysicsManagerTest, AnAntigravityBoardRisesAndRefillsFromBelow) {
    // Everything is mirrored here: the cube in row 0 is already at rest at its far end, and the
    // two free cells are filled from under the board.
    startPhysics(column({"1", "0", "0"}), Value{{"antigravity", true}});
    GameObjectPtr top = GameFieldView::getObjectFromCell(0, 0);
    std::vector<GameObjectPtr> arrivals;
    for (int step = 0; step < 300; ++step) {
        physics->processGamePhysics();
        for (const GameObjectPtr& object : listedObjects()) {
            if (object == top || std::find(arrivals.begin(), arrivals.end(), object) != arrivals.end())
                continue;
            for (const GameObjectPtr& earlier : arrivals) {
                EXPECT_LT(earlier->getCellY(), 3) << "both entry rows are free before the next enters";
            }
            // The three rows end at row 2, so rows 3 and 4 are the entry. A newcomer starts half a
            // cell past row 4, at 360.
            EXPECT_DOUBLE_EQ(object->y(), 80.0 * 4 + 40);
            arrivals.push_back(object);
        }
    }
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), top) << "row 0 is the far end";
    EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 1));
    EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 2));
    EXPECT_TRUE(PhysicsManager::isBoardStable());
}

TEST_F(PhysicsManagerTest, TheStabilityFlagsJudgeEveryObjectOnTheBoard) {
    startPhysics({"1 2", "3 4"});
    physics->processGamePhysics();
    EXPECT_TRUE(PhysicsManager::isBoardStable());
    // The earlier flag holds the judgement of the step before, so it needs a second step to become
    // true.
    EXPECT_FALSE(PhysicsManager::wasBoardStableBefore()) << "a new level starts unjudged";
    physics->processGamePhysics();
    EXPECT_TRUE(PhysicsManager::wasBoardStableBefore());

    // Blocking leaves the cube where it is. The board counts as unstable for play but still as
    // resting physically.
    GameFieldView::getObjectFromCell(1, 1)->setIsBlockedForInteraction(true);
    physics->processGamePhysics();
    EXPECT_FALSE(PhysicsManager::isBoardStable());
    EXPECT_TRUE(PhysicsManager::isBoardStablePhysically()) << "blocked, but resting";

    PhysicsManager::setForcePause(true);
    // The reason for the instability is gone, but while the pause is held no new judgement is
    // made.
    GameFieldView::getObjectFromCell(1, 1)->setIsBlockedForInteraction(false);
    physics->processGamePhysics();
    EXPECT_FALSE(PhysicsManager::isBoardStable()) << "a held pause keeps the last judgement";
    PhysicsManager::setForcePause(false);
    // One release too many must leave the count at 0. At -1, the next hold would only bring it
    // back to 0 and pause nothing.
    PhysicsManager::setForcePause(false);
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0) << "a release without a hold leaves the counter at rest";
    physics->processGamePhysics();
    EXPECT_TRUE(PhysicsManager::isBoardStable());
}

// A settled column is passed by until something in it changes; whatever is
// changed from outside the step, the next steps see it as they would on a
// board that never rested. The column beside it stays as it was.
TEST_F(PhysicsManagerTest, AChangeToASettledColumnIsSeenByTheNextSteps) {
    struct Cubes {
        GameObjectPtr top;
        GameObjectPtr middle;
        GameObjectPtr bottom;
    };
    struct Case {
        const char* change;
        std::function<void(Cubes&)> apply;
        // The rows of the top and middle cubes once the board settles again
        // (-1: gone).
        int32_t topRow;
        int32_t middleRow;
        // Whether the first step after the change finds the board resting.
        bool restsAtOnce;
    };
    // Taking the bottom cube away lets the top fall from row 0 to 1 and the middle from 1 to 2,
    // and a new cube fills row 0. A cube merely marked as moving already stands on its row, so the
    // very next step finds the board at rest again.
    const std::vector<Case> cases = {
        {"a cube lifted off its row", [](Cubes& cubes) { cubes.top->setY(cubes.top->y() - 30); }, 0, 1,
         false},
        {"a cube marked as moving", [](Cubes& cubes) { cubes.middle->setIsStable(false); }, 0, 1, true},
        {"the bottom cube taken away", [this](Cubes& cubes) { registry().disposeObject(cubes.bottom); }, 1, 2,
         false},
        {"a fixed cube over a gap loosed",
         [this](Cubes& cubes) {
             // Fixed before the middle cube goes, so the gap in row 1 stays open beneath it.
             // Loosening it is then the one change that the steps after it have to notice.
             cubes.top->setIsFixed(true);
             registry().disposeObject(cubes.middle);
             // A failed ASSERT here leaves just this lambda, not the test, so the checks after the
             // call would still run.
             ASSERT_GT(settle(), 0);
             EXPECT_EQ(cubes.top->getCellY(), 0) << "held while fixed";
             cubes.top->setIsFixed(false);
         },
         1, -1, false},
    };
    for (const Case& c : cases) {
        startPhysics({"1 4", "2 4", "3 4"});
        Cubes cubes{GameFieldView::getObjectFromCell(0, 0), GameFieldView::getObjectFromCell(0, 1),
                    GameFieldView::getObjectFromCell(0, 2)};
        const GameObjectPtr beside = GameFieldView::getObjectFromCell(1, 0);
        ASSERT_TRUE(cubes.top && cubes.middle && cubes.bottom && beside);
        ASSERT_GT(settle(), 0) << c.change;
        // Steps over the settled board change nothing.
        for (int step = 0; step < 5; ++step)
            physics->processGamePhysics();
        // A change is worth testing only on a column that has truly come to rest, at exactly 0 and
        // after several idle steps.
        ASSERT_DOUBLE_EQ(cubes.top->y(), 0) << c.change;
        c.apply(cubes);
        // One step alone, because the next check is about whether the change is noticed at once.
        physics->processGamePhysics();
        EXPECT_EQ(PhysicsManager::isBoardStablePhysically(), c.restsAtOnce) << c.change;
        ASSERT_GT(settle(), 0) << c.change;
        EXPECT_EQ(cubes.top->getCellY(), c.topRow) << c.change;
        // Compared in pixels as well as by row, since a cube that hangs a little off its place
        // would still count for the same row.
        EXPECT_DOUBLE_EQ(cubes.top->y(), GameConsts::BLOCK_SIZE * c.topRow) << c.change << ": on its row";
        EXPECT_TRUE(cubes.top->isStable()) << c.change;
        if (c.middleRow >= 0) {
            EXPECT_EQ(cubes.middle->getCellY(), c.middleRow) << c.change;
            EXPECT_TRUE(cubes.middle->isStable()) << c.change;
        }
        EXPECT_TRUE(GameFieldView::getObjectFromCell(0, 0)) << c.change << ": the column is full again";
        // The same object must stand there, not an equal cube that fell in after it.
        EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), beside) << c.change;
        EXPECT_DOUBLE_EQ(beside->y(), 0) << c.change;
        physics->dispose();
    }
}

TEST_F(PhysicsManagerTest, ResetImpulsesClearsEveryObjectOnTheBoard) {
    startPhysics({"1 2"});
    for (const GameObjectPtr& object : listedObjects())
        object->setImpulse(5);
    PhysicsManager::resetImpulses();
    for (const GameObjectPtr& object : listedObjects())
        EXPECT_EQ(object->impulse(), 0);
}

// --- Bags ---------------------------------------------------------------------------------

TEST_F(PhysicsManagerTest, EqualRatesDealExactlyEqualSharesOfTheLevelColours) {
    startPhysics({"1"}, Value{{"objectTypes", {1, 3, 4}}});
    for (int round = 0; round < 3; ++round) {
        std::map<int32_t, int> dealt;
        // Independent draws would come near equal shares, while the bag deals them exactly: 99
        // draws over three colours give 33 of each, in each round.
        for (int i = 0; i < 99; ++i)
            ++dealt[physics->getRandomRegularCubeWithRate()];
        EXPECT_EQ(dealt, (std::map<int32_t, int>{{1, 33}, {3, 33}, {4, 33}})) << "round " << round;
    }
}

TEST_F(PhysicsManagerTest, ThePercentagesMakeADropBagReshuffledAfterEachPass) {
    startPhysics({"1"}, Value{{"snowmanPercent", 10.7}, {"birdsInCagePercent", 5.6}});
    // The percentages lose their fractions and are not rounded: 10.7 gives 10 and 5.6 gives 5.
    // Random cubes fill the bag up to 100, here 85.
    const std::map<int32_t, int> expected = {
        {Id::OBJECT_TASKITEM_SNOWBALL, 10}, {Id::OBJECT_TASKITEM_CAGE, 5}, {Id::OBJECT_BLOCK_RANDOM, 85}};
    std::vector<int32_t> passes[2];
    for (auto& pass : passes) {
        // A copy, because the manager reshuffles its own bag during the pass and a reference would
        // show the new order.
        const std::vector<int32_t> bag = physics->dropObjects();
        std::map<int32_t, int> drawn;
        for (int i = 0; i < 100; ++i) {
            pass.push_back(physics->getNextDropObject());
            ++drawn[pass.back()];
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(pass, bag) << "the bag is walked in its order";
        // The reshuffle comes with the 100th draw itself and does not wait for the next one.
        EXPECT_NE(physics->dropObjects(), bag) << "and reshuffled after its 100th draw";
    }
    EXPECT_NE(passes[0], passes[1]);
}

TEST_F(PhysicsManagerTest, ALevelWithoutPercentagesDropsRandomCubesOnly) {
    startPhysics({"1"});
    EXPECT_EQ(physics->dropObjects(), std::vector<int32_t>(100, Id::OBJECT_BLOCK_RANDOM));
    startPhysics({"1"}, Value{{"snowmanPercent", 60}, {"dropPenguinPercent", 60}});
    const std::vector<int32_t>& bag = physics->dropObjects();
    // The shares are taken as they are, 60 + 60, and not scaled down to 100.
    EXPECT_EQ(bag.size(), 120u) << "shares above 100 leave no random cubes";
    EXPECT_EQ(std::count(bag.begin(), bag.end(), Id::OBJECT_BLOCK_RANDOM), 0);
}

TEST_F(PhysicsManagerTest, DropColumnOnlyObjectsEnterOnlyTheirColumns) {
    // The level counts its drop columns from 1, so 2 and 5 are the columns with index 1 and 4.
    startPhysics({"0 0 0 0 0"}, Value{{"blackMarkPercent", 100}, {"dropColumns", {2, 5}}});
    EXPECT_EQ(physics->dropColumnCount(), 2);
    for (int32_t c = 0; c < 5; ++c) {
        // Objects are made directly for each column, without a physics step, and disposed again so
        // that none stays behind. With a share of 100 each draw is a marked one, and outside the
        // two columns it must turn into a plain cube.
        GameObjectPtr object = physics->createRandomObject(c);
        ASSERT_TRUE(object);
        const bool jewel = object->markObjectType() == Id::OBJECT_MARK_CRAB;
        EXPECT_EQ(jewel, c == 1 || c == 4) << "column " << c;
        EXPECT_TRUE(jewel || GameConsts::isRegularCube(object->objectType())) << "column " << c;
        object->dispose();
    }
}

TEST_F(PhysicsManagerTest, ABabyPenguinDrawnWhenEveryKindIsEnoughBecomesARandomCubeAndANeededOneIsDealt) {
    startPhysics({"0"}, Value{{"dropPenguinPercent", 100}});
    GameObjectPtr object = physics->createRandomObject(0);
    ASSERT_TRUE(object);
    EXPECT_TRUE(GameConsts::isRegularCube(object->objectType())) << "no maxDropPenguinCount";
    EXPECT_FALSE(logged("of type 201"));
    object->dispose();

    // One kind still needed by its goal: that kind is drawn.
    startPhysics({"0"}, Value{{"dropPenguinPercent", 100}, {"maxDropPenguinCount", 2}});
    // The goal is set after the level is built, so the kind is chosen from the goals as they stand
    // at the draw.
    setGoal(Id::OBJECT_TOY_BABY_PENGUIN3, 4);
    // Three draws in a row, because a single one could hit the needed kind by chance.
    for (int i = 0; i < 3; ++i) {
        object = physics->createRandomObject(0);
        EXPECT_EQ(object->objectType(), Id::OBJECT_TOY_BABY_PENGUIN3);
        object->dispose();
    }
    EXPECT_FALSE(logged("of type 201"));
}

TEST_F(PhysicsManagerTest, ACompletedGoalExcludesItsBagTypeOnlyWhenTheLevelDropsIt) {
    startPhysics({"0"}, Value{{"birdsInCagePercent", 100}});
    // Neither call may touch the bag: this level drops cages, not snowballs.
    physics->addToExcludeDropObjects(Id::OBJECT_TOY_SNOWMAN);
    physics->addToExcludeDropObjects(Id::OBJECT_TASKITEM_SNOWBALL);
    EXPECT_EQ(physics->getNextDropObject(), Id::OBJECT_TASKITEM_CAGE) << "nothing excluded yet";
    // The goal names the bird while the bag holds its cage, so the exclusion has to translate one
    // into the other. The 150 draws run past one pass of 100, so the exclusion must also survive
    // the reshuffle.
    physics->addToExcludeDropObjects(Id::OBJECT_TOY_BIRD);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(physics->getNextDropObject(), Id::OBJECT_BLOCK_RANDOM);
}

struct RateCase {
    int32_t type;
    const char* field;
};

TEST_F(PhysicsManagerTest, EachDroppedKindIsGovernedByItsLevelPercentage) {
    // Several types can share one percentage, such as 406 and 407, so each pair is checked by
    // itself.
    const std::vector<RateCase> cases = {
        {406, "snowmanPercent"},          {407, "snowmanPercent"},          {205, "dropPenguinPercent"},
        {409, "birdsInCagePercent"},      {215, "birdsInCagePercent"},      {421, "toxicBarrel1xPercent"},
        {420, "toxicBarrel2xPercent"},    {503, "movesBombPercent"},        {219, "movesBombPercent"},
        {526, "randomColorBlockPercent"}, {218, "randomColorBlockPercent"}, {431, "lockedBlockPercent"},
        {217, "lockedBlockPercent"},      {446, "mysteryBlockPercent"},     {216, "mysteryBlockPercent"},
        {16, "blackMarkPercent"},
    };
    for (const RateCase& c : cases) {
        // Only this one field is set, so a type that is read from another field would give 0
        // instead of 7.
        startPhysics({"0"}, Value{{c.field, 7}});
        EXPECT_DOUBLE_EQ(PhysicsManager::getRateByObjectType(c.type), 7) << c.type;
        // A plain cube and a finished snowman have no percentage of their own and give 0 whatever
        // the level sets.
        EXPECT_DOUBLE_EQ(PhysicsManager::getRateByObjectType(Id::OBJECT_BLOCK_RED), 0);
        EXPECT_DOUBLE_EQ(PhysicsManager::getRateByObjectType(Id::OBJECT_TOY_SNOWMAN), 0);
    }
}

// --- Mends ----------------------------------------------------------------------------------

TEST_F(PhysicsManagerTest, AnEmptyCubeBagDealsTheFirstColourAndSaysSoOnce) {
    startPhysics({"0"}, Value{{"objectTypes", {3, 5}}});
    physics->setRegularCubeRates(
        Value::array({{{"rate", 0.5}, {"objectType", 3}}, {{"rate", -2}, {"objectType", 5}}}));
    // New rates take effect when the bag is filled again. Neither 0.5 nor -2 puts a cube into it,
    // so it ends up empty.
    physics->fillRegularCubesByRates();
    EXPECT_EQ(physics->getRandomRegularCubeWithRate(), Id::OBJECT_BLOCK_GREEN);
    // The second draw meets the same empty bag and must give the same colour without another log
    // line.
    EXPECT_EQ(physics->getRandomRegularCubeWithRate(), Id::OBJECT_BLOCK_GREEN);
    EXPECT_EQ(countLogged("cube bag has no cubes"), 1);

    startPhysics({"0"}, Value{{"objectTypes", Value::array()}});
    EXPECT_EQ(physics->getRandomRegularCubeWithRate(), Id::OBJECT_BLOCK_RED) << "red without colours";
    // The log runs on across both levels: one line from the first and one from this.
    EXPECT_EQ(countLogged("cube bag has no cubes"), 2) << "once per level";
}

TEST_F(PhysicsManagerTest, AKindWithoutItsClassIsDroppedAsACubeAndSaidOnce) {
    // Withdrawn before the level starts, so the refill already finds no class to make the snowball
    // from.
    GameObjectFactory::withdrawType(Id::OBJECT_TASKITEM_SNOWBALL);
    startPhysics({"0 0 0"}, Value{{"snowmanPercent", 100}});
    ASSERT_GT(settle(), 0);
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_TRUE(GameConsts::isRegularCube(GameFieldView::getObjectFromCell(c, 0)->objectType()));
    // With a share of 100 all three columns draw the missing type, yet it is logged a single time.
    EXPECT_EQ(countLogged("no object of type 406"), 1);
}

}  // namespace
}  // namespace dromly::testing

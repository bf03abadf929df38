/*
 * Sets bombs off by tap, by direct call or through the queue for a resting board, and checks when
 * the cells they reach are due, how blasts chain and overlap, and which gates stay shut meanwhile.
 * Tests lay out a board, settle it and start a blast, then either compare due times at once,
 * before a frame runs, or step the engine with runUntil and look at the objects. Some pass 1000 as
 * the tap time, which makes the expected ticks plain numbers; stepping to such a tick needs a
 * clock still short of it.
 */
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/runtime/GateHold.h"
#include "tests/src/single/board/managers/BombFixture.h"

namespace dromly::testing {
namespace {

using Cell = std::pair<int32_t, int32_t>;
using Due = std::map<Cell, int64_t>;

class BombManagerTest : public BombFixture {
protected:
    // What a bomb stage run told: how often it signalled, and whether
    // anything had exploded or had been scheduled to explode by then.
    struct StageRun {
        int signals = 0;
        bool explodedBeforeSignal = false;
    };

    // The listener holds a reference, so the run has to outlive every signal this manager still
    // sends. bombs() is looked up now, which is why the listener is added after play.
    void watchStage(StageRun& run) {
        bombs().signalComplete().add([&run] {
            ++run.signals;
            // Only isExploded is read, at the moment of the signal; a due time alone leaves the
            // flag as it is, and once set it stays set for later signals.
            for (const GameObjectPtr& object : GameFieldView::objects())
                run.explodedBeforeSignal = run.explodedBeforeSignal || (object && object->isExploded());
        });
    }

    // No frame runs between the tap and the check, so the move has to end within the tap itself. A
    // failed ASSERT leaves this helper only, and the test goes on.
    void tapAndFinish(int32_t column, int32_t row) {
        tap(column, row);
        ASSERT_FALSE(controller->isProcessObjects());
    }

    static Due shifted(const Due& offsets, int64_t start) {
        Due due;
        for (const auto& [cell, offset] : offsets)
            due[cell] = start + offset;
        return due;
    }
};

// --- Due times -----------------------------------------------------------------------------

struct PatternCase {
    const char* name;
    std::string code;
    Cell cell;
    // Milliseconds after the blast's start; every other cell has none.
    Due offsets;
};

TEST_F(BombManagerTest, EachBombGivesTheCellsItReachesTheirDueTimes) {
    // Distance sets the offset. Along a row or column the bomb and its neighbours go at 0 and
    // every further cell adds 40 ms: the bottom cell, 8 below the top, has 7 * 40 = 280. On the
    // diagonals the step is 56, so a corner 4 steps out has 3 * 56 = 168. An area bomb goes first
    // and the cells around it 40 ms later.
    const std::vector<PatternCase> cases = {
        {"a row bomb in the middle",
         "100",
         {4, 4},
         {{{3, 4}, 0},
          {{4, 4}, 0},
          {{5, 4}, 0},
          {{2, 4}, 40},
          {{6, 4}, 40},
          {{1, 4}, 80},
          {{7, 4}, 80},
          {{0, 4}, 120},
          {{8, 4}, 120}}},
        {"a column bomb in the top row",
         "101",
         {4, 0},
         {{{4, 0}, 0},
          {{4, 1}, 0},
          {{4, 2}, 40},
          {{4, 3}, 80},
          {{4, 4}, 120},
          {{4, 5}, 160},
          {{4, 6}, 200},
          {{4, 7}, 240},
          {{4, 8}, 280}}},
        {"an area bomb in a corner", "103", {0, 0}, {{{0, 0}, 0}, {{1, 0}, 40}, {{0, 1}, 40}, {{1, 1}, 40}}},
        {"a cross bomb in the middle",
         "102",
         {4, 4},
         {{{4, 4}, 0},
          {{3, 3}, 0},
          {{5, 3}, 0},
          {{3, 5}, 0},
          {{5, 5}, 0},
          {{2, 2}, 56},
          {{6, 2}, 56},
          {{2, 6}, 56},
          {{6, 6}, 56},
          {{1, 1}, 112},
          {{7, 1}, 112},
          {{1, 7}, 112},
          {{7, 7}, 112},
          {{0, 0}, 168},
          {{8, 0}, 168},
          {{0, 8}, 168},
          {{8, 8}, 168}}},
    };
    for (const PatternCase& test : cases) {
        SCOPED_TRACE(test.name);
        play({{test.cell, test.code}});
        settle();
        bombs().activateBombAndExplode(bombAt(test.cell.first, test.cell.second), 1000);
        // Comparing whole maps also catches a cell that is due without being listed. The edge of
        // the row bomb, for one, is expected at 1000 + 400 + 120 = 1520.
        EXPECT_EQ(dueTimes(), shifted(test.offsets, 1400)) << "tapped at 1000, set off 400 ms later";
    }
}

TEST_F(BombManagerTest, ABlastPlaysOutCellByCellOnTheEngineClock) {
    play({{{4, 4}, "100"}});
    settle();
    const int64_t start = GameController::tick();
    bombs().activateBombAndExplode(bombAt(4, 4));
    // Taken before the blast, because afterwards the cell may be empty or hold another object.
    const GameObjectPtr edge = at(0, 4);
    const GameObjectPtr neighbour = at(3, 4);
    runUntil(start + 380);
    EXPECT_FALSE(neighbour->isExploded()) << "the activation takes 400 ms";
    runUntil(start + 400);
    EXPECT_TRUE(neighbour->isExploded());
    EXPECT_FALSE(edge->isExploded());
    runUntil(start + 520);
    EXPECT_TRUE(edge->isExploded());
    EXPECT_EQ(heardOf("explode_bomb_blue").size(), 1u);
    EXPECT_EQ(effects->callsOf("playRowBombTraceAnimation").size(), 1u);
    EXPECT_EQ(effects->callsOf("playRowBombBullet").size(), 2u);
}

// --- The bomb stage ----------------------------------------------------------------------

struct StageCase {
    const char* name;
    std::vector<Cell> taps;
    bool moveDone;
    bool armedAfter;
};

TEST_F(BombManagerTest, TheStageSignalsOnceBeforeAnyBlastAndSaysWhetherAMoveWasSpent) {
    const Cell colorBomb{4, 4};
    const Cell greenCube{2, 0};
    const Cell obstacle{0, 0};
    const std::vector<StageCase> cases = {
        {"a lone bomb", {{6, 6}}, true, false},
        {"a lone colour bomb is armed", {colorBomb}, false, true},
        {"armed, then a green cube", {colorBomb, greenCube}, true, false},
        {"armed, then itself: disarmed", {colorBomb, colorBomb}, false, false},
        {"armed, then an object without a colour", {colorBomb, obstacle}, false, true},
    };
    for (const StageCase& test : cases) {
        SCOPED_TRACE(test.name);
        play({{colorBomb, "104"}, {{6, 6}, "100"}, {obstacle, "401"}});
        settle();
        StageRun run;
        watchStage(run);
        for (const Cell& cell : test.taps)
            tapAndFinish(cell.first, cell.second);
        EXPECT_EQ(run.signals, static_cast<int>(test.taps.size())) << "once per tap";
        EXPECT_FALSE(run.explodedBeforeSignal);
        EXPECT_EQ(Context::gameModel().isMoveDone(), test.moveDone);
        EXPECT_EQ(bombs().colorBombRef() != nullptr, test.armedAfter);
        // The activation sound goes with the armed state: firing or disarming has to end it as
        // well.
        EXPECT_EQ(played(BombColorBomb::ACTIVATE_SOUND), test.armedAfter);
    }
}

TEST_F(BombManagerTest, TheArmedColourBombClearsEveryObjectOfTheTappedColourWithinHalfASecond) {
    play({{{4, 4}, "104"}});
    settle();
    tapAndFinish(4, 4);
    const int64_t fired = GameController::tick();
    tapAndFinish(2, 0);
    EXPECT_EQ(dueAt(4, 4), fired) << "the colour bomb itself, on the next frame";
    int greens = 0;
    for (const auto& [cell, due] : dueTimes()) {
        // Column 4 is purple, so the colour bomb's own entry would fail the colour check below.
        if (cell == Cell{4, 4})
            continue;
        EXPECT_EQ(stripeColor(cell.first), GameConsts::OBJECT_COLOR_GREEN);
        EXPECT_GE(due, fired + 1200);
        EXPECT_LT(due, fired + 1700);
        ++greens;
    }
    EXPECT_EQ(greens, 18) << "both green columns";
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 1) << "falling waits while the colour goes";
    runUntil(fired + 1750);
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0) << "1.7 s after the colour bomb went";
    EXPECT_EQ(heardOf("explode_bomb_purple").size(), 1u);
    EXPECT_TRUE(effects->callsOf("playColorBombRay").size() >= 18u) << "a ray on every green object";
}

// --- Chains ------------------------------------------------------------------------------

TEST_F(BombManagerTest, ABlastSetsOffTheBombsItReachesWhenItArrivesAndEachOnlyOnce) {
    play({{{4, 4}, "100"}, {{7, 4}, "101"}, {{7, 8}, "101"}});
    settle();
    bombs().activateBombAndExplode(bombAt(4, 4), 1000);
    bombs().activateBombAndExplode(bombAt(7, 8), 1000);
    // A bomb reached by a blast starts at the moment it is reached, without the 400 ms of a tap.
    // For 7,4, three cells from the row bomb, that is 1000 + 400 + 2 * 40 = 1480. No frame has run
    // yet, so the chain is worked out within the calls.
    EXPECT_EQ(dueAt(7, 4), 1480) << "the row arrives three cells away";
    EXPECT_EQ(dueAt(7, 3), 1480) << "and the column starts from there";
    EXPECT_EQ(dueAt(7, 5), 1480);
    EXPECT_EQ(dueAt(7, 2), 1520);
    // The earlier time stands: the chained column bomb, two cells up, would come at 1520, the
    // lower one, two cells down, at 1440.
    EXPECT_EQ(dueAt(7, 6), 1440) << "the lower column bomb gets there first";
    runUntil(1700);
    EXPECT_EQ(heardOf("explode_bomb_red").size(), 2u)
        << "each column bomb once, though both blasts reach one";
    EXPECT_EQ(heardOf("explode_bomb_blue").size(), 1u);
}

TEST_F(BombManagerTest, AnObstacleReachedByTwoBlastsLosesALifeForEachAtTheEarlierTime) {
    play({{{4, 4}, "100"}, {{6, 1}, "101"}, {{6, 4}, "401"}});
    settle();
    at(6, 4)->setMaxLives(3);
    bombs().activateBombAndExplode(bombAt(4, 4), 1000);
    bombs().activateBombAndExplode(bombAt(6, 1), 1000);
    EXPECT_EQ(dueAt(6, 4), 1440) << "the row's time, the column's being 1480";
    runUntil(1420);
    EXPECT_EQ(at(6, 4)->getRestLives(), 3);
    runUntil(1440);
    // runUntil goes one frame past the tick. Had that reached 1480, the second life could have
    // been lost at the column's own time, and the check would not show that both hits were taken
    // together.
    ASSERT_LT(GameController::tick(), 1480) << "the frame at 1440 took both hits";
    EXPECT_EQ(at(6, 4)->getRestLives(), 1);
    EXPECT_FALSE(at(6, 4)->isBeforeExplode());
    runUntil(1600);
    EXPECT_EQ(at(6, 4)->getRestLives(), 1) << "no hit is counted twice";
}

TEST_F(BombManagerTest, ThePendingFlagStaysUpForTheFrameOfTheLastBlast) {
    play({{{4, 4}, "100"}});
    settle();
    bombs().activateBombAndExplode(bombAt(4, 4));
    int guard = 0;
    while (bombs().scheduledCount() > 0 && ++guard < 200) {
        frames(1);
        EXPECT_TRUE(BombManager::hasObjectsToExplodeVisual());
        EXPECT_FALSE(GameBoardManager::checkStableBoardCondition());
    }
    ASSERT_EQ(bombs().scheduledCount(), 0u);
    EXPECT_TRUE(BombManager::hasObjectsToExplodeVisual()) << "the frame of the last explosion";
    frames(1);
    EXPECT_FALSE(BombManager::hasObjectsToExplodeVisual());
    EXPECT_GE(bombs().scheduleSlots(), 9u) << "the slots stay for the next blast";
}

// --- The wait for a board at rest ---------------------------------------------------------

TEST_F(BombManagerTest, BombsWaitingForABoardAtRestGoOffTogetherTheLastQueuedFirst) {
    play({{{1, 4}, "100"}, {{6, 0}, "101"}, {{6, 4}, "103"}});
    settle();
    bombs().explodeBombOnStableBoard(at(1, 4));
    bombs().explodeBombOnStableBoard(at(6, 0));
    EXPECT_EQ(bombs().waitingCount(), 2u);
    // A frame works with the clock of the end of the frame before, so the tick read here is the
    // start that the single frame below gives to both bombs.
    const int64_t before = GameController::tick();
    frames(1);
    EXPECT_EQ(bombs().waitingCount(), 0u);
    EXPECT_EQ(dueAt(1, 4), before + 400);
    EXPECT_EQ(dueAt(6, 0), before + 400);
    // Four cells from the column bomb, 3 * 40 = 120; the row bomb is five away and would come at
    // 160.
    EXPECT_EQ(dueAt(6, 4), before + 400 + 120) << "the column, queued last, reached the area bomb first";
}

TEST_F(BombManagerTest, AWaitingBombThatLeftTheBoardIsNotSetOff) {
    play({{{1, 4}, "100"}});
    settle();
    GameObjectPtr bomb = at(1, 4);
    bombs().explodeBombOnStableBoard(bomb);
    // Taken off after queueing, so the state has to be looked at when the queue is emptied, not
    // when a bomb is added.
    bomb->setIsOnBoard(false);
    frames(2);
    EXPECT_EQ(bombs().waitingCount(), 0u);
    EXPECT_FALSE(bomb->isBeforeExplode());
    EXPECT_EQ(bombs().scheduledCount(), 0u);
}

// --- Entries whose objects are gone or blocked ---------------------------------------------

TEST_F(BombManagerTest, AnEntryOfABlockedObjectLapsesAndTheBoardSettlesAgain) {
    play({});
    settle();
    GameObjectPtr cube = at(3, 3);
    bombs().addObjectToExplodeVisual(cube, GameController::tick() + 100);
    // A second entry for the same cube: both have to lapse before its due time returns to 0.
    bombs().addObjectToExplodeVisual(cube, GameController::tick() + 200);
    cube->setIsBlockedForInteraction(true);
    seconds(0.3);
    EXPECT_FALSE(cube->isExploded());
    EXPECT_EQ(cube->explodeTick(), 0) << "no entry of it is left";
    cube->setIsBlockedForInteraction(false);
    settle();
}

TEST_F(BombManagerTest, AnEntryOfADisposedObjectKeepsTheScheduleBusyUntilItsTimeAndThenLapses) {
    play({});
    settle();
    GameObjectPtr cube = at(3, 3);
    const int64_t due = GameController::tick() + 300;
    bombs().addObjectToExplodeVisual(cube, due);
    registry().disposeObject(cube);
    // Disposing the cube does not withdraw its entry, which keeps the schedule busy until its time
    // has come.
    runUntil(due - 20);
    EXPECT_TRUE(BombManager::hasObjectsToExplodeVisual());
    runUntil(due + 20);
    EXPECT_EQ(bombs().scheduledCount(), 0u);
    EXPECT_FALSE(cube->isExploded());
    controller->dispose();
    EXPECT_TRUE(cube->isDisposed());
}

TEST_F(BombManagerTest, AnArmedColourBombReachedByABlastIsDisarmedAndClearsPurple) {
    play({{{6, 4}, "104"}, {{1, 4}, "100"}});
    settle();
    tapAndFinish(6, 4);
    ASSERT_NE(bombs().colorBombRef(), nullptr);
    bombs().activateBombAndExplode(bombAt(1, 4), 1000);
    EXPECT_EQ(bombs().colorBombRef(), nullptr) << "set off by the blast, no tap can fire it";
    EXPECT_FALSE(played(BombColorBomb::ACTIVATE_SOUND));
    EXPECT_EQ(dueAt(6, 4), 1560) << "reached four cells away";
    // Row 4 is left out because the row blast reaches 4,4 by itself, at 1400 + 2 * 40 = 1480.
    for (int32_t row : {0, 1, 2, 3, 5, 6, 7, 8}) {
        EXPECT_GE(dueAt(4, row), 1560 + 1200) << "the purple column, whatever the level's colours";
        EXPECT_LT(dueAt(4, row), 1560 + 1700);
    }
    // dueAt gives 0 for an object that has no due time and -1 for a cell without an object, so
    // this also shows that the cube is there.
    EXPECT_EQ(dueAt(3, 0), 0) << "no other colour";
}

TEST_F(BombManagerTest, AnEntryMovesToTheObjectThatTookItsPlace) {
    play({});
    settle();
    GameObjectPtr before = at(3, 3);
    GameObjectPtr after = at(3, 4);
    bombs().addObjectToExplodeVisual(before, GameController::tick() + 50);
    // The due time sits on the object, apart from the entry, so the replacement gets its own
    // before the swap.
    after->setExplodeTick(static_cast<double>(GameController::tick() + 50));
    bombs().swapObjectsInObjectsToExplodeVisual(before, after);
    seconds(0.1);
    EXPECT_TRUE(after->isExploded());
    EXPECT_FALSE(before->isExploded());
}

// --- Shared gates --------------------------------------------------------------------------

TEST_F(BombManagerTest, AReleaseThatOutlivesItsLevelLeavesTheNextLevelsGatesAlone) {
    play({});
    settle();
    GateHold::holdFor({.lockBoard = true, .forcePause = true, .dirtyCounter = true}, 1);
    EXPECT_EQ(GameController::lockBoardCount(), 1);
    play({});
    // Taken by the new level while the old hold of 1 s is still running; if the late release
    // counted, it would undo this lock and leave 0.
    GameController::setLockBoard(true);
    seconds(1.5);
    EXPECT_EQ(GameController::lockBoardCount(), 1) << "the new level's own lock";
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_TRUE(logged("a release outlived its level"));
}

TEST_F(BombManagerTest, AReleaseAfterTheBoardIsDisposedStillGivesBackItsGates) {
    play({});
    settle();
    GateHold::holdFor({.lockBoard = true, .dirtyCounter = true}, 1);
    // No new level follows here, so the release still belongs to the gates it closed and has to
    // open them.
    controller->dispose();
    seconds(1.5);
    EXPECT_EQ(GameController::lockBoardCount(), 0);
    EXPECT_EQ(DirtyManager::counter(), 0);
    DirtyManager::setCounter(0);
    GateHold::holdFor({.dirtyCounter = true}, 0.1);
    // Puts the counter to 0 beneath a running hold, so the release finds nothing to take back.
    DirtyManager::setCounter(0);
    seconds(0.2);
    EXPECT_EQ(DirtyManager::counter(), 0) << "never below 0";
    EXPECT_TRUE(logged("counter released while at 0"));
}

}  // namespace
}  // namespace dromly::testing

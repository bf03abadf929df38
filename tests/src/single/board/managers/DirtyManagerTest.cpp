// The removal pipeline: the row-based flight time, an empty run, flights to
// the goals bar counted at departure and at arrival with the dispose
// stagger, jewel cubes, blasted objects without a goal, shrinking objects
// whose goal is closed, suck-ins, penguin bombs in the freed tapped cell, and
// timers that lapse with the board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/utils/RandomSource.h"
#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/BlockRed.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Puts a recording object in the place of the board's effects, so that flights, debris and dust
// can be read back as calls with their arguments. The tests hand objects to the removal, let time
// pass with `seconds` and read the counters, which are static and so belong to no single board.
class DirtyManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed seed gives every test the same random draws on every run.
        RandomSource::seed(9);
        effects = std::make_shared<RecordingBoardEffects>();
        // The fixture keeps its own shared pointer to the recorder, since the tests read the calls
        // from it after the board has made them.
        Context::bindSlot(&GameBoardManager::setEffects, effects);
        for (const std::string& type : {ScoreEvent::CUBE, ScoreEvent::FISH, GameEvent::GAME_WIN,
                                        ScoreEvent::CREATE_BOMB_RED, ScoreEvent::JELLY})
            hear(type);
    }

    // The effects slot and the goals in the game model are static state that outlives the fixture.
    // Left as they are, they would reach the next test.
    void TearDown() override {
        GameBoardManager::setEffects(nullptr);
        Context::gameModel().setTasks({});
        EngineFixture::TearDown();
    }

    DirtyManager& removal() { return *GameController::getDirtyManager(); }

    // The result keeps the order of the given cells, which matters because the removal takes its
    // list from the back. An empty cell gives a null entry.
    static GameFieldView::Objects objectsAt(const Cells& cells) {
        GameFieldView::Objects objects;
        for (auto [column, row] : cells)
            objects.push_back(GameFieldView::getObjectFromCell(column, row));
        return objects;
    }

    std::size_t heardCount(const std::string& type) const { return heardOf(type).size(); }

    std::shared_ptr<RecordingBoardEffects> effects;
};

struct FlightTimeCase {
    int32_t row;
    double seconds;
};

TEST_F(DirtyManagerTest, AnObjectWithoutATimeOfItsOwnFliesByItsRow) {
    // The time starts at 0.7 s in row 0 and grows by a tenth of that with each row down: row 3
    // gives 0.7 + 3 * 0.07 = 0.91 s.
    for (const FlightTimeCase& c : std::vector<FlightTimeCase>{{0, 0.7}, {1, 0.77}, {3, 0.91}, {8, 1.26}}) {
        auto cube = made<BlockRed>();
        // A cell measures 80 pixels, so row 3 puts the cube at y = 240. The column stays the same,
        // because the time depends on the row.
        cube->setPosition(3 * 80, c.row * 80);
        EXPECT_NEAR(DirtyManager::calcTimeForDirtyCollectTween(*cube), c.seconds, 1e-9) << "row " << c.row;
    }
}

TEST_F(DirtyManagerTest, AnEmptyRunStillChecksTheGoalsAndSignalsOnce) {
    startLevel({"1 2"});
    // A goal of 0 is met from the start, so the win has to come from the run's own check, without
    // any object leaving.
    setGoals({{1, 0}});
    int signalled = 0;
    // The listener must be added before the run, because the signal comes within the call: no time
    // passes before the count is read.
    removal().signalComplete().add([&] { ++signalled; });
    removal().processDirtyObjects();
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(heardCount(GameEvent::GAME_WIN), 1) << "every goal is at 0";
    EXPECT_EQ(DirtyManager::counter(), 0);
}

// A goal keeps two numbers. `amount` drops when an object leaves for the goals bar, `achieved`
// when it arrives, and the counters hold the board until the objects are disposed of.
TEST_F(DirtyManagerTest, AGroupWithAnOpenGoalHoldsTheCounterUntilItsStaggeredDisposals) {
    startLevel({"1 1 1", "2 3 2"});
    setGoals({{1, 10}});
    removal().addDirtyObjects(objectsAt({{0, 0}, {1, 0}, {2, 0}}));
    removal().processDirtyObjects(DirtyManager::COLLECT_TWEEN_TIME, cell(0, 0));
    const auto& goal = *Context::gameModel().tasks().front();
    EXPECT_EQ(goal.amount(), 7) << "counted as they leave";
    EXPECT_EQ(goal.achieved(), 10);
    EXPECT_EQ(DirtyManager::counter(), 3);
    EXPECT_EQ(DirtyManager::counterPhase2(), 3);
    ASSERT_EQ(effects->callsOf("runCollectMatchTween").size(), 3u) << "row 0: 0.7 s each";
    // Arrivals at 0.7 s; the objects go 0.05, 0.10 and 0.15 s later, the
    // last one taken first.
    struct Moment {
        double at;
        int counter;
    };
    double now = 0;
    // Disposals are due at 0.75, 0.80 and 0.85 s, and the samples lie about 0.03 s to either side
    // of them. The moments count from the start while `seconds` moves the clock on by a step,
    // hence the difference: 0.78 - 0.73 = 0.05.
    for (const Moment& m : std::vector<Moment>{{0.73, 3}, {0.78, 2}, {0.83, 1}, {0.88, 0}}) {
        seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(DirtyManager::counter(), m.counter) << "at " << m.at << " s";
    }
    EXPECT_EQ(goal.achieved(), 7) << "counted again as they arrive";
    EXPECT_EQ(DirtyManager::counterPhase2(), 0);
    EXPECT_FALSE(GameFieldView::getObjectFromCell(0, 0));
}

TEST_F(DirtyManagerTest, AJewelCubeBreaksItsCrateFirstThenFliesAndSendsFish) {
    startLevel({"11 2"});
    setGoals({{Id::OBJECT_MARK_CRAB, 1}});
    GameObjectPtr jewel = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(jewel && jewel->markObjectType() == Id::OBJECT_MARK_CRAB);
    // Called directly on the object, without the dirty list or a run, so the states below are
    // those left by this single call.
    DirtyManager::utilizeObject(jewel);
    EXPECT_TRUE(jewel->isOnBoard()) << "its cell stays taken while the crate breaks";
    EXPECT_TRUE(jewel->isBlockedForInteraction());
    EXPECT_EQ(heardCount(ScoreEvent::FISH), 1);
    const auto flights = effects->callsOf("runCollectObstaclesTween");
    ASSERT_EQ(flights.size(), 1u);
    // (object, x, y, reference cell, callback, time, delay)
    EXPECT_NEAR(flights[0].arguments[5].get<double>(), 0.7, 1e-9) << "time";
    EXPECT_NEAR(flights[0].arguments[6].get<double>(), 0.45, 1e-9) << "delay";
    // The clock now stands at 0.47 s, just past the 0.45 s delay after which the jewel gives up
    // its cell. The next steps bring it to 1.17 s, between arrival and disposal, and to 1.22 s,
    // after both.
    seconds(0.47);
    EXPECT_FALSE(jewel->isOnBoard());
    EXPECT_FALSE(jewel->isBlockedForInteraction());
    seconds(0.7);
    EXPECT_EQ(DirtyManager::counter(), 1) << "arrived at 1.15 s, goes at 1.20 s";
    seconds(0.05);
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_EQ(Context::gameModel().tasks().front()->achieved(), 0);
}

// No time passes in this test: a blasted object that no goal waits for has no flight, so it must
// be disposed of before the run returns.
TEST_F(DirtyManagerTest, ABlastedObjectWithoutAGoalGoesInTheSamePassWithItsDebris) {
    startLevel({"1 2"});
    // The test's own pointer keeps the cube alive, so its disposed state can still be read once it
    // has left the board.
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    cube->setIsExploded(true);
    // Two big pieces and one small one make the three debris calls expected below, where the third
    // argument tells big from small.
    cube->asBlock()->setBigDebrisCount(2);
    cube->asBlock()->setSmallDebrisCount(1);
    removal().addDirtyObjects({cube});
    removal().processDirtyObjects();
    EXPECT_TRUE(cube->isDisposed());
    EXPECT_EQ(DirtyManager::counter(), 0);
    const auto debris = effects->callsOf("throwDebris");
    ASSERT_EQ(debris.size(), 3u);
    EXPECT_EQ(debris[0].arguments[2], true) << "big pieces first";
    EXPECT_EQ(debris[2].arguments[2], false);
    EXPECT_EQ(debris[0].arguments[1], (Value{{"x", 40}, {"y", 40}})) << "from the cell's centre";
    EXPECT_EQ(effects->callsOf("dustParticles").size(), 1u);
    EXPECT_EQ(heardCount(ScoreEvent::CUBE), 1);
}

// The list is taken from the back, so the cube at (2,0) flies and uses up the goal of 1. The cubes
// at (1,0) and (0,0) then find the goal closed and shrink where they are.
TEST_F(DirtyManagerTest, OnceItsGoalIsClosedAnObjectShrinksInPlace) {
    startLevel({"1 1 1"});
    setGoals({{1, 1}});
    removal().addDirtyObjects(objectsAt({{0, 0}, {1, 0}, {2, 0}}));
    removal().processDirtyObjects();
    EXPECT_EQ(effects->callsOf("runCollectMatchTween").size(), 1u) << "the last one taken closes the goal";
    EXPECT_EQ(effects->callsOf("dustParticles").size(), 2u) << "the other two shrink";
    // The shrinking lasts 0.7 / 4 = 0.175 s, so both shrunk cubes are gone at 0.2 s while the
    // third is still flying. At 0.8 s its flight of 0.7 s is over too.
    seconds(0.2);
    EXPECT_EQ(DirtyManager::counter(), 1) << "shrunk in a quarter of 0.7 s";
    seconds(0.6);
    EXPECT_EQ(DirtyManager::counter(), 0);
}

// Removal in two phases: the objects are first drawn to one point, with phase 1 counting them, and
// when the last one is there they become dirty again and fly off as a normal match.
TEST_F(DirtyManagerTest, SuckedInObjectsLeaveWhenTheLastSuckInEnds) {
    startLevel({"1 1 1"});
    setGoals({{1, 10}});
    GameFieldView::Objects group = objectsAt({{0, 0}, {1, 0}, {2, 0}});
    for (const GameObjectPtr& object : group) {
        object->setDirtyTween(DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        // The point (160, 0) is the corner of cell (2,0), so the whole group gathers at its last
        // member.
        object->setDirtyPointX(160);
        object->setDirtyPointY(0);
    }
    removal().addDirtyObjects(group);
    removal().processDirtyObjects();
    EXPECT_EQ(DirtyManager::counterPhase1(), 3);
    EXPECT_EQ(DirtyManager::counter(), 3);
    // While being sucked in, an object is no longer dirty but fixed and in action. The total
    // counter includes it all the same.
    for (const GameObjectPtr& object : group) {
        EXPECT_FALSE(object->isDirty());
        EXPECT_TRUE(object->isFixed());
        EXPECT_TRUE(object->inAction());
    }
    seconds(0.52);
    EXPECT_EQ(DirtyManager::counterPhase1(), 0);
    EXPECT_EQ(DirtyManager::counterPhase2(), 3);
    for (const GameObjectPtr& object : group) {
        EXPECT_TRUE(object->isDirty());
        EXPECT_EQ(object->dirtyTween(), DirtyManager::DIRTY_TWEEN_COLLECT_MATCHES);
    }
    const auto flights = effects->callsOf("runCollectMatchTween");
    ASSERT_EQ(flights.size(), 3u);
    // The second flight takes the short time instead of the row's 0.7 s.
    EXPECT_NEAR(flights[0].arguments[5].get<double>(), DirtyManager::SHORT_FLIGHT_TIME, 1e-9);
    // Nothing is logged because all three suck-ins had ended and phase 1 came down to 0 by itself.
    EXPECT_FALSE(logged("ERROR COUNTER PHASE1!"));
    seconds(1);
    EXPECT_EQ(DirtyManager::counter(), 0);
}

// Two suck-ins of different length make the deciding timer end while the other object is still
// counted. The removal logs this and takes both along instead of leaving one behind.
TEST_F(DirtyManagerTest, TheLastSuckInTakesTheOthersAlongWhenItEndsFirst) {
    startLevel({"1 1"});
    GameFieldView::Objects pair = objectsAt({{0, 0}, {1, 0}});
    // The suck-in list runs in reverse: the first pending entry's timer is
    // the last one started, and the longer one is still running when it ends.
    pair[0]->setDirtyTween(DirtyManager::DIRTY_TWEEN_SUCK_IN);
    pair[1]->setDirtyTween(DirtyManager::DIRTY_TWEEN_SUCK_IN_OUT);
    removal().addDirtyObjects(pair);
    removal().processDirtyObjects();
    seconds(0.52);
    EXPECT_TRUE(logged("ERROR COUNTER PHASE1!"));
    EXPECT_TRUE(pair[0]->isDirty());
    EXPECT_TRUE(pair[1]->isDirty());
    // The extra time lets the remaining timers run out. Both counters must rest at 0, not below
    // it, so an object taken along early may not be counted off twice.
    seconds(2);
    EXPECT_EQ(DirtyManager::counter(), 0);
    EXPECT_EQ(DirtyManager::counterPhase1(), 0);
}

TEST_F(DirtyManagerTest, AnObjectListedTwiceIsRemovedOnce) {
    startLevel({"1 2"});
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    // The second entry for the same cube and the null entry must both pass without effect, so a
    // single score event is heard.
    removal().addDirtyObjects({cube, cube, nullptr});
    removal().processDirtyObjects();
    EXPECT_EQ(heardCount(ScoreEvent::CUBE), 1);
    seconds(1);
    EXPECT_EQ(DirtyManager::counter(), 0);
}

TEST_F(DirtyManagerTest, JellyUnderAnObjectGoesThroughARunOfItsOwn) {
    startLevel({"j1 2"});
    registerSound(DirtyManager::SOUND_JELLY);
    DirtyManager::utilizeJellyOfObject(*GameFieldView::getObjectFromCell(0, 0));
    EXPECT_EQ(heardCount(ScoreEvent::JELLY), 1);
    // Passes when the jelly has already left the cell or is at least marked dirty. A jelly still
    // there and not dirty would mean that its run had not started.
    EXPECT_FALSE(GameFieldView::getJellyFromCell(0, 0) && !GameFieldView::getJellyFromCell(0, 0)->isDirty());
    seconds(1);
    EXPECT_FALSE(GameFieldView::getJellyFromCell(0, 0));
    EXPECT_EQ(DirtyManager::counter(), 0);
}

TEST_F(DirtyManagerTest, WithoutALevelAnObjectIsDisposedAtOnce) {
    // Without a controller there is no board to animate on, so the object is disposed of within
    // the call, with no time passing.
    controller.reset();
    auto cube = made<BlockRed>();
    DirtyManager::utilizeObject(cube);
    EXPECT_TRUE(cube->isDisposed());
}

TEST_F(DirtyManagerTest, TheRemovalsTimersLapseWithTheBoard) {
    startLevel({"1 1 1"});
    setGoals({{1, 10}});
    removal().addDirtyObjects(objectsAt({{0, 0}, {1, 0}, {2, 0}}));
    removal().processDirtyObjects();
    // The reset destroys the old board before the new one is constructed. Assignment alone would
    // build the new one first and destroy the old one afterwards, with static counters shared
    // between them.
    controller.reset();
    controller = std::make_unique<GameController>();
    EXPECT_EQ(DirtyManager::counter(), 0) << "a new board starts at rest";
    seconds(2);
    EXPECT_EQ(DirtyManager::counter(), 0) << "the old board's disposals never come";
    // Arrivals lapse along with disposals: the goal still counts all 10 as not yet achieved.
    EXPECT_EQ(Context::gameModel().tasks().front()->achieved(), 10);
}

// The whole move, as a tap makes it: the tapped cube is charged last, leaves
// its cell, and the full red counter's column bomb takes the cell.
TEST_F(DirtyManagerTest, TenRedsTappedOnLevelSevenMakeAColumnBombInTheTappedCell) {
    const int level = 7;
    // The two upper rows form one group of ten reds, and the bottom row holds none.
    platform::Value layout = {"1 1 1 1 1", "1 1 1 1 1", "2 3 2 3 2"};
    Context::levelsModel().loadLevels(Value::array(
        {Value::array({level, "tasks", {30, 60, 100}, {{"objectTypes", {1, 2, 3}}, {"moves", 5}}, layout})}));
    Context::userModel().setCurrentLevel(level);
    // The controller is built anew once the level is loaded and made current, with the old one
    // destroyed first.
    controller.reset();
    controller = std::make_unique<GameController>();
    controller->generateLevel(*Context::levelsModel().getLevel(level), std::make_shared<platform::Sprite>(),
                              std::make_shared<platform::Sprite>());
    // The bomb comes from the red character's counter, so without that character in play the rest
    // of the test would prove nothing.
    ASSERT_TRUE(characters().isCharacterByColorVisible(GameConsts::OBJECT_COLOR_RED));
    // The tapped cube is in the middle of the top row. The bomb is read from its cell with no time
    // passing, so it must be made within this call.
    controller->processObjects(cell(2, 0));
    GameObjectPtr bomb = GameFieldView::getObjectFromCell(2, 0);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->objectType(), Id::OBJECT_BOMB_COLUMN_BOMB);
    EXPECT_EQ(heardCount(ScoreEvent::CREATE_BOMB_RED), 1);
}

}  // namespace
}  // namespace dromly::testing

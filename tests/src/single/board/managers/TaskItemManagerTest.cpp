// The hand-off of a hit obstacle: what it creates, what it turns into and
// whether it leaves, each decided by its own answers, and nothing at all
// while it holds the hand-off back.
#include <gtest/gtest.h>

#include <algorithm>

#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/TaskItemManager.h"
#include "tests/src/single/board/TurnEndFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// An obstacle whose hand-off answers are the test's to set: by default an
// anchor, which makes its token (leaving through the removal) and becomes
// the plain red cube.
class TestHandOff : public AbstractTaskItem {
public:
    // The object takes the type of the cage, which lets the fixture put this class in the place of
    // that kind when a layout is built.
    TestHandOff() {
        _objectType = Id::OBJECT_TASKITEM_CAGE;
        _objectColor = GameConsts::OBJECT_COLOR_RED;
        declare({Capability::ITaskItem, Capability::ITaskItemObjectCreator,
                 Capability::ITaskItemObjectReincarnator, Capability::ITaskItemDisposableObject});
    }
    // Called on a finished obstacle, so one class serves the cases with and without lives.
    void withLives() { declare({Capability::ILivesObject}); }
    // A type of 0 stands for no object, so a test switches the creation off through createType
    // alone.
    bool wantCreateObject() const override { return createType != 0; }
    int32_t createObjectType() override { return createType; }
    bool disposeCreatedObject() const override { return createdLeaves; }
    // Fixed at true, which leaves a successor type of 0 as the way for a test to prevent the
    // change.
    bool wantReincarnate() const override { return true; }
    int32_t reincarnateObjectType() const override { return becomes; }
    bool wantBeDisposed() const override { return leaves; }
    bool addToDirtyOnDispose() const override { return leavesThroughRemoval; }

    int32_t createType = Id::OBJECT_TOY_ANCHOR_CUBE_COMMON;
    // True sends the created object to the removal; false leaves it on the board.
    bool createdLeaves = true;
    int32_t becomes = Id::OBJECT_BLOCK_RED;
    // Whether the obstacle itself goes after its hand-off. An obstacle that turns into something
    // is disposed even while this is false.
    bool leaves = false;
    // Asks for the removal queue when the obstacle leaves; without it, and without lives, the
    // obstacle is disposed directly.
    bool leavesThroughRemoval = false;
};

// A kind that never falls.
class TestFixedKind : public AbstractGameObject {
public:
    TestFixedKind() {
        _objectType = Id::OBJECT_TASKITEM_CONE;
        // Fixed objects are put exactly into a row, which the test of the falling obstacle relies
        // on.
        setIsFixed(true);
    }
};

// A test sets the answers of one TestHandOff, calls processTaskItem on it once and then looks at
// three places: the object returned, which is the created one, the cell, where a successor stands,
// and the removal queue.
class TaskItemManagerTest : public TurnEndFixture {
protected:
    void SetUp() override {
        TurnEndFixture::SetUp();
        // Must come before startLevel, so that the cage code in a layout is built as a
        // TestHandOff; at<TestHandOff> in obstacleOn depends on it.
        use<TestHandOff>(Id::OBJECT_TASKITEM_CAGE);
    }
    TaskItemManager& handOffs() { return *GameController::getTaskItemManager(); }
    // The rows must have the cage code in column 1 of the first row, because that cell is the one
    // returned.
    std::shared_ptr<TestHandOff> obstacleOn(const std::vector<std::string>& rows) {
        startLevel(rows);
        return at<TestHandOff>(1, 0);
    }
    // Queued for the removal, or already on its way out.
    static bool inRemoval(const GameObjectPtr& object) {
        const auto& pending = GameController::getDirtyManager()->pendingObjects();
        // The search compares pointers, so it finds this very object and not another of the same
        // type.
        return object->isDirty() || std::find(pending.begin(), pending.end(), object) != pending.end();
    }
    static constexpr const char* CAGE = "409";
};

TEST_F(TaskItemManagerTest, AnAnchorMakesItsTokenForTheRemovalAndBecomesTheCubeOfItsColour) {
    auto anchor = obstacleOn({std::string("2 ") + CAGE + " 3", "1 1 1"});
    // Set before the hand-off, so that the same 0.6 can be recognised on both the token and the
    // cube.
    anchor->setTimeForDirty(0.6);
    GameObjectPtr token = handOffs().processTaskItem(*anchor);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->objectType(), Id::OBJECT_TOY_ANCHOR_CUBE_COMMON);
    EXPECT_TRUE(inRemoval(token));
    EXPECT_EQ(token->x(), 80);
    EXPECT_DOUBLE_EQ(token->timeForDirty(), 0.6) << "the obstacle's removal time";
    // The anchor goes because it was replaced: leaves is false here.
    EXPECT_TRUE(anchor->isDisposed());
    GameObjectPtr cube = GameFieldView::getObjectFromCell(1, 0);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->objectType(), Id::OBJECT_BLOCK_RED);
    EXPECT_DOUBLE_EQ(cube->timeForDirty(), 0.6);
}

TEST_F(TaskItemManagerTest, ASuccessorTakesItsPredecessorsPlaceInTheBlastSchedule) {
    auto anchor = obstacleOn({std::string("2 ") + CAGE + " 3"});
    BombManager& bombs = *GameController::getBombManager();
    // Due 500 ticks from now, far enough ahead that the processing at the end of the test finds it
    // not yet due.
    bombs.addObjectToExplodeVisual(anchor, GameController::tick() + 500);
    ASSERT_EQ(bombs.scheduledCount(), 1u);
    handOffs().processTaskItem(*anchor);
    GameObjectPtr cube = GameFieldView::getObjectFromCell(1, 0);
    ASSERT_TRUE(cube);
    // The anchor has been handed off by now, but its record can still be read for the comparison.
    EXPECT_EQ(cube->explodeTick(), anchor->explodeTick()) << "due when the obstacle was";
    // Still one entry: the cube replaces the obstacle in the schedule and is not added beside it.
    EXPECT_EQ(bombs.scheduledCount(), 1u);
    GameController::pingEngine();
    bombs.processObjectsToExplodeVisual();
    EXPECT_FALSE(cube->isDisposed()) << "not before its time";
}

TEST_F(TaskItemManagerTest, AnObstacleThatHoldsItsHandOffBackChangesNothing) {
    auto anchor = obstacleOn({std::string("2 ") + CAGE + " 3"});
    // Creation and change are on by default, and with this leaving is on too, so all three steps
    // would run if they were not held back.
    anchor->leaves = true;
    anchor->setCanProcess(false);
    // Comparing the size before and after also catches a token that was queued without being
    // returned.
    const std::size_t pending = GameController::getDirtyManager()->pendingObjects().size();
    EXPECT_EQ(handOffs().processTaskItem(*anchor), nullptr);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), anchor);
    EXPECT_FALSE(anchor->isDisposed());
    EXPECT_FALSE(anchor->isDirty());
    EXPECT_EQ(GameController::getDirtyManager()->pendingObjects().size(), pending);
}

TEST_F(TaskItemManagerTest, ACreatedObjectThatStaysIsRegisteredAtTheObstaclesCell) {
    auto crate = obstacleOn({std::string("0 ") + CAGE + " 0"});
    crate->createType = Id::OBJECT_BLOCK_GREEN;
    crate->createdLeaves = false;
    // With no successor, and with leaves false, the obstacle is not told to go. The created object
    // is therefore checked through its own record and not by asking the cell.
    crate->becomes = 0;
    GameObjectPtr made = handOffs().processTaskItem(*crate);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isOnBoard());
    EXPECT_FALSE(inRemoval(made));
    EXPECT_EQ(made->hashX(), 1);
}

TEST_F(TaskItemManagerTest, TypesOfZeroCreateNothingAndTurnIntoNothing) {
    auto crate = obstacleOn({std::string("0 ") + CAGE + " 0"});
    crate->createType = 0;
    crate->becomes = 0;
    // wantCreateObject says no for type 0, while wantReincarnate still says yes, so the zero type
    // itself has to stop the change.
    EXPECT_EQ(handOffs().processTaskItem(*crate), nullptr);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), crate);
    EXPECT_FALSE(crate->isDisposed());
}

TEST_F(TaskItemManagerTest, AnObstacleThatLeavesGoesThroughTheRemovalWithLivesOrWhenItAsks) {
    struct Case {
        const char* kind;
        bool lives;
        bool asks;
        bool throughRemoval;
    };
    for (const Case& c : {Case{"with lives", true, false, true}, Case{"asking for it", false, true, true},
                          Case{"neither", false, false, false}}) {
        auto crate = obstacleOn({std::string("0 ") + CAGE + " 0"});
        // With both types at 0 the hand-off has just the leaving to do, so the result depends on
        // the way out alone.
        crate->createType = 0;
        crate->becomes = 0;
        crate->leaves = true;
        crate->leavesThroughRemoval = c.asks;
        if (c.lives)
            crate->withLives();
        handOffs().processTaskItem(*crate);
        EXPECT_EQ(inRemoval(crate), c.throughRemoval) << c.kind;
        // The two ways exclude each other at this point: an object in the removal is not disposed
        // yet, and one that bypasses it is disposed when the call returns.
        EXPECT_EQ(crate->isDisposed(), !c.throughRemoval) << c.kind;
    }
}

TEST_F(TaskItemManagerTest, TheObstaclesRemovalRecordIsHandedToWhatItCreates) {
    auto anchor = obstacleOn({std::string("2 ") + CAGE + " 3"});
    // Differs from the 1.1 in the record below, so the check on the token shows that a removal
    // record, where there is one, wins over the obstacle's own time.
    anchor->setTimeForDirty(0.6);
    AbstractGameObject::DirtyPassParams params;
    params.timeForDirty = 1.1;
    params.delayForDirty = 0.3;
    params.dirtyTween = AbstractGameObject::DIRTY_TWEEN_OBSTACLE;
    params.forceZeroDelayForDirtyIfNoGoal = true;
    params.blinkOnGoalsBar = false;
    anchor->setDirtyPassParams(params);
    GameObjectPtr token = handOffs().processTaskItem(*anchor);
    ASSERT_TRUE(token);
    EXPECT_DOUBLE_EQ(token->timeForDirty(), 1.1);
    EXPECT_DOUBLE_EQ(token->delayForDirty(), 0.3);
    EXPECT_EQ(token->dirtyTween(), AbstractGameObject::DIRTY_TWEEN_OBSTACLE);
    EXPECT_TRUE(token->forceZeroDelayForDirtyIfNoGoal());
    EXPECT_FALSE(token->blinkOnGoalsBar());
}

TEST_F(TaskItemManagerTest, AFixedObjectIsPutIntoItsRowWhileTheObstacleFalls) {
    // Replaces the cone kind before the level starts, so that the created object and the successor
    // are both fixed.
    use<TestFixedKind>(Id::OBJECT_TASKITEM_CONE);
    auto crate = obstacleOn({std::string("0 ") + CAGE + " 0", "0 0 0"});
    // The obstacle started in row 0 and has fallen 17 pixels past the top of row 1. The nearest
    // row edge to 97 is 80, so a fixed object belongs there and must not copy the 97.
    crate->setY(97);
    crate->createType = Id::OBJECT_TASKITEM_CONE;
    crate->createdLeaves = false;
    crate->becomes = Id::OBJECT_TASKITEM_CONE;
    GameObjectPtr made = handOffs().processTaskItem(*crate);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->y(), 80);
    // The successor is looked up in row 1, since that is the row the falling obstacle had reached.
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 1)->y(), 80) << "the successor too";
}

}  // namespace
}  // namespace dromly::testing

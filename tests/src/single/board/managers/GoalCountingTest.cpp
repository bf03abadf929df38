/*
 * Tests how level goals are counted down and when their completion is announced. A goal carries
 * two counts: the amount falls when an object departs for the goal, and the achieved count falls
 * when that object arrives. Once all amounts are 0 the goals are complete and GAME_WIN goes out,
 * while the achieved signal waits until the last flight has landed. The helpers of the fixture run
 * both halves in the order the counting needs, and further tests cover the point an object flies
 * to and the sums over the goals.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/managers/LayoutManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/BlockRed.h"
#include "single/events/GameEvent.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

// The goals counted as the removal counts them: a goal point asked for each
// object it takes, the departure counted for those that fly, the goals
// checked at the end of the pass, each arrival counted as it comes.
class GoalCountingTest : public EngineFixture {
protected:
    // Listening starts before a test plays its level, so heardOf() can count these two events from
    // the start.
    void SetUp() override {
        EngineFixture::SetUp();
        hear(GameEvent::GAME_WIN);
        hear(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL);
    }

    GoalManager& goals() { return *GameController::getGoalManager(); }

    // The objects taken last first, as the removal takes its pending list;
    // those that got a goal point fly.
    std::vector<GameObjectPtr> departures(const std::vector<GameObjectPtr>& group) {
        // The goal point is asked for before the departure is counted, because that count may
        // close the goal for the next object. Objects without a point are not counted at all. The
        // check for completion comes once, after the whole group.
        std::vector<GameObjectPtr> flying;
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            if (goals().getGoalPosition(**it)) {
                GoalManager::processGameObject(**it, false);
                flying.push_back(*it);
            }
        }
        goals().checkGoalsComplete();
        return flying;
    }
    // Takes one off the achieved count and then checks at once, so the signal comes with the very
    // arrival that brings the last count to 0.
    void arrival(const GameObjectPtr& object) {
        GoalManager::processGameObject(*object, true);
        goals().checkGoalsAchieved();
    }

    // The index follows the order in which the goals were given to playLevel().
    static const TaskVO& goal(std::size_t index) { return *Context::gameModel().tasks()[index]; }
};

// Twelve red cubes meet a goal of ten. As the group is taken from its end, the last ten get a goal
// point and close the goal, and the first two, the tapped cube among them, find it closed.
TEST_F(GoalCountingTest, TenRedOfAGroupOfTwelveFlyTheLastTwoTakenShrinkAndTheLevelIsWonAtTheTenthArrival) {
    playLevel({"1 1 1 1 1 1", "1 1 1 1 1 1"}, {{GameConsts::OBJECT_COLOR_RED, 10}});
    settle();
    const GameObjectPtr tapped = GameFieldView::getObjectFromCell(0, 0);
    std::vector<GameObjectPtr> group = registry().getMatchObjectsByColor(cell(0, 0), 1);
    ASSERT_EQ(group.size(), 12u);
    int achievedSignals = 0;
    goals().signalGoalsAchieved().add([&] { ++achievedSignals; });

    const std::vector<GameObjectPtr> flying = departures(group);

    EXPECT_EQ(goal(0).amount(), 0);
    ASSERT_EQ(flying.size(), 10u);
    EXPECT_EQ(std::vector<GameObjectPtr>(flying.begin(), flying.end()),
              std::vector<GameObjectPtr>(group.rbegin(), group.rbegin() + 10));
    EXPECT_EQ(std::find(flying.begin(), flying.end(), tapped), flying.end()) << "the tapped cube shrinks";
    // The win event is already out here, before a single arrival: it depends on the amounts, not
    // on the achieved counts.
    EXPECT_EQ(heardOf(GameEvent::GAME_WIN).size(), 1u);
    EXPECT_TRUE(Context::gameModel().goalsComplete()) << "the engine heard it";
    EXPECT_EQ(heardOf(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL).size(), 1u);
    // Checking again with the goals still complete must not send the event a second time.
    goals().checkGoalsComplete();
    EXPECT_EQ(heardOf(GameEvent::GAME_WIN).size(), 1u) << "once";

    // Nine arrivals bring the achieved count from 10 to 1, which is not yet enough for the signal;
    // the tenth sends it.
    for (std::size_t i = 0; i < 9; ++i)
        arrival(flying[i]);
    EXPECT_EQ(goal(0).achieved(), 1);
    EXPECT_EQ(achievedSignals, 0);
    EXPECT_FALSE(Context::gameModel().goalsAchieved());
    arrival(flying[9]);
    EXPECT_EQ(goal(0).achieved(), 0);
    EXPECT_EQ(achievedSignals, 1);
    EXPECT_TRUE(Context::gameModel().goalsAchieved());
    // A surplus arrival neither takes the count below 0 nor repeats the signal.
    arrival(flying[9]);
    EXPECT_EQ(goal(0).achieved(), 0) << "a count at 0 stays there";
    EXPECT_EQ(achievedSignals, 1);
}

TEST_F(GoalCountingTest, AJewelCubeCountsForTheJewelAndItsColourAndForNothingOnceTheJewelGoalIsClosed) {
    // A jewel cube of type 11 is red and carries the jewel, so one departure lowers both goals:
    // red from 5 to 4 and the jewel from 1 to 0. For the second cube the jewel decides alone, and
    // since its goal is closed, the cube gets no point although four red are still wanted.
    playLevel({"11 11", "2 3"}, {{GameConsts::OBJECT_COLOR_RED, 5}, {GameObjectId::OBJECT_MARK_CRAB, 1}});
    const GameObjectPtr first = GameFieldView::getObjectFromCell(0, 0);
    const GameObjectPtr second = GameFieldView::getObjectFromCell(1, 0);
    ASSERT_EQ(first->markObjectType(), GameObjectId::OBJECT_MARK_CRAB);

    EXPECT_TRUE(goals().getGoalPosition(*first));
    GoalManager::processGameObject(*first, false);
    EXPECT_EQ(goal(0).amount(), 4) << "its colour";
    EXPECT_EQ(goal(1).amount(), 0) << "the jewel";

    EXPECT_FALSE(goals().getGoalPosition(*second)) << "the red goal is open, but the jewel's is closed";
    EXPECT_EQ(GoalManager::getRealObjectType(second.get()), GameObjectId::OBJECT_MARK_CRAB);
}

TEST_F(GoalCountingTest, TheGoalPointIsTheIconOfTheFirstOpenGoalForTheType) {
    auto bar = goalsBarAt(300, -120);
    // Type 1 has two goals, the first of them at 0. The search has to pass over that closed one
    // and go on to the third goal. Type 5 has no goal, so it gets no point.
    playLevel({"1 2", "3 4"}, {{2, 3}, {1, 0}, {1, 4}});
    EXPECT_EQ(goals().getGoalPositionForObject(1), platform::Point(300, -120));
    EXPECT_FALSE(goals().getGoalPositionForObject(5));
}

// Without a game screen each icon stands where the screen's bar would draw
// it: the bar (cells 82 wide, 4 apart, the icon 13 in and 6 down) centred on
// the 768 x 1024 design stage, 20 down, over the board centred on the same
// stage.
TEST_F(GoalCountingTest, WithoutAScreenTheIconsStandWhereTheBarWouldDrawThem) {
    // The layout data is shared by all tests, so it is kept here and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test when they fail, so the last line
    // is still reached.
    const platform::Value layout = LayoutManager::LAYOUT_DATA;
    LayoutManager::LAYOUT_DATA = platform::Value::parse(R"({
        "LayoutSize": [768, 1024],
        "GameScreen": {"longBar": {"x": 0, "y": 0}, "goalsBar": {"x": 0, "y": 20}},
        "GoalsBar": {"goalsGroup": {"x": 0, "y": 0}, "cell": {"width": 82, "gap": 4},
                     "goalObject": {"x": 13, "y": 6, "width": 56, "height": 56}}})");
    // With no bar set, the point has to be worked out from the layout data.
    GoalManager::setGoalsBar(nullptr);
    playLevel({"1 2", "3 4"}, {{2, 3}, {1, 0}, {1, 4}});
    // The bar is 3 x 86 - 4 = 254 wide from x 257; the board 160 wide from
    // x 304 and 160 high from y 432.
    EXPECT_EQ(goals().getGoalPositionForObject(2), platform::Point(257 + 13 - 304, 26 - 432));
    // Two cells of 86 move the icon from x -34 to 138. The closed second goal still takes up its
    // cell in the bar.
    EXPECT_EQ(goals().getGoalPositionForObject(1), platform::Point(257 + 2 * 86 + 13 - 304, 26 - 432))
        << "the open goal of the type is the third";
    LayoutManager::LAYOUT_DATA = layout;
}

TEST_F(GoalCountingTest, AnArrivalBlinksOnlyTheGoalsItCountsForThatStillWaitForArrivals) {
    auto bar = goalsBarAt(0, -200);
    playLevel({"1 2", "3 4"}, {{1, 2}, {2, 2}, {1, 0}});
    // The third goal also counts type 1 but has nothing left to arrive, and the second is for
    // another type, so index 0 alone blinks.
    Context::gameModel().tasks()[2]->setAchieved(0);
    goals().blinkGoalForObject(*GameFieldView::getObjectFromCell(0, 0));
    EXPECT_EQ(bar->blinks, (std::vector<std::size_t>{0}));
    goals().updateGoalsBarText();
    EXPECT_EQ(bar->textUpdates, 1);
}

TEST_F(GoalCountingTest, AmountsOfTypesAndTheGoalsLeft) {
    // Type 1 appears in two goals: a question about the type answers with the first, 3, while the
    // goals left add up all of them, 3 + 2 + 9 = 14.
    playLevel({"1 2", "3 4"}, {{1, 3}, {410, 2}, {1, 9}});
    EXPECT_EQ(GoalManager::getObjectAmount(1), 3) << "the first goal of the type";
    EXPECT_EQ(GoalManager::getObjectAmount(5), 0) << "no goal for it";
    EXPECT_EQ(GoalManager::getObjectAchieved(410), 2);
    EXPECT_EQ(GoalManager::getGoalsLeftCount(), 14);
    EXPECT_EQ(GoalManager::getRealObjectType(nullptr), 0);
    EXPECT_TRUE(GoalManager::isActiveTask(*GameFieldView::getObjectFromCell(0, 0)));
    EXPECT_FALSE(GoalManager::isActiveTask(*GameFieldView::getObjectFromCell(1, 1)));
}

// An empty list of goals would pass a plain test that every goal is at 0, so it has to be ruled
// out separately; otherwise a level without goals would be won at the first check. Both signals
// raise the same counter, which must stay at 0.
TEST_F(GoalCountingTest, WithoutGoalsNothingIsEverCompleteOrAchieved) {
    playLevel({"1 1", "3 4"});
    int signals = 0;
    goals().signalGoalsComplete().add([&] { ++signals; });
    goals().signalGoalsAchieved().add([&] { ++signals; });
    goals().checkGoalsComplete();
    goals().checkGoalsAchieved();
    EXPECT_EQ(signals, 0);
    EXPECT_TRUE(heardOf(GameEvent::GAME_WIN).empty());
    EXPECT_FALSE(goals().getGoalPosition(*GameFieldView::getObjectFromCell(0, 0)));
}

}  // namespace
}  // namespace dromly::testing

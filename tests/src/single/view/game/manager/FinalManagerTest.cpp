// The two level endings the end of a move already leads to: achieved goals
// start the final iteration half a second later on a stable board, and the
// engine then ends the level; spending the last move with goals open pauses
// the level and opens the out-of-moves alert half a second later, unless the
// goals were met meanwhile.
#include <gtest/gtest.h>

#include "single/events/OpenAlertEvent.h"
#include "single/view/game/manager/FinalManager.h"
#include "tests/src/single/view/game/EngineFixture.h"

namespace dromly::testing {
namespace {

class FinalManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hear(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    }
};

TEST_F(FinalManagerTest, AchievedGoalsStartTheFinalIterationAndTheEngineEndsTheLevel) {
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 2}}, 5);
    settle();
    tap(0, 0);
    EXPECT_TRUE(Context::gameModel().goalsComplete());
    // The second red leaves 0.09 s after the first and goes 0.1 s after
    // its arrival: the goals are achieved at about 0.89 s.
    seconds(0.95);
    EXPECT_TRUE(Context::gameModel().goalsAchieved()) << "both reds arrived";
    seconds(0.35);
    EXPECT_FALSE(FinalManager::isFinalIteration()) << "half a second first";
    seconds(0.5);
    EXPECT_TRUE(FinalManager::isFinalIteration());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    seconds(1);
    EXPECT_TRUE(logged("Final iteration is done."));
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
}

TEST_F(FinalManagerTest, TheLastMoveWithGoalsOpenOpensTheOutOfMovesAlertOnce) {
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 10}}, 1);
    settle();
    tap(0, 0);
    EXPECT_EQ(Context::gameModel().movesLeft(), 0);
    EXPECT_TRUE(Context::gameModel().isOutOfMoves());
    EXPECT_FALSE(controller->canProcessObjects(cell(1, 1))) << "no tap is taken any more";
    seconds(0.45);
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
    seconds(2);
    EXPECT_EQ(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).size(), 1u) << "on a stable board";
}

TEST_F(FinalManagerTest, GoalsMetByTheLastMoveOpenNoAlert) {
    playLevel({"1 1 2", "2 3 3"}, {{GameConsts::OBJECT_COLOR_RED, 2}}, 1);
    settle();
    tap(0, 0);
    seconds(3);
    EXPECT_TRUE(heardOf(OpenAlertEvent::OUT_OF_MOVES_ALERT).empty());
    EXPECT_FALSE(Context::gameModel().isOutOfMoves());
    EXPECT_TRUE(FinalManager::isFinalIteration());
}

}  // namespace
}  // namespace dromly::testing

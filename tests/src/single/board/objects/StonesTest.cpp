// The stones, which lose one layer with every hit and send a copy of it
// away; only the copy of the last layer counts for the stone goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "single/board/objects/TaskItemStone5x.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Hits stones with matched groups and reads their codes, layers, goals and score word. The code in
// the cell goes up by one with each layer lost, from 410 with five layers to 414 with one, so the
// layers left are 415 minus the code. A lost layer counts for the goal of the code it had before
// the hit. Layers are gone right after the tap, while goals are read once finishMove has let the
// copies arrive.
class StonesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerSound(TaskItemStone5x::HIT_SOUND);
        hear(ScoreEvent::STONE);
    }
    // Null when the cell no longer holds a stone.
    static std::shared_ptr<TaskItemStone5x> stoneAt(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<TaskItemStone5x>(GameFieldView::getObjectFromCell(column, row));
    }
};

TEST_F(StonesTest, EveryCodeStartsWithItsLayersAndOnlyTheLastLayerHasAScoreWord) {
    struct Case {
        int32_t code;
        int32_t layers;
        std::string word;
    };
    for (const Case& c :
         std::vector<Case>{{410, 5, ""}, {411, 4, ""}, {412, 3, ""}, {413, 2, ""}, {414, 1, "stone"}}) {
        GameObjectPtr stone = GameObjectFactory::createObject({c.code, nullptr});
        ASSERT_TRUE(stone && stone->asTaskItem()) << c.code;
        EXPECT_EQ(stone->objectType(), c.code);
        EXPECT_EQ(stone->getRestLives(), c.layers) << c.code;
        EXPECT_EQ(stone->scoreEventName(), c.word) << c.code;
        EXPECT_TRUE(stone->isFixed()) << c.code;
        EXPECT_TRUE(stone->is(Capability::ILivesObject)) << c.code;
    }
}

TEST_F(StonesTest, ThreeMembersTouchingAStoneKnockThreeLayersOffAndSendThreeCopies) {
    // Every copy flies to an open goal of its type.
    playLevel({"2 1 2 2", "1 410 1 2", "1 1 1 2", "2 2 2 1"}, {{410, 1}, {411, 1}, {412, 1}, {413, 1}}, 10);
    settle();
    // The tapped group has five cubes, and those left, right and below touch the stone. The red
    // cube above it is cut off from the group and does not count. Three hits lead from 410 over
    // 411 and 412 to 413, so the first three goals are met and the one for 413 stays open.
    tap(0, 2);
    EXPECT_EQ(stoneAt(1, 1)->objectType(), 413);
    EXPECT_EQ(stoneAt(1, 1)->getRestLives(), 2);
    EXPECT_TRUE(played(TaskItemStone5x::HIT_SOUND));
    finishMove();
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(stoneAt(1, 1)->objectType(), 413) << "a stone never falls";
    EXPECT_TRUE(heardOf(ScoreEvent::STONE).empty()) << "the upper layers score nothing";
}

TEST_F(StonesTest, TheLastLayerCountsForTheStoneGoalAndScores) {
    playLevel({"1 1 2", "414 2 1", "2 1 2"}, {{414, 1}, {1, 50}}, 10);
    settle();
    tap(0, 0);
    finishMove();
    // The red goal falls by the two tapped cubes, from 50 to 48, and the stone's own goal is met.
    EXPECT_EQ(goalsLeft(), (std::vector<int32_t>{0, 48}));
    // 415 is the number after 414: a last layer that merely stepped on as the upper ones do would
    // show it here.
    EXPECT_NE(GameFieldView::getObjectFromCell(0, 1)->objectType(), 415) << "the broken stone is gone";
    EXPECT_EQ(heardOf(ScoreEvent::STONE).size(), 1u);
}

TEST_F(StonesTest, WithNoStoneGoalOpenTheLastLayerWaitsHalfASecondBeforeItGoes) {
    playLevel({"1 1 2", "414 2 1", "2 1 2"}, {{1, 50}}, 10);
    settle();
    auto stone = stoneAt(0, 1);
    tap(0, 0);
    // The checks stand on both sides of the half second, at 0.45 and at 0.55. Until then the stone
    // keeps its cell and the board must not count as stable.
    seconds(0.45);
    EXPECT_TRUE(stone->isOnBoard() && !stone->isDirty()) << "the last layer lingers";
    EXPECT_FALSE(GameController::isBoardStable()) << "and the board waits for it";
    seconds(0.1);
    EXPECT_TRUE(stone->isDirty() || stone->isDisposed());
    finishMove();
    // The word is heard once even though no goal takes the stone.
    EXPECT_EQ(heardOf(ScoreEvent::STONE).size(), 1u);
}

}  // namespace
}  // namespace dromly::testing

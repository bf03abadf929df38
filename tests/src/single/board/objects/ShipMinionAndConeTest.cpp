// The traffic cone on a running board: it breaks at its first hit of any
// kind and leaves for the cone goal by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "single/board/objects/TaskItemCone.h"
#include "tests/src/single/board/objects/ObstacleFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

class ShipMinionAndConeTest : public ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        registerSound(TaskItemCone::BREAK_SOUND);
        hear(ScoreEvent::CONE);
    }
    template <class T = AbstractTaskItem>
    static std::shared_ptr<T> itemAt(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<T>(at(column, row));
    }
    void move(int32_t column, int32_t row) {
        tap(column, row);
        finishMove();
    }
    static bool gone(const GameObjectPtr& object) { return object->isDisposed() || object->isDirty(); }
};

TEST_F(ShipMinionAndConeTest, AConeHasOneLifeFallsAndRemovesItselfWithoutTheHandOff) {
    loadLevel({"1"});
    auto cone = std::dynamic_pointer_cast<TaskItemCone>(GameObjectFactory::createObject({425, nullptr}));
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->objectType(), Id::OBJECT_TASKITEM_CONE);
    EXPECT_EQ(cone->getRestLives(), 1);
    EXPECT_FALSE(cone->isFixed());
    EXPECT_FALSE(cone->canProcess());
    EXPECT_EQ(cone->scoreEventName(), ScoreEvent::CONE);
    EXPECT_TRUE(cone->is(Capability::ITaskItem) && cone->is(Capability::IOnExplodeObject));
    EXPECT_FALSE(cone->is(Capability::ILivesObject) || cone->is(Capability::IMatchingObject));
    EXPECT_EQ(cone->animationName(), TaskItemCone::CLIP);
}

// One member of each colour's group touches the cone, or a blast reaches it.
TEST_F(ShipMinionAndConeTest, AConeBreaksAtItsFirstHitOfAnyColourOrABlastAndCountsForItsGoal) {
    struct Case {
        const char* hit;
        std::vector<std::string> rows;
        int32_t tapColumn;
    };
    const std::vector<Case> cases = {
        {"a red group", {"1 1 425", "2 3 4"}, 0},
        {"a purple group", {"5 5 425", "2 3 4"}, 0},
        {"a row bomb", {"100 2 425", "3 4 3"}, 0},
    };
    for (const Case& c : cases) {
        heard.clear();
        playLevel(c.rows, {{Id::OBJECT_TASKITEM_CONE, 1}});
        settle();
        auto cone = itemAt<TaskItemCone>(2, 0);
        ASSERT_TRUE(cone) << c.hit;
        tap(c.tapColumn, 0);
        for (int frame = 0; frame < 60 && cone->getRestLives() > 0; ++frame)
            frames(1);
        EXPECT_EQ(cone->getRestLives(), 0) << c.hit;
        EXPECT_EQ(cone->animation()->currentSequence(), TaskItemCone::HIT_SEQUENCE) << c.hit;
        EXPECT_TRUE(played(TaskItemCone::BREAK_SOUND)) << c.hit;
        finishMove();
        EXPECT_TRUE(gone(cone)) << c.hit;
        EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0}) << c.hit;
        EXPECT_EQ(heardOf(ScoreEvent::CONE).size(), 1u) << c.hit;
    }
}

TEST_F(ShipMinionAndConeTest, ASecondHitOfTheSameMoveBreaksTheConeAgainOnScreenButItLeavesOnce) {
    playLevel({"2 425 3", "3 4 2"}, {{Id::OBJECT_TASKITEM_CONE, 2}});
    settle();
    auto cone = itemAt<TaskItemCone>(1, 0);
    cone->onMatchNear();
    ASSERT_EQ(cone->getRestLives(), 0);
    Context::soundsManager().stopAllSounds();
    cone->onExplode();
    EXPECT_TRUE(played(TaskItemCone::BREAK_SOUND)) << "the second hit is heard";
    EXPECT_EQ(cone->animation()->currentSequence(), TaskItemCone::HIT_SEQUENCE);
    frames(180);
    EXPECT_TRUE(cone->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{1}) << "one cone arrived";
    EXPECT_EQ(heardOf(ScoreEvent::CONE).size(), 1u);
}

}  // namespace
}  // namespace dromly::testing

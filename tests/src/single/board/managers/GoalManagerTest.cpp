/*
 * Checks when the pre-win flag on the shared game model goes up. Each case replaces the model's
 * goals, makes one call with the type of a finished object and reads the flag back. The flag
 * outlives a single check, so the fixture's helper lowers it again each time it sets goals.
 */
#include <gtest/gtest.h>

#include "single/board/managers/GoalManager.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/BoardFixture.h"

namespace dromly::testing {
namespace {

class GoalManagerTest : public BoardFixture {
protected:
    // Lowers the flag together with the new goals; otherwise a case that raised it would make the
    // next one start from true.
    void goals(const std::vector<std::pair<int32_t, int32_t>>& targetsAndAmounts) {
        GameModel::Tasks tasks;
        for (const auto& [target, amount] : targetsAndAmounts)
            tasks.push_back(GenericVO::makeShared<TaskVO>({{"target", target}, {"amount", amount}}));
        Context::gameModel().setTasks(std::move(tasks));
        Context::gameModel().setIsPreWin(false);
    }
};

TEST_F(GoalManagerTest, PreWinComesWhenTheFinishedObjectClosesTheLastOpenGoal) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> goals;
        int32_t finished;
        bool preWin;
    };
    // An amount of 1 closes when its own type finishes, while {410, 2} would still leave 1.
    // Amounts of 0 and below count as closed.
    const std::vector<Case> cases = {
        {"one goal done, one at 1 for this type", {{1, 0}, {410, 1}}, 410, true},
        {"the goal at 1 is of another type", {{1, 0}, {411, 1}}, 410, false},
        {"two still needed of this type", {{410, 2}}, 410, false},
        {"every goal already at 0", {{2, 0}, {3, -1}}, 410, true},
        {"no goals at all: played for its score", {}, 410, false},
    };
    for (const Case& c : cases) {
        goals(c.goals);
        GoalManager::checkPreWin(c.finished);
        EXPECT_EQ(Context::gameModel().isPreWin(), c.preWin) << c.what;
    }
}

TEST_F(GoalManagerTest, OncePreWinItStaysSo) {
    goals({{410, 1}});
    GoalManager::checkPreWin(410);
    ASSERT_TRUE(Context::gameModel().isPreWin());
    // Reopens the goal with 5 to go, so a check that worked the flag out afresh would lower it.
    Context::gameModel().tasks()[0]->setAmount(5);
    GoalManager::checkPreWin(411);
    EXPECT_TRUE(Context::gameModel().isPreWin());
}

}  // namespace
}  // namespace dromly::testing

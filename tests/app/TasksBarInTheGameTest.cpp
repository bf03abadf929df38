// The checklist of a level's goals with its switch on, in the game started
// the way `main` starts a headless run: built for the level once its board
// is, it counts what the moves clear of a goal and stands clear of the strip
// and the board on a phone's and a tablet's stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/utils/RandomSource.h"
#include "platform/display/TextField.h"
#include "single/board/managers/HintManager.h"
#include "single/events/ScoreEvent.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/bars/TasksBar.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

class TasksBarInTheGame : public testing::GameRunFixture,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        RandomSource::seed(7);
        startGame(false, {GetParam().first, GetParam().second});
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        withoutTryAgainAlert();
        Context::popUpManager().closeAllPanels();
        frames(90);
        fullLives();
        GameScreen::ENABLE_TASKS = true;
        record({ScoreEvent::TASKS_UPDATE, ScoreEvent::SCORE_REMOVE_JELLY});
    }
    void TearDown() override {
        GameScreen::ENABLE_TASKS = false;
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }
    std::string size() const {
        return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }
    void enter(int32_t level) {
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        ASSERT_TRUE(until([] { return levelTakesTaps(); }, 900)) << "the level starts";
    }
    // The biggest group on the board.
    static std::optional<std::pair<int32_t, int32_t>> biggestGroup() {
        std::optional<std::pair<int32_t, int32_t>> best;
        std::size_t size = 0;
        searchBoard([&](const GameObjectPtr& object, const auto& group) {
            if (HintManager::isHintGroup(group) && group.size() > size) {
                size = group.size();
                best = std::make_pair(object->getCellX(), object->getCellY());
            }
            return true;
        });
        return best;
    }
};

TEST_P(TasksBarInTheGame, CountsTheJellyOfTheGoalAsTheMovesClearIt) {
    // Level 5: twelve jelly and twenty blue cubes; the blue have the goals
    // bar alone.
    ASSERT_NO_FATAL_FAILURE(enter(5));
    TasksBar* bar = gameScreen().tasksBar();
    ASSERT_NE(bar, nullptr) << "built with its switch on";
    ASSERT_EQ(bar->entries(), 1u);
    EXPECT_EQ(bar->countText(0)->text(), "0/12");
    expectOnTheStage(*bar);
    screenshot("tasks_bar_" + size() + ".png");
    const auto& tasks = Context::gameModel().tasks();
    const auto goal =
        std::find_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->target() == 8; });
    ASSERT_NE(goal, tasks.end());
    const TaskVO& jelly = **goal;
    for (int move = 0; move < 8 && jelly.achieved() > 6 && Context::gameModel().started(); ++move) {
        ASSERT_TRUE(until([] { return boardTakesTaps(); }, 900)) << "move " << move;
        const auto cell = biggestGroup();
        ASSERT_TRUE(cell);
        tapAt(cellPoint(*cell));
        frames(10);
    }
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 900));
    seconds(2.5);  // the last flights to the bar land
    EXPECT_GT(count(ScoreEvent::TASKS_UPDATE), 0) << "the board tells of every goal object sent off";
    EXPECT_GT(count(ScoreEvent::SCORE_REMOVE_JELLY), 0) << "and of every jelly tile cleared";
    ASSERT_LT(jelly.achieved(), 12) << "the moves cleared some jelly";
    EXPECT_EQ(bar->countText(0)->text(), std::to_string(12 - jelly.achieved()) + "/12");
    EXPECT_EQ(bar->check(0)->visible(), jelly.achieved() == 0);
    screenshot("tasks_bar_played_" + size() + ".png");
    EXPECT_FALSE(logged("missing"));
}

TEST_P(TasksBarInTheGame, IsMadeAnewForEachLevelAndNotAtAllWithItsSwitchOff) {
    ASSERT_NO_FATAL_FAILURE(enter(23));
    ASSERT_NE(gameScreen().tasksBar(), nullptr);
    EXPECT_EQ(gameScreen().tasksBar()->entries(), 2u) << "the jelly and the jewels";
    screenshot("tasks_bar_two_" + size() + ".png");
    Context::gameModel().endGame(GameModel::END_EXIT);
    untilBackOnTheMap();
    Context::popUpManager().closeAllPanels();
    GameScreen::ENABLE_TASKS = false;
    fullLives();
    ASSERT_NO_FATAL_FAILURE(enter(5));
    EXPECT_EQ(gameScreen().tasksBar(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, TasksBarInTheGame,
                         ::testing::Values(std::make_pair(450, 800), std::make_pair(768, 1024)));

}  // namespace
}  // namespace dromly

// The difficulty system in the game as `main` starts it, on the packaged
// configuration: a level of the first zone is not tuned, yet the estimate of
// the work left starts with the level and follows every settled board; once
// the moves are spent, the lost attempt's close flag is what the player's
// close attempts count.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/managers/LayersManager.h"
#include "core/utils/RandomSource.h"
#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/game/RigSystemRateView.h"
#include "single/view/game/RigSystemView.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using Rig = RigSystemManager;

constexpr int32_t HOUSE = 4;

class DifficultyInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        RandomSource::seed(37);
        ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }
    // A red group's cell: red is one of level 4's goals.
    static std::optional<std::pair<int32_t, int32_t>> redGroup() {
        std::optional<std::pair<int32_t, int32_t>> found;
        searchBoard([&](const GameObjectPtr& object, const auto& group) {
            if (HintManager::isHintGroup(group) && !object->asBomb() &&
                object->objectColor() == GameConsts::OBJECT_COLOR_RED && !found)
                found = std::make_pair(object->getCellX(), object->getCellY());
            return true;
        });
        return found;
    }
};

TEST_F(DifficultyInTheGame, TheEstimateStartsWithTheLevelAndFollowsTheBoard) {
    EXPECT_TRUE(Rig::isRigSystemEnabled()) << "the packaged configuration";
    EXPECT_GT(Rig::getValueForObjectType(GameConsts::OBJECT_COLOR_RED), 0);
    ASSERT_NO_FATAL_FAILURE(playFromHouse(HOUSE));
    EXPECT_EQ(Rig::getRigMode(), Rig::RIG_MODE_DISABLED) << "the zone's levels are not tuned";
    EXPECT_EQ(Rig::rigModeStats(), "6.Rig mode: disabled");
    const double start = Rig::getOriginalMatchesNeededCount();
    EXPECT_GT(start, 0);
    EXPECT_EQ(Rig::getMovesLeftPercent(), 100);
    const auto red = redGroup();
    ASSERT_TRUE(red) << "a red group to collect";
    tapAt(cellPoint(*red));
    frames(10);
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 900));
    frames(2);
    EXPECT_LT(Rig::getCurrentMatchesNeededCount(), start) << "fewer reds to find";
    EXPECT_EQ(Rig::getOriginalMatchesNeededCount(), start);
    EXPECT_LT(Rig::getMovesLeftPercent(), 100);
}

TEST_F(DifficultyInTheGame, ALostAttemptCountsAsCloseExactlyWhenItsFlagSaysSo) {
    ASSERT_NO_FATAL_FAILURE(playFromHouse(HOUSE));
    ASSERT_NO_FATAL_FAILURE(loseTheLevel());
    // The check update on the last board measured the work left.
    EXPECT_GT(Rig::getWinIn4MovesMatchesNeededCount(), 0);
    const auto& record = Context::userModel().user();
    ASSERT_TRUE(record);
    EXPECT_EQ(UserVO::levelEntry(record->closeAttempts(), HOUSE).value_or(0),
              Rig::getWinIn4MovesFlag() ? 1 : 0);
}

TEST_F(DifficultyInTheGame, TheBoardMakesBothPanelsHiddenOnTheStatisticsLayerAndDisposesThemWithIt) {
    ASSERT_NO_FATAL_FAILURE(playFromHouse(HOUSE));
    const std::shared_ptr<Board>& board = gameScreen().getGame()->board();
    ASSERT_TRUE(board);
    const std::shared_ptr<RigSystemView> stats = board->rigSystemView();
    const std::shared_ptr<RigSystemRateView> rates = board->rigSystemRateView();
    ASSERT_TRUE(stats) << "the master switch is on in the packaged configuration";
    ASSERT_TRUE(rates);
    platform::Sprite* layer = Context::layersManager().getLayer(LayersManager::STATS_LAYER);
    EXPECT_EQ(stats->parent(), layer);
    EXPECT_EQ(rates->parent(), layer);
    EXPECT_EQ(rates->x(), 0);
    EXPECT_EQ(rates->y(), 100);
    EXPECT_EQ(stats->x(), 250);
    EXPECT_EQ(stats->y(), 100);
    // The debug switch is off: the settled boards were measured, nothing shows.
    EXPECT_FALSE(stats->visible());
    EXPECT_FALSE(rates->visible());
    ASSERT_NO_FATAL_FAILURE(loseTheLevel());
    EXPECT_EQ(stats->parent(), nullptr);
    EXPECT_EQ(rates->parent(), nullptr);
    EXPECT_TRUE(stats->disposed());
    EXPECT_TRUE(rates->disposed());
}

TEST_F(DifficultyInTheGame, WithTheMasterSwitchOffNoPanelExistsAndTheEstimateStaysAtTheStart) {
    Rig::RIG_SYSTEM_ENABLED = false;
    ASSERT_NO_FATAL_FAILURE(playFromHouse(HOUSE));
    const std::shared_ptr<Board>& board = gameScreen().getGame()->board();
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->rigSystemView());
    EXPECT_FALSE(board->rigSystemRateView());
    const double start = Rig::getOriginalMatchesNeededCount();
    const auto red = redGroup();
    ASSERT_TRUE(red);
    tapAt(cellPoint(*red));
    frames(10);
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 900));
    frames(2);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), start) << "no update after the level's start";
}

}  // namespace
}  // namespace dromly

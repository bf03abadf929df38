// The alerts over a level in play, in the game as `main` starts a headless
// run: opened by their ids over a paused level, tapped like a player taps
// them, and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/alerts/MovesBlowAlert.h"
#include "single/view/alerts/NoLivesAlert.h"
#include "single/view/alerts/NoPossibleMovesAlert.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/alerts/PausedGameAlert.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

class InGameAlerts : public testing::GameRunFixture {
protected:
    void SetUp() override {
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        ASSERT_NO_FATAL_FAILURE(loadPackagedFonts());
        Context::levelsModel().loadLevels(Value::array({Value::array(
            {1, "tasks", {30, 60, 100}, {{"moves", 20}, {"score", 1000}}, Value::array({"1 2 3"})})}));
        fullLives();
        record({GameEvent::PAUSE_GAME, GameEvent::RESUME_GAME, GameEvent::END_GAME});
    }

    // A level in play, paused by whoever opens the alert.
    void playLevel() {
        GameModel& model = Context::gameModel();
        model.startGame(1);
        model.setPlaying(true);
        model.pauseGame();
        heard.clear();
    }
    void open(const std::string& id) {
        OpenAlertEvent event(id);
        Context::dispatcher()->dispatchEvent(event);
    }
};

TEST_F(InGameAlerts, ExitThenReturnGoesOnWithTheLevelOnceTheAlertHasGone) {
    playLevel();
    open(OpenAlertEvent::EXIT_GAME_ALERT);
    auto alert = shown<ExitGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    EXPECT_FALSE(logged("missing")) << "every picture and text of the alert is packaged";
    screenshot("exit_game_alert.png");
    tap(*alert->resumeButton());
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0) << "not while the alert is still leaving";
    seconds(1);
    EXPECT_EQ(shown<ExitGameAlert>(), nullptr);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    EXPECT_TRUE(Context::gameModel().started()) << "the level stands as it was";
}

TEST_F(InGameAlerts, ExitThenLeaveEndsTheLevelAtOnceWithoutItsLife) {
    playLevel();
    const int32_t lives = Context::livesModel().fullLives();
    open(OpenAlertEvent::EXIT_GAME_ALERT);
    auto alert = shown<ExitGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    tap(*alert->exitButton());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_EXIT}) << "at once";
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0);
    seconds(1);
    EXPECT_EQ(Context::livesModel().fullLives(), lives) << "the life taken at the start is not given back";
}

TEST_F(InGameAlerts, WithoutALevelBothButtonsOnlyClose) {
    for (bool leave : {false, true}) {
        open(OpenAlertEvent::EXIT_GAME_ALERT);
        auto alert = shown<ExitGameAlert>();
        ASSERT_NE(alert, nullptr);
        seconds(0.6);
        tap(leave ? *alert->exitButton() : *alert->resumeButton());
        seconds(1);
        EXPECT_EQ(shown<ExitGameAlert>(), nullptr);
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(InGameAlerts, ThePauseNoticeResumesTheLevel) {
    playLevel();
    open(OpenAlertEvent::PAUSED_GAME_ALERT);
    auto alert = shown<PausedGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("paused_game_alert.png");
    tap(*alert->resumeButton());
    seconds(1);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
}

TEST_F(InGameAlerts, TheBombAndShuffleOffersEndTheLevelTheirWay) {
    struct Case {
        std::string id;
        std::string ending;
    };
    for (const Case& c : {Case{OpenAlertEvent::MOVES_BLOW_ALERT, GameModel::END_BLOW},
                          Case{OpenAlertEvent::NO_POSSIBLE_MOVES_ALERT, GameModel::END_EXIT}}) {
        playLevel();
        endings.clear();
        open(c.id);
        seconds(0.6);
        EXPECT_FALSE(logged("missing")) << c.id;
        screenshot(c.id + ".png");
        Button* end = nullptr;
        if (auto blow = shown<MovesBlowAlert>())
            end = blow->endGameButton();
        else if (auto shuffle = shown<NoPossibleMovesAlert>())
            end = shuffle->endGameButton();
        ASSERT_NE(end, nullptr) << c.id;
        tap(*end);
        EXPECT_EQ(endings, std::vector<std::string>{c.ending}) << c.id;
        seconds(1);
    }
}

TEST_F(InGameAlerts, OutOfMovesCountsDownFromTenAndGivesUpTenSecondsAfterItsBuild) {
    playLevel();
    open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->txtTimer()->text(), "10");
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("out_of_moves_alert.png");
    seconds(3.5);  // 4.1 s
    EXPECT_EQ(alert->txtTimer()->text(), "6");
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    seconds(5.8);  // 9.9 s
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    seconds(0.2);  // 10.1 s
    EXPECT_EQ(alert->txtTimer()->text(), "0");
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0);
    seconds(1);
    EXPECT_EQ(shown<OutOfMovesAlert>(), nullptr);
}

TEST_F(InGameAlerts, OutOfMovesGivesUpByItsCloseButtonAsByTheCountdown) {
    playLevel();
    open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(1.5);
    tap(*alert->giveUpButton());
    EXPECT_EQ(count(GameEvent::END_GAME), 1);
    seconds(12);
    EXPECT_EQ(count(GameEvent::END_GAME), 1) << "the countdown stopped with it";
}

TEST(OutOfMovesCountdown, TakesAWholeNumberOfSecondsAboveZeroOrTen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<Value, int>> cases = {{Value::object(), 10},
                                                      {{{"GET_MORE_MOVES_TIME", 0}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", -3}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", nan}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", "x"}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", 15}}, 15},
                                                      {{{"GET_MORE_MOVES_TIME", 4.7}}, 4},
                                                      {nullptr, 10}};
    for (const auto& [config, seconds] : cases)
        EXPECT_EQ(OutOfMovesAlert::countdownLength(config), seconds) << config.dump();
}

TEST_F(InGameAlerts, ThePlayerWithoutALifeIsToldWhenTheNextComes) {
    Context::livesModel().loadLives({{"lives", 0.5}, {"lifeSlots", 5}, {"freeLives", 0}});
    OpenAlertEvent event(OpenAlertEvent::NO_LIVES_ALERT, {{"initObj", {{"levelNo", 1}, {"isEgl", false}}}});
    Context::dispatcher()->dispatchEvent(event);
    auto alert = shown<NoLivesAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->levelNo(), 1);
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("no_lives_alert.png");
    tap(*alert->cancelButton());
    seconds(1);
    EXPECT_EQ(shown<NoLivesAlert>(), nullptr);
}

}  // namespace
}  // namespace dromly

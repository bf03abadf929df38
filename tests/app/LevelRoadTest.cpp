// A player's road through a level in the game started the way `main` starts a
// headless run, offline, from the device record of a guest who has won three
// levels (fixtures/won_three): a house on the map, its start panel, Play, the
// level played by taps on the board, and back on the map the level end panel
// with continue or try again; the exit button over a level. Each step is drawn
// into build/screenshots/road_*.png. The last two tests run the `dromly`
// binary itself with a taps file through a won level and through a lost one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/TextureLoader.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/HintManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"
#include "single/view/game/Board.h"
#include "single/view/game/Game.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

constexpr int32_t NEXT_HOUSE = 4;
constexpr uint64_t ROAD_SEED = 37;
// Level 1 is a fixed board whose one red group of ten meets its goal.
constexpr int32_t FIRST_LEVEL = 1;
const std::pair<int32_t, int32_t> FIRST_LEVEL_RED_GROUP{3, 3};

class LevelRoad : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        // The boards refill the same on every run, so the wasted moves meet
        // no goal by chance.
        RandomSource::seed(ROAD_SEED);
        ASSERT_NO_FATAL_FAILURE(startOnTheMap());
        record({GameEvent::PAUSE_GAME, GameEvent::RESUME_GAME, GameEvent::END_GAME,
                OpenAlertEvent::OUT_OF_MOVES_ALERT, OpenAlertEvent::EXIT_GAME_ALERT});
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }

    // A tap a second from now, kept for the binary's replay.
    void tapLater(const std::string& what, platform::Point at, bool move = false) {
        seconds(1);
        recorded.push_back({what, at, game->clock().frameCount() + 1, move});
        tapAt(at);
    }
    // Taps a house and its panel's Play as the binary will, until the level
    // takes taps.
    void enterLevelLater(const std::string& house, platform::Point at) {
        tapLater(house, at);
        auto start = shown<LevelStartPanel>();
        ASSERT_NE(start, nullptr);
        seconds(0.5);
        ASSERT_NE(start->playButton(), nullptr);
        tapLater("Play", centreOf(*start->playButton()));
        ASSERT_TRUE(until([this] { return levelTakesTaps(); }, 1200));
    }
    // Runs the binary headless on a fresh copy of the player, with the taps
    // recorded, up to this frame; its last frame must look like this one.
    void replayInTheBinary(const std::string& name) {
        const int64_t lastFrame = game->clock().frameCount();
        const testing::Picture expected = screenshot(name + "_expected.png");
        stopGame();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        const std::filesystem::path tapsFile = folder.path() / "taps.txt";
        {
            std::ofstream out(tapsFile);
            for (const Tap& tap : recorded)
                out << "# " << tap.what << "\n" << tap.at.x << "," << tap.at.y << "@" << tap.frame << "\n";
        }
        const std::filesystem::path picture = BUILD / "screenshots" / (name + ".png");
        std::filesystem::create_directories(picture.parent_path());
        const testing::BinaryRun run =
            runBinary("--headless --offline --seed " + std::to_string(ROAD_SEED) + " --storage '" +
                      storage.string() + "' --taps '" + tapsFile.string() + "' --frames " +
                      std::to_string(lastFrame) + " --screenshot '" + picture.string() + "'");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string log = run.err + run.out;
        // The engine names every move it runs.
        const std::string moveMark = "Processing objects...";
        long moves = 0;
        for (std::size_t at = log.find(moveMark); at != std::string::npos; at = log.find(moveMark, at + 1))
            ++moves;
        EXPECT_EQ(moves,
                  std::count_if(recorded.begin(), recorded.end(), [](const Tap& tap) { return tap.move; }))
            << "every tap on the board made its move\n"
            << log;
        EXPECT_EQ(log.find("panel not available"), std::string::npos) << log;
        EXPECT_EQ(log.find("missing"), std::string::npos) << log;
        const testing::Picture shot = testing::readPicture(picture);
        ASSERT_EQ(shot.width(), expected.width());
        ASSERT_EQ(shot.height(), expected.height());
        // Only the map's animations may stand a little apart.
        int apart = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const testing::Rgb a = shot.at(float(x), float(y)), b = expected.at(float(x), float(y));
                apart += std::abs(a.sum() - b.sum()) > 60 ? 1 : 0;
            }
        EXPECT_LT(apart, shot.width() * shot.height() / 50) << "see " << picture;
    }
    struct Tap {
        std::string what;
        platform::Point at;
        int64_t frame;
        // On the board, where it makes a move.
        bool move;
    };

    std::vector<Tap> recorded;
};

TEST_F(LevelRoad, AHouseLeadsThroughPlayToAWonLevelAndBackToTheEndPanelThenContinue) {
    ASSERT_NO_FATAL_FAILURE(playFromHouse(FIRST_LEVEL, "road_1_start_panel.png"));
    seconds(1);
    screenshot("road_2_level.png");
    const int32_t movesBefore = Context::gameModel().movesLeft();
    tapAt(cellPoint(FIRST_LEVEL_RED_GROUP));
    EXPECT_TRUE(until([] { return Context::gameModel().goalsComplete(); }, 600))
        << "the red group meets the goal";
    EXPECT_EQ(Context::gameModel().movesLeft(), movesBefore - 1);
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_SUCCESS});

    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel pops up";
    auto end = shown<LevelEndPanel>();
    EXPECT_TRUE(end->won());
    EXPECT_EQ(end->levelNo(), FIRST_LEVEL);
    EXPECT_EQ(end->txtLevel()->text(), "Level 1 complete!");
    ASSERT_NE(end->continueButton(), nullptr);
    EXPECT_EQ(end->tryAgainButton(), nullptr);
    seconds(2.5);
    screenshot("road_3_end_panel_won.png");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    EXPECT_FALSE(logged("panel not available")) << ::testing::PrintToString(console);

    tapOn(*end->continueButton());
    seconds(1.5);
    EXPECT_EQ(shown<LevelEndPanel>(), nullptr) << "continue closes the end panel";
    EXPECT_TRUE(onScreen(GameApp::MAP_SCREEN));
    screenshot("road_4_after_continue.png");
}

TEST_F(LevelRoad, ALevelLostToTheOutOfMovesCountdownOffersTryAgain) {
    const int32_t lives = Context::livesModel().fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(NEXT_HOUSE));
    for (int move = 0; move < 40 && Context::gameModel().movesLeft() > 0 && Context::gameModel().started();
         ++move) {
        ASSERT_TRUE(until([this] { return boardTakesTaps(); }, 900)) << "move " << move;
        const auto cell = wastefulTap();
        ASSERT_TRUE(cell) << "a group to waste a move on, move " << move << " of "
                          << GameFieldView::gameFieldRows() << " rows";
        tapAt(cellPoint(*cell));
        frames(10);
    }
    ASSERT_EQ(Context::gameModel().movesLeft(), 0);
    ASSERT_FALSE(Context::gameModel().goalsComplete());
    ASSERT_TRUE(until([] { return shown<OutOfMovesAlert>() != nullptr; }, 900)) << "no moves left asks";
    auto alert = shown<OutOfMovesAlert>();
    EXPECT_EQ(alert->txtTimer()->text(), "10");
    seconds(1.5);
    EXPECT_EQ(alert->txtTimer()->text(), "9");
    screenshot("road_5_out_of_moves.png");
    EXPECT_TRUE(Context::gameModel().started()) << "the countdown is running";
    seconds(9);
    EXPECT_EQ(shown<OutOfMovesAlert>(), nullptr) << "given up at 0";
    EXPECT_FALSE(Context::gameModel().started());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});

    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel pops up";
    auto end = shown<LevelEndPanel>();
    EXPECT_FALSE(end->won());
    EXPECT_EQ(end->txtLevel()->text(), "Level 4 failed");
    ASSERT_NE(end->tryAgainButton(), nullptr);
    seconds(2.5);
    screenshot("road_6_end_panel_failed.png");
    EXPECT_EQ(Context::livesModel().fullLives(), lives - 1) << "the lost level kept its life";

    tapOn(*end->tryAgainButton());
    ASSERT_TRUE(until([] { return shown<LevelStartPanel>() != nullptr; }, 300)) << "try again";
    EXPECT_EQ(shown<LevelStartPanel>()->levelNo(), NEXT_HOUSE);
    seconds(1);
    screenshot("road_7_try_again.png");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    EXPECT_FALSE(logged("panel not available")) << ::testing::PrintToString(console);
}

TEST_F(LevelRoad, TheExitButtonPausesTheLevelReturnGoesOnAndLeaveEndsItOnTheMap) {
    const int32_t lives = Context::livesModel().fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(NEXT_HOUSE));
    const ButtonPtr exit = gameScreen().settingsPanel()->exitButton();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->visible());
    screenshot("road_8_level_with_exit_button.png");

    tapOn(*exit);
    EXPECT_EQ(count(GameEvent::PAUSE_GAME), 1);
    EXPECT_TRUE(GameController::isPaused()) << "the board is locked";
    ASSERT_NE(shown<ExitGameAlert>(), nullptr);
    seconds(0.6);
    screenshot("road_9_exit_alert.png");
    tapOn(*shown<ExitGameAlert>()->resumeButton());
    seconds(1);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
    ASSERT_TRUE(until([this] { return boardTakesTaps(); }, 600)) << "the level goes on";
    const int32_t moves = Context::gameModel().movesLeft();
    const auto cell = wastefulTap();
    ASSERT_TRUE(cell);
    tapAt(cellPoint(*cell));
    EXPECT_EQ(Context::gameModel().movesLeft(), moves - 1) << "taps count again";

    ASSERT_TRUE(until([this] { return boardTakesTaps(); }, 900));
    tapOn(*exit);
    ASSERT_NE(shown<ExitGameAlert>(), nullptr);
    seconds(0.6);
    tapOn(*shown<ExitGameAlert>()->exitButton());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_EXIT}) << "at once";
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel pops up";
    EXPECT_FALSE(shown<LevelEndPanel>()->won()) << "a level left is a level failed";
    EXPECT_NE(shown<LevelEndPanel>()->tryAgainButton(), nullptr);
    EXPECT_EQ(Context::livesModel().fullLives(), lives - 1) << "the life taken at the start stays spent";
}

// The same roads as a player of the binary walks them: the taps are found in
// this process, each a second after its target is ready (the binary's run
// counts the same frames from its start, on the same seed), then the binary
// replays them headless and draws the last frame.
TEST_F(LevelRoad, TheBinaryWalksFromTheHouseToTheEndPanelOfAWonLevel) {
    ASSERT_NO_FATAL_FAILURE(enterLevelLater("the first house", houseCentre(FIRST_LEVEL)));
    tapLater("the red group", cellPoint(FIRST_LEVEL_RED_GROUP), true);
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600));
    ASSERT_TRUE(shown<LevelEndPanel>()->won());
    seconds(3);
    ASSERT_NO_FATAL_FAILURE(replayInTheBinary("road_binary_won"));
}

TEST_F(LevelRoad, TheBinaryLosesALevelToTheCountdownAndTriesAgain) {
    ASSERT_NO_FATAL_FAILURE(enterLevelLater("the next house", houseCentre(NEXT_HOUSE)));
    for (int move = 0; move < 40 && Context::gameModel().movesLeft() > 0; ++move) {
        ASSERT_TRUE(until([this] { return boardTakesTaps(); }, 900)) << "move " << move;
        const auto cell = wastefulTap();
        ASSERT_TRUE(cell) << "move " << move;
        tapLater("a wasted move", cellPoint(*cell), true);
    }
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600));
    auto end = shown<LevelEndPanel>();
    ASSERT_FALSE(end->won());
    seconds(2);
    tapLater("try again", centreOf(*end->tryAgainButton()));
    ASSERT_TRUE(until([] { return shown<LevelStartPanel>() != nullptr; }, 300));
    seconds(1);
    ASSERT_NO_FATAL_FAILURE(replayInTheBinary("road_binary_try_again"));
}

}  // namespace
}  // namespace dromly

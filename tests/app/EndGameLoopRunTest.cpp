// The end-game loop against the development server: a player who has won
// every released level, created on the server first, finds the loop's
// button on the map, opens the loop, plays a position and wins it; the
// server pays the position's gift box once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/utils/RandomSource.h"
#include "platform/net/CurlHttpClient.h"
#include "single/controller/SetupMap.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/UserModel.h"
#include "single/view/bars/EglButtonBar.h"
#include "single/view/components/egl/GAFUtils.h"
#include "single/view/components/egl/ThermometerEGL.h"
#include "single/view/panels/LevelEndPanelEgl.h"
#include "single/view/panels/LevelStartPanelEgl.h"
#include "single/view/panels/RewardPanelEgl.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/RunAccount.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

// The levels of the first zone, the whole release: every one of them won.
constexpr int RELEASED = 200;
// A set's seed, and the seed of the board of its fifth position, which the
// largest groups win.
constexpr int SEED = 1234561;
// Belongs to the level that `SEED` deals at position 5. If either changes, or the way the board is
// drawn, a seed that wins has to be found again.
constexpr uint64_t BOARD_SEED = 2;

// One entry of the batch that "processCalls" takes: the endpoint's name and its parameters, sent
// in plain form.
Value call(const char* endpoint, const Value& params) {
    return {{"endpoint", endpoint}, {"params", params}, {"isEncrypted", false}, {"pendingAnswer", false}};
}

class EndGameLoopRun : public testing::GameRunFixture {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        // The deployment is static and the second test points it at its own server, so it is reset
        // before another test starts a game.
        SetupMap::DEPLOYMENT = {};
        GameRunFixture::TearDown();
    }
    // The player on the server and the device, the server's set standing at
    // `position` (the positions before it won).
    void createPlayer(int position) {
        player = servertest::writeReturningPlayer(client, server, storage, folder.path(), 5, RELEASED);
        // At position 1 no set is started on the server, as there is no won position to record.
        if (position <= 1)
            return;
        // The set has to be started before its positions can be completed, so the calls go out in
        // one ordered batch. For position 5 that is one start and the completions of 1 to 4.
        Value calls = Value::array({call("single/startEndGame", {{"seed", SEED}, {"level_count", 15}})});
        for (int won = 1; won < position; ++won)
            calls.push_back(
                call("single/completeEndGame",
                     {{"end_game_level", won}, {"awards_data", nullptr}, {"set_complete", false}}));
        servertest::callApi(client, server, "processCalls", calls, player);
    }
    // Reads one value straight from the server's database. Unless exactly one player is found it
    // gives an empty string, on which `std::stoi` throws and the test fails.
    std::string stored(const std::string& expression) {
        const auto found = servertest::rows(server.database(), "SELECT " + expression + " FROM players");
        return found.size() == 1 ? found[0][0] : "";
    }

    // Declared before the server, whose database path is built from it. Members are destroyed in
    // reverse, so the folder outlives the process using it.
    TempFolder serverFolder;
    servertest::ServerProcess server{(serverFolder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
    platform::CurlHttpClient client;
    std::string player;
};

// The loop's button of the phone's 759 x 1351 stage: its middle.
TEST_F(EndGameLoopRun, TheMapShowsTheLoopsButtonAndATapOpensTheStartPanelOfPositionOne) {
    ASSERT_NO_FATAL_FAILURE(createPlayer(1));
    const std::filesystem::path shots = BUILD / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string map = (shots / "egl_run_map_phone.png").string();
    const std::string start = (shots / "egl_run_start_panel_phone.png").string();
    // The first tap leaves the opening screen for the map and the second, at frame 420, hits the
    // loop's button. The map is pictured 20 frames before that tap and the panel 120 frames after
    // it; the run ends at 560, past both pictures.
    const testing::BinaryRun run =
        runBinary("--headless --seed 1 --server '" + server.url() + "' --window 450x800 --storage '" +
                  storage.string() + "' --tap 379,1190@60 --tap 685,502@420 --frames 560 --screenshot '" +
                  map + "@400' --screenshot '" + start + "@540'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("panel not available"), std::string::npos) << run.err;
    const std::string onTheMap = testing::shownWith(run.err, map);
    EXPECT_NE(onTheMap.find("screen mapScreen, panels none"), std::string::npos) << run.err;
    const std::string afterTheTap = testing::shownWith(run.err, start);
    EXPECT_NE(afterTheTap.find("panels LevelStartPanelEgl"), std::string::npos) << run.err;
    EXPECT_NE(afterTheTap.find("\"Step 1/15\""), std::string::npos) << run.err;
}

TEST_F(EndGameLoopRun, AWonGiftPositionAdvancesTheThermometerAndTheServerPaysItsBoxOnce) {
    ASSERT_NO_FATAL_FAILURE(createPlayer(5));
    // Taken from the server before the game runs, as the base for the sum at the end.
    const int coinsBefore = std::stoi(stored("json_extract(user_record, '$.coins')"));
    // The address has to be set before the game starts, or its first calls would go elsewhere.
    SetupMap::DEPLOYMENT.apiPath = server.url();
    startGame(false);
    // The game may reach the map by itself. If it has not, the same point is tapped as in the run
    // above.
    if (!until([] { return onScreen(GameApp::MAP_SCREEN); }, 300)) {
        tapAt({379, 1190});
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    }
    frames(120);
    EndGameLoopModel& loop = Context::endGameLoopModel();
    ASSERT_EQ(loop.currentLevel(), 5) << "the server's set";
    ASSERT_NE(map().eglButtonBar(), nullptr);
    EXPECT_EQ(map().eglButtonBar()->eglButton()->label(), "5");

    tapOn(*map().eglButtonBar()->eglButton());
    auto start = shown<LevelStartPanelEgl>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(GAFUtils::shownFrame(*start->thermometer()->clip()), 8);
    seconds(1);
    // The board's draws replay, so the same taps win the level every run.
    RandomSource::seed(BOARD_SEED);
    // The seed is set directly before this tap, because every draw made in between would shift the
    // board away from the one known to be won.
    tapOn(*start->playButton());
    ASSERT_TRUE(until([] { return Context::gameModel().started(); }, 900)) << "Play starts the loop's level";
    // A started level does not take taps at once, so the play waits for both.
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 900));
    ASSERT_NO_FATAL_FAILURE(playLargestGroups());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_TRUE(until([] { return shown<LevelEndPanelEgl>() != nullptr; }, 900)) << "the loop's end panel";
    auto end = shown<LevelEndPanelEgl>();
    ASSERT_TRUE(end->giftWon()) << "position 5 won";
    // The panel opens with the mercury still at position 5, and only then does it rise to position
    // 6's frame.
    EXPECT_EQ(GAFUtils::shownFrame(*end->thermometer()->clip()), 8);
    seconds(2.2);
    EXPECT_EQ(GAFUtils::shownFrame(*end->thermometer()->clip()), 11) << "the mercury rose to position 6";
    ASSERT_TRUE(until([] { return shown<RewardPanelEgl>() != nullptr; }, 600)) << "the gift box opens";
    seconds(3);
    screenshot("egl_run_reward_panel_phone.png");
    tapOn(*shown<RewardPanelEgl>()->claimButton());
    seconds(2);
    tapOn(*end->continueButton());
    // The result reaches the server in calls of its own, so the database is asked again and again
    // until the set stands at 6.
    ASSERT_TRUE(until([&] { return stored("json_extract(end_game, '$.current_level')") == "6"; }, 1200))
        << "the server moved the set on";
    // Further frames let a late second payment arrive, which the sum below would then show.
    frames(300);
    const int gift = 50;
    EXPECT_EQ(std::stoi(stored("json_extract(user_record, '$.coins')")),
              coinsBefore + loop.winCoinReward() + gift)
        << "the win's coins and the gift box's, once";
    // The device adds the coins on its own, so both sides have to come to the same sum.
    EXPECT_EQ(Context::userModel().coins(), std::stoi(stored("json_extract(user_record, '$.coins')")))
        << "the device's coins are the server's";
}

}  // namespace
}  // namespace dromly

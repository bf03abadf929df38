// The map's bars as the binary shows them to a returning player with a
// server: a headless run from the device record of a player who has won
// levels 1 to 5, its pictures and its account of what it shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/GameRunFixture.h"
#include "tests/support/RunAccount.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

class MapBarsRun : public testing::GameRunFixture {
protected:
    // A phone run of the returning player against a fresh server: the guest's
    // button tapped at frame 60, then the given taps and screenshots.
    testing::BinaryRun runReturningPlayer(const std::string& more) {
        EXPECT_NO_FATAL_FAILURE(writePlayer(WON_FIVE));
        servertest::ServerProcess server((folder.path() / "server.db").string(),
                                         {"--data", servertest::GAME_DATA});
        EXPECT_TRUE(server.start());
        std::filesystem::create_directories(shots());
        return runBinary("--headless --seed 1 --server '" + server.url() + "' --window 450x800 --storage '" +
                         storage.string() + "' --tap 379,1190@60 " + more);
    }
    static std::string shot(const std::string& name) { return (shots() / name).string(); }

private:
    static std::filesystem::path shots() { return BUILD / "screenshots"; }
};

// The guest's button of the start screen, the lives bar's middle: stage
// points of the phone's 759 x 1351 stage.
TEST_F(MapBarsRun, TheMapShowsTheLivesBarFullAndATapOnItOpensTheLivesPanel) {
    const std::string map = shot("map_bars_phone.png");
    const std::string lives = shot("map_bars_lives_panel_phone.png");
    const testing::BinaryRun run = runReturningPlayer("--tap 150,50@420 --frames 500 --screenshot '" + map +
                                                      "@400' --screenshot '" + lives + "@480'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    const std::string onTheMap = testing::shownWith(run.err, map);
    EXPECT_NE(onTheMap.find("screen mapScreen, panels none"), std::string::npos) << run.err;
    EXPECT_NE(onTheMap.find("\"Story\" \" \" \"More Games\""), std::string::npos)
        << "the buttons column, the daily bonus counting down\n"
        << run.err;
    EXPECT_NE(onTheMap.find("\"5\" \"FULL\""), std::string::npos) << "the lives bar at full lives\n"
                                                                  << run.err;
    const std::string afterTheTap = testing::shownWith(run.err, lives);
    EXPECT_NE(afterTheTap.find("panels AddLivesPanel"), std::string::npos) << run.err;
    EXPECT_NE(afterTheTap.find("\"More lives\""), std::string::npos) << run.err;
}

// The daily bonus button, second in the column below the story: its middle
// on the phone's stage.
TEST_F(MapBarsRun, ATapOnTheDailyBonusButtonShowsTheSlotMachine) {
    const std::string bonus = shot("map_bars_daily_bonus_phone.png");
    const testing::BinaryRun run =
        runReturningPlayer("--tap 69,352@420 --frames 500 --screenshot '" + bonus + "@480'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    EXPECT_NE(testing::shownWith(run.err, bonus).find("panels DailyBonusPanel"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace dromly

// Levels of the zone won in the game with the taps the level runner found:
// the levels against the clock (110, and 150 with its stones), the boss's
// castle (120), the board that falls upwards (105), the level played for
// its score alone (141), won as its last move leaves the score past its
// first star, and the oil rig that only the hammer removes (85), the runner
// taking the in-game boosters and the game played by a player who owns
// hammers. `dromly-bot play` wins a run, the game
// plays its taps from the same seed, as a player who has seen the objects'
// tutorial steps, and ends the level as the runner did,
// with its score and stars; the pictures taken while it plays and once the
// goals are met (build/screenshots/zone_win_<level>_*.png) are drawn whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/value/Value.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Win {
    int level;
    int seed;
    const char* what;
    // Played with the in-game boosters, as a goal that yields only to the
    // hammer asks.
    bool inGameBoosters = false;
};

class ZoneWinsInTheGame : public ::testing::TestWithParam<Win> {};

// The player's storage: one who owns hammers (won_thirty's three) for a
// level that asks for one, otherwise the guest taught the zone's objects.
fs::path storageFor(const Win& win, const fs::path& folder) {
    if (!win.inGameBoosters)
        return dromly::testing::taughtStorage(folder);
    const fs::path storage = folder / "storage";
    const fs::path ownsHammers = fs::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_thirty";
    EXPECT_EQ(dromly::testing::writePlayerRecord(ownsHammers, storage), 0) << storage;
    return storage;
}

TEST_P(ZoneWinsInTheGame, TheRunnersWinningTapsWinTheLevelInTheGame) {
    const Win& win = GetParam();
    const std::string level = std::to_string(win.level), seed = std::to_string(win.seed);
    TempFolder folder;
    const auto played = dromly::testing::runProgram(
        fs::path(DROMLY_BINARY_DIR) / "tools" / "dromly-bot",
        "play --levels " + level + " --seed " + seed + (win.inGameBoosters ? " --in-game-boosters" : ""),
        folder.path());
    ASSERT_EQ(played.code, 0) << played.err;
    const platform::Value line = platform::Value::parse(played.out.substr(0, played.out.find('\n')));
    ASSERT_EQ(line.at("result"), "win") << win.what << ": " << played.out;
    const std::string what = win.what;
    if (win.inGameBoosters) {
        EXPECT_NE(line.at("taps").get<std::string>().find("booster1:"), std::string::npos)
            << "the hammer strikes: " << played.out;
    }
    if (what.starts_with("against the clock")) {
        EXPECT_FALSE(line.at("timeLeft").is_null()) << "a level against the clock: " << played.out;
    }
    if (what == "for its score") {
        EXPECT_EQ(line.at("movesLeft"), 0) << "won on its last move: " << played.out;
        EXPECT_TRUE(line.at("movesLeftAtGoals").is_null()) << "no goal but the score: " << played.out;
        EXPECT_EQ(line.at("goals").size(), 0u) << played.out;
    }

    const fs::path shots = fs::path(DROMLY_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    const fs::path playing = shots / ("zone_win_" + level + "_playing.png");
    const fs::path won = shots / ("zone_win_" + level + "_won.png");
    const int frames = line.at("frames").get<int>();
    const auto game = dromly::testing::runDromly(
        "--headless --offline --level " + level + " --seed " + seed + " --storage '" +
            storageFor(win, folder.path()).string() + "' --board-taps '" +
            line.at("taps").get<std::string>() + "' --screenshot '" + playing.string() + "@" +
            std::to_string(frames / 3) + "' --screenshot '" + won.string() + "@" +
            std::to_string(frames - 100) + "'",
        folder.path());
    ASSERT_EQ(game.code, 0) << game.err;
    const std::string ending = "GameModel,endGame,endSuccess,level," + level + ",score," +
                               std::to_string(line.at("score").get<int>()) + ",stars," +
                               std::to_string(line.at("stars").get<int>());
    EXPECT_NE(game.err.find(ending), std::string::npos) << win.what << ": " << played.out << game.err;
    EXPECT_EQ(game.err.find("missing"), std::string::npos) << game.err;
    EXPECT_EQ(game.err.find("outOfMovesAlert"), std::string::npos) << "no more moves offered: " << game.err;
    dromly::testing::expectBoardDrawnWhole(game, playing);
    dromly::testing::expectBoardDrawnWhole(game, won);
}

INSTANTIATE_TEST_SUITE_P(
    ZoneLevels, ZoneWinsInTheGame,
    ::testing::Values(Win{110, 3, "against the clock"}, Win{150, 1, "against the clock with stones"},
                      Win{120, 1, "the boss"}, Win{105, 1, "falling upwards"}, Win{141, 1, "for its score"},
                      Win{85, 1, "the rig, with the hammer", true}),
    [](const ::testing::TestParamInfo<Win>& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace

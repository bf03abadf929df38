// The boss level as the yeti was first placed on it (a row of its own),
// played by the game itself: a yeti of eight lives, immune to blue, standing
// on the bottom of a board of four colours. A green pair beside its right
// side and a yellow pair beside its left each take one life, which its
// health bar shows as three quarters; its pictures, on a phone's and a
// tablet's stage, are drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/TempFolder.h"

namespace {

// The level's row as the yeti was first placed on it.
const std::string ROW = "boss_level.json";

class BossInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(BossInTheGame, TwoPairsBesideTheBossTakeTwoOfItsLives) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        std::string("--headless --offline --window ") + GetParam() + " " +
            dromly::testing::levelRowOption(ROW) +
            " --seed 4 --frames 302 --log-board --board-taps '4,5;0,6' --storage '" +
            dromly::testing::taughtStorage(folder.path()).string() + "' --screenshot '" + picture.string() +
            "@300'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::vector<std::string>> boards = dromly::testing::settledBoards(run.err);
    ASSERT_GE(boards.size(), 3u) << run.err;
    EXPECT_NE(boards[0][5].find("405:0#8 403:0"), std::string::npos) << boards[0][5];
    EXPECT_NE(boards[0][6].find("403:0 403:0"), std::string::npos) << boards[0][6];
    EXPECT_NE(boards[1][5].find("405:0#7 403:0"), std::string::npos) << "the green pair: " << boards[1][5];
    EXPECT_NE(boards[2][5].find("405:0#6 403:0"), std::string::npos) << "the yellow pair: " << boards[2][5];
    EXPECT_NE(boards[2].back().find("goals 405:1/1"), std::string::npos) << boards[2].back();
    // The screenshot's texts name what the health bar says.
    const std::size_t shot = run.err.find("screenshot ");
    ASSERT_NE(shot, std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"75%\"", shot), std::string::npos) << run.err.substr(shot);
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BossInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace

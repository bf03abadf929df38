// Levels without goals, played for their score by the game itself from rows
// of their own: one on moves, won when its last move leaves the score past
// its first star; one against the clock with stones among its cubes, whose
// last layers broken leave the board taking taps until the time is up and
// the level is won on its score. Drawn on a phone's and a tablet's stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::testing::BinaryRun;

// Found by `dromly-bot play` on the rows with seed 4.
const std::string SCORE_TAPS = "1,0;5,0;2,1;2,1;3,3;0,5";
const std::string TIME_TAPS =
    "1,0;1,0;0,0;1,0;1,0;4,0;2,4;2,0;2,1;3,0;2,0;0,0;1,0;3,0;3,3;1,0;1,2;2,2;1,4;1,0;0,3;0,0;1,5;1,2";

int count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class LevelsWithoutGoalsInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelsWithoutGoalsInTheGame, ALevelPlayedForItsScoreIsWonWhenItsLastMoveIsPastTheFirstStar) {
    TempFolder folder;
    const auto picture = folder.path() / "won.png";
    const BinaryRun run =
        dromly::testing::playLogged(folder.path(), dromly::testing::levelRowOption("score_level.json"),
                                    SCORE_TAPS, 1200, picture, 400, GetParam());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto boards = dromly::testing::settledBoards(run.err);
    ASSERT_EQ(boards.size(), 7u) << "the board built and after each of the six moves: " << run.err;
    EXPECT_NE(boards.back().back().find("movesLeft 0 goals"), std::string::npos) << boards.back().back();
    // Its first star is 1200 of the level's 4000.
    std::smatch ended;
    ASSERT_TRUE(std::regex_search(
        run.err, ended, std::regex("GameModel,endGame,endSuccess,level,73,score,(\\d+),stars,(\\d)")))
        << run.err;
    EXPECT_GE(std::stoi(ended[1]), 1200);
    EXPECT_GE(std::stoi(ended[2]), 1);
    EXPECT_EQ(run.err.find("outOfMovesAlert"), std::string::npos) << "no more moves are offered: " << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

TEST_P(LevelsWithoutGoalsInTheGame, StonesBrokenAgainstTheClockLeaveTheBoardTakingTapsUntilTheTimeIsUp) {
    TempFolder folder;
    const auto picture = folder.path() / "played.png";
    const BinaryRun run = dromly::testing::playLogged(
        folder.path(), dromly::testing::levelRowOption("time_level_with_stones.json"), TIME_TAPS, 2400,
        picture, 600, GetParam());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto boards = dromly::testing::settledBoards(run.err);
    ASSERT_GE(boards.size(), 2u) << run.err;
    std::string built, last;
    for (const std::string& row : boards.front())
        built += row + "\n";
    for (const std::string& row : boards.back())
        last += row + "\n";
    const std::regex stone("\\b414:0#1\\b");
    EXPECT_EQ(count(built, stone), 5) << built;
    EXPECT_LT(count(last, stone), 5) << "a stone's last layer broke: " << last;
    // Taps go on being taken until the clock stops them: far more than the
    // few that break the stones.
    EXPECT_GE(boards.size(), 12u) << run.err;
    // Its first star is 900 of the level's 3000.
    std::smatch ended;
    ASSERT_TRUE(
        std::regex_search(run.err, ended, std::regex("GameModel,endGame,endSuccess,level,72,score,(\\d+)")))
        << run.err;
    EXPECT_GE(std::stoi(ended[1]), 900);
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, LevelsWithoutGoalsInTheGame,
                         ::testing::Values("450x800", "768x1024"));

}  // namespace

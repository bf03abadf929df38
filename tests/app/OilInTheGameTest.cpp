// The level of oil, played by the game itself: two blobs, a blob holding a
// jewel and a rig; two moves that touch no oil each end with one new blob
// grown into a neighbouring cell, and the goals are untouched. Its pictures,
// on a phone's and a tablet's stage, are drawn with no texture or clip
// missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr std::size_t ROWS = 7;

// How many cells of the board hold oil (a plain blob; the one holding a
// jewel apart).
int oilCells(const std::vector<std::string>& board) {
    int count = 0;
    for (std::size_t row = 0; row < ROWS && row < board.size(); ++row) {
        std::istringstream cells(board[row]);
        for (std::string cell; cells >> cell;)
            count += cell == "423:423#1" ? 1 : 0;
    }
    return count;
}

class OilInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(OilInTheGame, EachMoveThatTouchesNoOilEndsWithOneNewBlob) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        "--headless --offline --window " + GetParam() +
            " --level 67 --seed 4 --frames 262 --log-board --board-taps '4,5;4,5' --storage '" +
            dromly::testing::taughtStorage(folder.path()).string() + "' --screenshot '" + picture.string() +
            "@260'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::vector<std::string>> boards = dromly::testing::settledBoards(run.err);
    ASSERT_GE(boards.size(), 3u) << run.err;
    EXPECT_EQ(oilCells(boards[0]), 2) << run.err;
    EXPECT_NE(boards[0][3].find("426:426#1m"), std::string::npos) << "the jewel in its oil: " << boards[0][3];
    EXPECT_EQ(boards[0][6].rfind("422:422 ", 0), 0u) << "the rig: " << boards[0][6];
    EXPECT_EQ(oilCells(boards[1]), 3) << "one blob after the first move";
    EXPECT_EQ(oilCells(boards[2]), 4) << "and one more after the second";
    EXPECT_NE(boards[2][ROWS].find("movesLeft 23 goals 423:6/6 300:1/1"), std::string::npos)
        << boards[2][ROWS];
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, OilInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace

// The level of ice blocks, played by the game itself: the board it logs holds
// frozen cubes of each colour, plain, random and holding a jewel, one of them
// over jelly; the first move breaks the red block next to the red pair and
// frees its cube, and the ice goal counts the token. Its pictures, on a
// phone's and a tablet's stage, are drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <optional>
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

// The cells of a board row, one token each.
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream words(row);
    for (std::string cell; words >> cell;)
        cells.push_back(cell);
    return cells;
}

class IceInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(IceInTheGame, TheTestLevelShowsIceBlocksAndTheFirstMoveFreesTheRedOne) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        "--headless --offline --window " + GetParam() +
            " --level 64 --seed 4 --frames 290 --log-board --board-taps '0,0' --storage '" +
            dromly::testing::taughtStorage(folder.path()).string() + "' --screenshot '" + picture.string() +
            "@289'",
        folder.path());
    const std::optional<dromly::testing::FirstMoveBoards> boards =
        dromly::testing::firstMoveBoards(run, ROWS);
    ASSERT_TRUE(boards) << run.err;
    const std::vector<std::string>& built = boards->built;
    const std::vector<std::string>& moved = boards->moved;
    EXPECT_EQ(cellsOf(built[1])[1], "531:1#1") << built[1];
    EXPECT_EQ(cellsOf(built[1])[5], "532:2#1") << built[1];
    EXPECT_EQ(cellsOf(built[3])[1], "542:2#1m") << "a jewel under the ice: " << built[3];
    EXPECT_EQ(cellsOf(built[3])[5], "j533:3#1") << "jelly under the ice: " << built[3];
    for (std::size_t row : {2u, 4u}) {
        const std::string random = cellsOf(built[row])[3];
        EXPECT_TRUE(random.rfind("53", 0) == 0 || random.rfind("54", 0) == 0) << built[row];
    }
    EXPECT_EQ(built[ROWS], "score 0 movesLeft 20 goals 220:6/6");
    EXPECT_EQ(cellsOf(moved[1])[1], "1:1") << "the freed red cube: " << moved[1];
    EXPECT_EQ(cellsOf(moved[1])[5], "532:2#1") << "the yellow block stays: " << moved[1];
    EXPECT_NE(moved[ROWS].find("movesLeft 19 goals 220:5/5"), std::string::npos) << moved[ROWS];
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, IceInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace

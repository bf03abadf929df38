// The level of mystery crates, played by the game itself: the board it logs
// holds crates of each colour and a random one; the first move opens the red
// crate beside the red pair, which leaves for the crate goal while what it
// hid takes its cell. Its pictures, taken while the crate is on its way, on a
// phone's and a tablet's stage, are drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::testing::cellsOf;

constexpr std::size_t ROWS = 7;

class CratesInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(CratesInTheGame, TheTestLevelShowsCratesAndTheFirstMoveOpensTheRedOne) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run =
        dromly::testing::playLevelLogged(folder.path(), 69, "2,1", 300, picture, 185, GetParam());
    const std::optional<dromly::testing::FirstMoveBoards> boards =
        dromly::testing::firstMoveBoards(run, ROWS);
    ASSERT_TRUE(boards) << run.err;
    const std::vector<std::string>& built = boards->built;
    const std::vector<std::string>& moved = boards->moved;
    EXPECT_EQ(cellsOf(built[1])[1], "441:1#1") << built[1];
    EXPECT_EQ(cellsOf(built[1])[5], "442:2#1") << built[1];
    EXPECT_EQ(cellsOf(built[5])[1], "443:3#1") << built[5];
    EXPECT_EQ(cellsOf(built[3])[3].rfind("44", 0), 0u) << "the random crate: " << built[3];
    EXPECT_EQ(built[ROWS], "score 0 movesLeft 20 goals 216:4/4 2:25/25");
    const std::string revealed = cellsOf(moved[1])[1];
    EXPECT_NE(revealed.rfind("44", 0), 0u) << "the crate is gone: " << moved[1];
    EXPECT_NE(revealed.rfind("0:", 0), 0u) << "and something took its cell: " << moved[1];
    EXPECT_EQ(cellsOf(moved[1])[5], "442:2#1") << "the yellow crate stays: " << moved[1];
    EXPECT_NE(moved[ROWS].find("movesLeft 19 goals 216:3/3"), std::string::npos) << moved[ROWS];
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, CratesInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace

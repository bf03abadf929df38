// The level of ships and bear minions as they were first placed (a row of
// its own), played by the game itself: a red group that touches both boats
// (the left one wants red, the mirrored one any colour) and neither minion
// fills each boat by one, and at the move's end each minion walks into a
// neighbouring cube and leaves a cone where it stood. The boards it logs
// show all of it, and its pictures on a phone's and a tablet's stage are
// drawn with no clip or sequence missing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/TempFolder.h"

namespace {

// The level's row as the boats and minions were first placed on it.
const std::string ROW = "ships_and_minions_level.json";
constexpr std::size_t ROWS = 7;

// A cell as (column, row).
using CellAt = std::pair<std::size_t, std::size_t>;
using Cells = std::vector<CellAt>;

// The cells of the board that hold this token.
Cells cellsHolding(const std::vector<std::string>& board, const std::string& token) {
    Cells cells;
    for (std::size_t row = 0; row < ROWS && row < board.size(); ++row) {
        const std::vector<std::string> tokens = dromly::testing::cellsOf(board[row]);
        for (std::size_t column = 0; column < tokens.size(); ++column) {
            if (tokens[column] == token)
                cells.emplace_back(column, row);
        }
    }
    return cells;
}

bool adjacent(const CellAt& a, const CellAt& b) {
    const std::size_t dx = a.first > b.first ? a.first - b.first : b.first - a.first;
    const std::size_t dy = a.second > b.second ? a.second - b.second : b.second - a.second;
    return dx + dy == 1;
}

class ShipsAndMinionsInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(ShipsAndMinionsInTheGame, AGroupBesideBothBoatsFillsThemAndEachMinionWalksLeavingACone) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::playLogged(folder.path(), dromly::testing::levelRowOption(ROW), "2,5",
                                                 302, picture, 300, GetParam());
    const auto boards = dromly::testing::firstMoveBoards(run, ROWS);
    ASSERT_TRUE(boards) << run.code << run.err;
    const std::vector<std::string>& built = boards->built;
    const std::vector<std::string>& moved = boards->moved;
    // Both boats over the bottom row's two outer pairs of cells, the mirrored
    // one reporting the ship's type; the minions with the level's two lives.
    EXPECT_EQ(built[6].rfind("408:0#8 403:0 ", 0), 0u) << built[6];
    EXPECT_NE(built[6].find(" 408:0#8 403:0"), std::string::npos) << built[6];
    EXPECT_EQ(cellsHolding(built, "424:0#2").size(), 2u) << built[2];
    EXPECT_EQ(built[ROWS], "score 0 movesLeft 25 goals 408:2/2 424:2/2");

    EXPECT_EQ(dromly::testing::cellOf(moved[6], 0), "408:0#7") << "one red cube sucked in: " << moved[6];
    EXPECT_EQ(dromly::testing::cellOf(moved[6], 5), "408:0#7") << "one cube of any colour: " << moved[6];
    const auto minions = cellsHolding(moved, "424:0#2");
    const auto cones = cellsHolding(moved, "425:0#1");
    ASSERT_EQ(minions.size(), 2u) << "untouched, they keep their lives";
    ASSERT_EQ(cones.size(), 2u) << "each left a cone";
    for (const auto& minion : minions) {
        bool besideItsCone = false;
        for (const auto& cone : cones)
            besideItsCone = besideItsCone || adjacent(minion, cone);
        EXPECT_TRUE(besideItsCone) << minion.first << "," << minion.second;
    }
    EXPECT_NE(moved[ROWS].find("movesLeft 24 goals 408:2/2 424:2/2"), std::string::npos) << moved[ROWS];
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ShipsAndMinionsInTheGame, ::testing::Values("450x800", "768x1024"));

}  // namespace

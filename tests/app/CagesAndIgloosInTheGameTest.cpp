// The levels of bird cages and of igloos, played by the game itself: the
// boards it logs after each move show a group breaking one bar of a cage
// however many of its members touch it, the cages falling into the gaps and
// closing their bars again after a move that left them alone, and igloos
// melting a step, the plain one staying melted; the pictures are drawn with
// no clip missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/TempFolder.h"

namespace {

using Board = std::vector<std::vector<std::string>>;

// The cells of every "board settled" block of the log, row by row.
std::vector<Board> boardsOf(const std::string& log) {
    std::vector<Board> boards;
    std::istringstream lines(log);
    bool inBoard = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("board settled on frame ", 0) == 0) {
            boards.emplace_back();
            inBoard = true;
        } else if (inBoard && line.rfind("score ", 0) == 0) {
            inBoard = false;
        } else if (inBoard) {
            std::istringstream cells(line);
            boards.back().emplace_back();
            for (std::string cell; cells >> cell;)
                boards.back().back().push_back(cell);
        }
    }
    return boards;
}

struct Cell {
    int column;
    int row;
    const char* text;
};

struct Case {
    int level;
    const char* taps;
    // What the board holds after each move.
    std::vector<std::vector<Cell>> moves;
};

TEST(CagesAndIgloosInTheGame, TheTestLevelsShowBarsBrokenAndClosedAgainAndIgloosMelting) {
    const std::vector<Case> cases = {
        {65,
         "3,3;0,0",
         {// Five greens touch the lower cage, two the one above them, which
          // fell a row; the top cage fell into the gap.
          {{3, 4, "409:0#1"}, {5, 2, "409:0#1"}, {3, 1, "409:0#2"}},
          // The red pair breaks a bar of the left cage; the others closed theirs.
          {{1, 1, "409:0#1"}, {5, 2, "409:0#2"}, {3, 4, "409:0#2"}}}},
        {66,
         "1,0;3,1",
         {{{1, 1, "401:0#2"}, {5, 1, "402:0#3"}},
          // The plain igloo stays melted; the frosty one melts a step.
          {{1, 1, "401:0#2"}, {5, 1, "402:0#2"}, {1, 5, "402:0#3"}, {5, 5, "401:0#3"}}}},
    };
    for (const Case& c : cases) {
        const std::string level = std::to_string(c.level);
        TempFolder folder;
        const auto picture = folder.path() / "board.png";
        const auto run = dromly::testing::runDromly(
            "--headless --offline --level " + level + " --seed 4 --frames 400 --log-board --board-taps '" +
                c.taps + "' --storage '" + dromly::testing::taughtStorage(folder.path()).string() +
                "' --screenshot '" + picture.string() + "@390'",
            folder.path());
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<Board> boards = boardsOf(run.err);
        ASSERT_GE(boards.size(), c.moves.size() + 1) << level << run.err;
        for (std::size_t move = 0; move < c.moves.size(); ++move) {
            const Board& board = boards[move + 1];
            for (const Cell& cell : c.moves[move]) {
                ASSERT_GT(board.size(), static_cast<std::size_t>(cell.row)) << level;
                ASSERT_GT(board[cell.row].size(), static_cast<std::size_t>(cell.column)) << level;
                EXPECT_EQ(board[cell.row][cell.column], cell.text)
                    << "level " << level << " after move " << move + 1 << " at " << cell.column << ","
                    << cell.row;
            }
        }
        dromly::testing::expectBoardDrawnWhole(run, picture);
    }
}

}  // namespace

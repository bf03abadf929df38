// Boosters played by the game itself: the bombs of a booster chosen on the
// start panel are on the board when it first settles, and a player who owns
// a snowblower sweeps two rows with it without spending a move, the sweep
// drawn with no clip missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs the built game as a separate headless process and judges it by its exit code, the text in
// run.err and, in the sweep test, a screenshot. Each test makes its own temporary folder for the
// game's storage, so no saved state passes between them. The log is parsed into settled boards,
// each a list of cell rows ending in a score line, and the helpers read one count or one named
// value from such a board. The first test holds the first board to fixed counts; the second
// compares the first two boards.
const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::filesystem::path OWNER =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "owns_boosters" / "users.json";

using Board = std::vector<std::string>;

// The board's score line, which ends each logged block.
const std::string& countersOf(const Board& board) {
    return board.back();
}

// The score line is left out by row + 1 < size(), which also holds for an empty board, where
// size() - 1 would wrap round. The type must be followed by a colon, so "100" matches "100:0" but
// not "1001:0". A leading j is cut off first, so "j100:0" counts as well.
int countOfType(const Board& board, const std::string& type) {
    int count = 0;
    for (std::size_t row = 0; row + 1 < board.size(); ++row) {
        for (std::string cell : dromly::testing::cellsOf(board[row])) {
            if (!cell.empty() && cell[0] == 'j')
                cell.erase(0, 1);
            count += cell.rfind(type + ":", 0) == 0 ? 1 : 0;
        }
    }
    return count;
}

// Returns the word that follows the name: "score" in "score 70 movesLeft 20" gives "70". A name
// that is absent or stands last gives an empty string, on which std::stoi would throw.
std::string word(const std::string& counters, const std::string& name) {
    std::istringstream words(counters);
    for (std::string w; words >> w;) {
        if (w == name && words >> w)
            return w;
    }
    return {};
}

TEST(BoostersInTheGame, ChosenStripesAreOnTheBoardWhenItFirstSettles) {
    TempFolder folder;
    const auto run = dromly::testing::runDromly(
        "--headless --offline --level 5 --seed 4 --boosters stripes "
        "--frames 400 --log-board --storage '" +
            (folder.path() / "storage").string() + "'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<Board> boards = dromly::testing::settledBoards(run.err);
    ASSERT_FALSE(boards.empty()) << run.err;
    EXPECT_EQ(countOfType(boards[0], "100"), 1) << run.err;
    EXPECT_EQ(countOfType(boards[0], "101"), 1) << run.err;
}

TEST(BoostersInTheGame, AnOwnedSnowblowerSweepsTwoRowsWithoutSpendingAMove) {
    TempFolder folder;
    const auto storage = folder.path() / "storage";
    // The shell's redirection below creates the file but not its folder, so the folder has to
    // exist first.
    std::filesystem::create_directories(storage);
    ASSERT_EQ(
        dromly::testing::shell("'" + (BUILD / "tools" / "dromly-data").string() + "' encode '" +
                               OWNER.string() + "' > '" + (storage / "com.tolvane.DromlySO").string() + "'"),
        0);
    std::filesystem::create_directories(BUILD / "screenshots");
    const auto picture = BUILD / "screenshots" / "board-snowblower-sweep.png";
    const auto run = dromly::testing::runDromly(
        "--headless --level 5 --seed 4 --board-taps 'booster2:3,4' --frames 460 --log-board --storage '" +
            storage.string() + "' --screenshot '" + picture.string() + "@260'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("could not arm"), std::string::npos) << run.err;
    const std::vector<Board> boards = dromly::testing::settledBoards(run.err);
    ASSERT_GE(boards.size(), 2u) << run.err;
    EXPECT_EQ(word(countersOf(boards[1]), "movesLeft"), word(countersOf(boards[0]), "movesLeft"))
        << countersOf(boards[1]);
    EXPECT_GE(std::stoi(word(countersOf(boards[1]), "score")),
              std::stoi(word(countersOf(boards[0]), "score")) + 50)
        << "the booster's word and the cubes of two rows";
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

}  // namespace

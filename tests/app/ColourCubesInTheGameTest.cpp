// The level of chameleon and time-bomb cubes and a baby penguin, played by
// the game itself: the boards it logs after each move show a chameleon that
// took a new colour, a time bomb counting down, and the chick waiting on top;
// its picture is drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BoardRunChecks.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

// The board lines of every "board settled" block of the log.
std::vector<std::vector<std::string>> boardsOf(const std::string& log) {
    std::vector<std::vector<std::string>> boards;
    std::istringstream lines(log);
    bool inBoard = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("board settled on frame ", 0) == 0) {
            boards.emplace_back();
            inBoard = true;
        } else if (inBoard && line.rfind("score ", 0) == 0) {
            boards.back().push_back(line);
            inBoard = false;
        } else if (inBoard) {
            boards.back().push_back(line);
        }
    }
    return boards;
}

TEST(ColourCubesInTheGame, TheTestLevelShowsChameleonsRecolouringATimeBombCountingAndABabyPenguin) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::runDromly(
        "--headless --offline --level 61 --seed 4 --frames 240 --log-board --board-taps '0,0;5,1' --storage "
        "'" +
            (folder.path() / "storage").string() + "' --screenshot '" + picture.string() + "@231'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto boards = boardsOf(run.err);
    ASSERT_GE(boards.size(), 2u) << run.err;
    const std::vector<std::string>& built = boards[0];
    const std::vector<std::string>& moved = boards[1];
    ASSERT_EQ(built.size(), 8u);
    ASSERT_EQ(moved.size(), 8u);
    EXPECT_EQ(built[0].find("201:0"), 12u) << "the chick on top: " << built[0];
    EXPECT_NE(built[3].find("501:1#3"), std::string::npos) << built[3];
    EXPECT_NE(built[3].find("503:3#3"), std::string::npos) << built[3];
    EXPECT_NE(moved[3].find("503:3#2"), std::string::npos) << "one move down: " << moved[3];
    EXPECT_NE(built[1].find("522:2"), std::string::npos) << built[1];
    EXPECT_NE(moved[1].find("523:3"), std::string::npos) << "the yellow chameleon turned green: " << moved[1];
    EXPECT_NE(moved[7].find("movesLeft 14"), std::string::npos) << moved[7];
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

}  // namespace

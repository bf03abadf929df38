// The level of chameleon and time-bomb cubes and a baby penguin, played by
// the game itself: the boards it logs after each move show a chameleon that
// took a new colour, a time bomb counting down, and the chick waiting on top;
// its picture is drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ColourCubesInTheGame, TheTestLevelShowsChameleonsRecolouringATimeBombCountingAndABabyPenguin) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::playLevelLogged(folder.path(), 61, "0,0;5,1", 240, picture, 231);
    const auto boards = dromly::testing::firstMoveBoards(run, 7);
    ASSERT_TRUE(boards) << run.code << run.err;
    const std::vector<std::string>& built = boards->built;
    const std::vector<std::string>& moved = boards->moved;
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

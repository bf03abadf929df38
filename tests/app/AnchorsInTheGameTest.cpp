// The level of anchored cubes, played by the game itself: one tap on a red
// cube beside a red anchor takes a group holding two anchors, the plain one
// and the one over a jewel; the boards it logs show each freed cube in its
// anchor's cell and the anchor goal two tokens closer, and its picture is
// drawn with no texture or clip missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(AnchorsInTheGame, ATapFreesTheCubesOfBothAnchorsOfItsGroupAndTheirTokensCount) {
    TempFolder folder;
    const auto picture = folder.path() / "board.png";
    const auto run = dromly::testing::playLevelLogged(folder.path(), 63, "2,1", 262, picture, 260);
    const auto boards = dromly::testing::firstMoveBoards(run, 7);
    ASSERT_TRUE(boards) << run.code << run.err;
    const std::vector<std::string>& built = boards->built;
    const std::vector<std::string>& moved = boards->moved;
    EXPECT_EQ(dromly::testing::cellOf(built[1], 1), "431:1#1") << built[1];
    EXPECT_EQ(dromly::testing::cellOf(built[3], 2), "551:1#1m") << built[3];
    EXPECT_EQ(dromly::testing::cellOf(built[5], 1).front(), 'j')
        << "the random anchor lies on jelly: " << built[5];
    EXPECT_EQ(dromly::testing::cellOf(moved[1], 1), "1:1") << "a free red cube: " << moved[1];
    EXPECT_EQ(dromly::testing::cellOf(moved[3], 2), "1:1m") << "a free red jewel cube: " << moved[3];
    EXPECT_EQ(dromly::testing::cellOf(moved[1], 5), "432:2#1")
        << "the anchors the group missed stay: " << moved[1];
    EXPECT_EQ(built[7], "score 0 movesLeft 20 goals 217:6/6 2:25/25");
    EXPECT_NE(moved[7].find("movesLeft 19 goals 217:4/4"), std::string::npos) << moved[7];
    EXPECT_EQ(run.err.find("missingTexture"), std::string::npos) << run.err;
    dromly::testing::expectBoardDrawnWhole(run, picture);
}

}  // namespace

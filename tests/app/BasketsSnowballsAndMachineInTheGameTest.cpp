// The level of fish baskets, snowballs and the ice-cream machine, played by
// the game itself: a group beside the machine throws an ice cream (the
// ice-cream goal one closer, the machine still there), and a group beside
// the two-layer basket takes its top layer off; the boards it logs show
// both, and its pictures on a phone's and a tablet's stage are drawn with no
// clip or sequence missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BoardLog.h"
#include "tests/support/BoardRunChecks.h"
#include "tests/support/TempFolder.h"

namespace {

class BasketsSnowballsAndMachineInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(BasketsSnowballsAndMachineInTheGame,
       AGroupBesideTheMachineThrowsAnIceCreamAndOneBesideABasketOpensIt) {
    struct Case {
        const char* tap;
        std::string basket;
        std::string goals;
    };
    for (const Case& c : {Case{"3,2", "420:0#2", "movesLeft 24 goals 221:4/4 212:1/1 213:2/2"},
                          Case{"2,2", "421:0#1", "movesLeft 24 goals 221:4/4 212:1/1 213:3/3"}}) {
        TempFolder folder;
        const auto picture = folder.path() / "board.png";
        const auto run =
            dromly::testing::playLevelLogged(folder.path(), 68, c.tap, 262, picture, 260, GetParam());
        const auto boards = dromly::testing::firstMoveBoards(run, 7);
        ASSERT_TRUE(boards) << c.tap << run.code << run.err;
        const std::vector<std::string>& built = boards->built;
        const std::vector<std::string>& moved = boards->moved;
        EXPECT_EQ(dromly::testing::cellOf(built[1], 1), "420:0#2") << built[1];
        EXPECT_EQ(dromly::testing::cellOf(built[1], 5), "421:0#1") << built[1];
        EXPECT_EQ(dromly::testing::cellOf(built[3], 1), "406:406#1") << built[3];
        EXPECT_EQ(dromly::testing::cellOf(built[3], 4), "407:407#1") << built[3];
        EXPECT_EQ(dromly::testing::cellOf(built[3], 3), "400:0") << "the machine has no lives: " << built[3];
        EXPECT_EQ(built[7], "score 0 movesLeft 25 goals 221:4/4 212:1/1 213:3/3");
        EXPECT_EQ(dromly::testing::cellOf(moved[1], 1), c.basket) << c.tap << ": " << moved[1];
        EXPECT_EQ(dromly::testing::cellOf(moved[3], 3), "400:0")
            << c.tap << ": the machine stays: " << moved[3];
        EXPECT_NE(moved[7].find(c.goals), std::string::npos) << c.tap << ": " << moved[7];
        dromly::testing::expectBoardDrawnWhole(run, picture);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BasketsSnowballsAndMachineInTheGame,
                         ::testing::Values("450x800", "768x1024"));

}  // namespace

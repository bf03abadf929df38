/*
 * Tests the static helpers of GameBoardManager: waiting for a quiet board, naming what keeps it
 * busy, sorting objects by place or type, testing neighbours and running movements that end in a
 * callback. The tests that need a board call playLevel() and then mostly settle(), so that what
 * they disturb afterwards is the one thing left unstable. The wait tests hold the board busy
 * through the counter of DirtyManager, which the stable-board check reads, and step time with
 * seconds(). The geometric tests need no level, since positions alone decide them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/BlockRed.h"
#include "single/board/objects/BombRowBomb.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

class GameBoardManagerTest : public EngineFixture {
protected:
    // A cube of the tests at a cell, outside any registry.
    GameObjectPtr cubeAt(int32_t column, int32_t row) {
        // One cell is 80 units on a side, so column 1, row 2 stands at (80, 160). The sort and
        // neighbour tests rely on these positions alone.
        GameObjectPtr cube = made<BlockRed>();
        cube->setPosition(column * 80.0, row * 80.0);
        return cube;
    }
};

// --- Waits for a stable board -------------------------------------------------------------

TEST_F(GameBoardManagerTest, AWaitOnAStableBoardCallsBackInsideTheCall) {
    // The first check runs inside the call itself, so on a stable board the callback has already
    // run when the call returns, without any step of time.
    playLevel({"1 2", "3 4"});
    settle();
    ASSERT_TRUE(GameBoardManager::checkStableBoardCondition());
    int calls = 0;
    GameBoardManager::waitStableBoardAndDoCallback([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

// The counter is never lowered here, so every check finds the board busy. The checks fall at 0,
// 0.5, 1.0 and so on: ten of them are done by 4.5 s and the eleventh comes at 5.0 s. The two steps
// end at 4.99 s and 5.01 s, just either side of it, and the ten seconds after show that the wait
// does not go on checking.
TEST_F(GameBoardManagerTest, AWaitOnABoardThatNeverSettlesCallsBackOnceAtTheEleventhCheck) {
    playLevel({"1 2", "3 4"});
    settle();
    DirtyManager::setCounter(1);
    int calls = 0;
    GameBoardManager::waitStableBoardAndDoCallback([&] { ++calls; });
    seconds(4.99);
    EXPECT_EQ(calls, 0) << "ten checks, half a second apart, found it busy";
    seconds(0.02);
    EXPECT_EQ(calls, 1) << "the eleventh check, 5 s after the first, calls back anyway";
    seconds(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameBoardManagerTest, AWaitCallsBackAtTheFirstCheckThatFindsTheBoardStable) {
    playLevel({"1 2", "3 4"});
    settle();
    DirtyManager::setCounter(1);
    int calls = 0;
    GameBoardManager::waitStableBoardAndDoCallback([&] { ++calls; });
    seconds(1.2);
    // The checks at 0, 0.5 and 1.0 s found the board busy. Clearing the counter at 1.2 s calls
    // nothing by itself; the wait notices at its next check, 0.3 s later.
    DirtyManager::setCounter(0);
    EXPECT_EQ(calls, 0);
    seconds(0.3);
    EXPECT_EQ(calls, 1) << "the check at 1.5 s";
    seconds(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameBoardManagerTest, AWaitWithoutACallbackOnlyChecks) {
    playLevel({"1 2", "3 4"});
    settle();
    DirtyManager::setCounter(1);
    GameBoardManager::waitStableBoardAndDoCallback();
    // Six seconds run past the eleventh check at 5 s, where a wait calls back even on a busy
    // board, so a missing callback has to be passed over there.
    EXPECT_NO_THROW(seconds(6));
}

TEST_F(GameBoardManagerTest, AWaitLapsesWithItsBoard) {
    playLevel({"1 2", "3 4"});
    settle();
    DirtyManager::setCounter(1);
    int calls = 0;
    GameBoardManager::waitStableBoardAndDoCallback([&] { ++calls; });
    // Disposing the controller ends the wait as well: the 5 s at which it would have called back
    // anyway pass without a call.
    controller->dispose();
    seconds(6);
    EXPECT_EQ(calls, 0);
}

// --- The stable-board test --------------------------------------------------------------

TEST_F(GameBoardManagerTest, EachTermKeepsTheBoardFromBeingStable) {
    // Each case disturbs a settled board in one way and gives the term that firstUnstableTerm()
    // must then report. That call answers null for a stable board.
    struct Case {
        const char* what;
        std::function<void(GameFieldView&)> disturb;
        std::string term;
    };
    const std::vector<Case> cases = {
        {"a removal holds its counter", [](GameFieldView&) { DirtyManager::setCounter(2); }, "removal busy"},
        {"a bomb is activated",
         [](GameFieldView& board) {
             // Type 100 in the first cell of the level is a row bomb, which is why asBomb() can be
             // used on it.
             GameFieldView::getObjectFromCell(0, 0)->asBomb()->setIsActivated(true);
             static_cast<void>(board);
         },
         "bombs activated"},
        {"a bomb waits for its blast",
         [](GameFieldView&) { GameFieldView::getObjectFromCell(0, 0)->setExplodeTick(5000); },
         "bombs activated"},
    };
    for (const Case& c : cases) {
        // Every case plays a new level, and the null term asserted after settling shows that the
        // counter or bomb of the case before has not carried over.
        GameFieldView& board = playLevel({"100 2", "3 4"});
        settle();
        ASSERT_EQ(GameBoardManager::firstUnstableTerm(), nullptr) << c.what;
        c.disturb(board);
        const char* term = GameBoardManager::firstUnstableTerm();
        // This has to be an ASSERT: the next line builds a std::string from the pointer, which is
        // undefined for null.
        ASSERT_NE(term, nullptr) << c.what;
        EXPECT_EQ(std::string(term), c.term) << c.what;
        EXPECT_FALSE(GameBoardManager::checkStableBoardCondition()) << c.what;
    }
}

TEST_F(GameBoardManagerTest, AnActivatedBombOffTheBoardLeavesNoBombActivated) {
    GameFieldView& board = playLevel({"100 2", "3 4"});
    GameObjectPtr bomb = GameFieldView::getObjectFromCell(0, 0);
    bomb->asBomb()->setIsActivated(true);
    ASSERT_TRUE(GameBoardManager::hasBombsActivated());
    // The test still holds the bomb and never resets its flag, so the answer changes because the
    // bomb has left the board, not because it was deactivated.
    board.removeObjectFromGameField(bomb);
    EXPECT_FALSE(GameBoardManager::hasBombsActivated());
}

// --- Sort orders ------------------------------------------------------------------------

TEST_F(GameBoardManagerTest, SortOrdersOfThreeObjectsOnATwoByTwoBoard) {
    playLevel({"1 1", "1 1"});
    using Sort = GameBoardManager::Objects& (*)(GameBoardManager::Objects&);
    struct Case {
        const char* what;
        Sort sort;
        std::string order;
    };
    const std::vector<Case> cases = {
        {"top-bottom, left-right", &GameBoardManager::sortArrayByXYTopBottomLeftRight, "ABC"},
        {"left-right, top-bottom", &GameBoardManager::sortArrayByXYLeftRightTopBottom, "ACB"},
        {"right-left: bottom to top in a column", &GameBoardManager::sortArrayByXYRightLeftTopBottom, "BCA"},
        {"bottom-top, left-right", &GameBoardManager::sortArrayByXYBottomTopLeftRight, "CAB"},
        {"left-right, bottom-top", &GameBoardManager::sortArrayByXYLeftRightBottomTop, "CAB"},
    };
    // The three cubes form an L: A top left, B to its right, C below A. Rows count downwards, so
    // an order that goes bottom to top takes C before A. Right to left, for example, takes B first
    // and then the left column from below, giving BCA.
    const GameObjectPtr a = cubeAt(0, 0);
    const GameObjectPtr b = cubeAt(1, 0);
    const GameObjectPtr c = cubeAt(0, 1);
    auto name = [&](const GameObjectPtr& object) { return object == a ? 'A' : object == b ? 'B' : 'C'; };
    for (const Case& test : cases) {
        for (const GameBoardManager::Objects& start :
             {GameBoardManager::Objects{a, b, c}, GameBoardManager::Objects{c, b, a},
              GameBoardManager::Objects{b, a, c}}) {
            // The sort changes the list it is given, so each run works on a copy. Three starting
            // orders show that the result does not depend on the input order.
            GameBoardManager::Objects list = start;
            GameBoardManager::Objects& sorted = test.sort(list);
            EXPECT_EQ(&sorted, &list) << test.what << ": sorted in place";
            std::string order;
            for (const GameObjectPtr& object : list)
                order += name(object);
            EXPECT_EQ(order, test.order) << test.what;
        }
    }
}

// The list starts as bomb, cube, so the sort by type has to swap them. Lists of no and one element
// must come back as they were.
TEST_F(GameBoardManagerTest, SortingByTypeAndSortingShortListsKeepTheList) {
    playLevel({"1 1", "1 1"});
    GameObjectPtr bomb = made<BombRowBomb>();
    GameObjectPtr cube = cubeAt(1, 1);
    GameBoardManager::Objects list{bomb, cube};
    GameBoardManager::sortArrayByObjectType(list);
    EXPECT_EQ(list, (GameBoardManager::Objects{cube, bomb}));

    GameBoardManager::Objects empty;
    EXPECT_TRUE(GameBoardManager::sortArrayByXYTopBottomLeftRight(empty).empty());
    GameBoardManager::Objects one{cube};
    EXPECT_EQ(GameBoardManager::sortArrayByXYRightLeftTopBottom(one), (GameBoardManager::Objects{cube}));
}

// --- Neighbourhood ------------------------------------------------------------------------

TEST_F(GameBoardManagerTest, AdjacentMeansSharingASide) {
    // The centre is cell (1, 1). The first four cases touch it on a side, the next two at a
    // corner, and the last two lie two cells away in a straight line.
    struct Case {
        int32_t column;
        int32_t row;
        bool adjacent;
    };
    const std::vector<Case> cases = {
        {2, 1, true},  {0, 1, true},  {1, 0, true},  {1, 2, true},
        {2, 2, false}, {0, 0, false}, {3, 1, false}, {1, 3, false},
    };
    const GameObjectPtr centre = cubeAt(1, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(GameBoardManager::isAdjacent(*centre, *cubeAt(c.column, c.row)), c.adjacent)
            << c.column << "," << c.row;
    }
    EXPECT_FALSE(GameBoardManager::isAdjacent(*centre, *centre)) << "an object with itself";
}

TEST_F(GameBoardManagerTest, TheSecondCellOfAShipIsABodyPartOfAShip) {
    // The ship stands at (0, 0) and also covers (1, 0), whose object counts as a body part; the
    // ship itself does not.
    GameFieldView& board = playLevel({"408 2 3", "4 1 2"});
    EXPECT_TRUE(GameBoardManager::isBodyPartOfShip(*GameFieldView::getObjectFromCell(1, 0)));
    EXPECT_FALSE(GameBoardManager::isBodyPartOfShip(*GameFieldView::getObjectFromCell(0, 0))) << "the ship";
    EXPECT_FALSE(GameBoardManager::isBodyPartOfShip(*GameFieldView::getObjectFromCell(2, 0)));
    static_cast<void>(board);
}

// --- Movements that end in a callback ------------------------------------------------------

TEST_F(GameBoardManagerTest, AMoveTweenCallsBackOnTimeEvenWhenItsObjectIsDisposedOnTheWay) {
    GameObjectPtr cube = cubeAt(0, 0);
    int calls = 0;
    // The last two arguments are the duration and the delay, so the end is due at 0.75 s. At 0.5 s
    // the cube has been moving for 0.25 s and is disposed; the checks at 0.7 s and 0.8 s show that
    // the callback keeps its time regardless.
    GameBoardManager::runMoveTween(
        cube, 160, 240, [&] { ++calls; }, {}, 0.5, 0.25);
    seconds(0.5);
    EXPECT_GT(cube->x(), 0) << "under way";
    cube->dispose();
    seconds(0.2);
    EXPECT_EQ(calls, 0);
    seconds(0.1);
    EXPECT_EQ(calls, 1) << "0.25 s delay + 0.5 s";
}

TEST_F(GameBoardManagerTest, MoveAndShrinkTweensWithoutACallbackOnlyMove) {
    withView();
    GameObjectPtr moved = cubeAt(0, 0);
    GameObjectPtr shrunk = cubeAt(1, 0);
    GameBoardManager::runMoveTween(moved, 160, 240);
    GameBoardManager::runShrinkTween(shrunk, 120, 40, {}, {}, 0.4);
    // One second outlasts both movements, the shrink of 0.4 s and the move with its default
    // duration. Both reach their targets, but the shrink also ends at scale 0 while the move
    // leaves the scale at 1.
    seconds(1);
    EXPECT_DOUBLE_EQ(moved->x(), 160);
    EXPECT_DOUBLE_EQ(moved->y(), 240);
    EXPECT_DOUBLE_EQ(shrunk->x(), 120);
    EXPECT_DOUBLE_EQ(shrunk->y(), 40);
    ASSERT_TRUE(shrunk->displayObject());
    EXPECT_FLOAT_EQ(shrunk->displayObject()->scaleX(), 0);
    EXPECT_FLOAT_EQ(moved->displayObject()->scaleX(), 1);
}

}  // namespace
}  // namespace dromly::testing

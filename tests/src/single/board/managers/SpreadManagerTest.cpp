// One step of a spreading object: which neighbour it may take, what it makes
// there, and the column that is still filling, which stops the step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "single/board/managers/SpreadManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "tests/src/single/board/TurnEndFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Each test lays out a small board with startLevel, one string a row and one type code a cell, and
// then questions the SpreadManager about a spreader standing on it. canSpread answers with the
// target cell or with nothing, and doSpread with the object it made or null, so refusals and
// results are read off the return values and the cells afterwards. Cells are given as (column,
// row), counted from 0 at the top left.
class SpreadManagerTest : public TurnEndFixture {
protected:
    SpreadManager& spread() { return *GameController::getSpreadManager(); }
    // Gives a type id as layout text, so that a row can name its type instead of a bare number.
    static std::string code(int32_t type) { return std::to_string(type); }
};

TEST_F(SpreadManagerTest, EachSpreaderTakesOnlyTheNeighboursItMay) {
    struct Case {
        const char* neighbour;
        std::string code;
        // Puts the neighbour into its state after the level has started, since the row itself
        // carries just a type code.
        std::function<void(AbstractGameObject&)> prepare;
        bool oil;
        bool minion;
    };
    const auto none = [](AbstractGameObject&) {};
    // The last two values of a case are the answers for the oil and for the minion; an empty cell,
    // for example, is open to the oil and closed to the minion.
    const std::vector<Case> cases = {
        {"an empty cell", "0", none, true, false},
        {"a plain cube", "1", none, true, true},
        {"a bomb", code(Id::OBJECT_BOMB_ROW_BOMB), none, true, true},
        {"an activated bomb", code(Id::OBJECT_BOMB_ROW_BOMB),
         [](AbstractGameObject& o) { o.asBomb()->setIsActivated(true); }, false, true},
        {"a bomb scheduled for a blast", code(Id::OBJECT_BOMB_ROW_BOMB),
         [](AbstractGameObject& o) { o.setExplodeTick(5000); }, true, true},
        {"a chameleon cube", code(Id::OBJECT_BLOCK_CHAMELEON_RED), none, true, false},
        {"a jewel cube", code(Id::OBJECT_BLOCK_GREEN_MARKED), none, true, false},
        {"a time-bomb cube", code(Id::OBJECT_BLOCK_RED_TIME_BOMB), none, false, false},
        {"a cube scheduled for a blast", "1", [](AbstractGameObject& o) { o.setExplodeTick(5000); }, false,
         false},
        {"a falling cube", "1", [](AbstractGameObject& o) { o.setIsStable(false); }, false, false},
        {"a hole", "9", none, false, false},
        {"an obstacle", code(Id::OBJECT_TASKITEM_IGLOO), none, false, false},
        {"a toy", code(Id::OBJECT_TOY_ANCHOR_CUBE_COMMON), none, false, false},
    };
    for (const Case& c : cases) {
        for (int32_t spreader : {Id::OBJECT_TASKITEM_OIL, Id::OBJECT_TASKITEM_BEAR_MINION}) {
            // The row is two cells long with the spreader at column 0, so (1, 0) is the one
            // neighbour it has on the board. A fresh level for each pair keeps the prepared state
            // of one spreader's neighbour from reaching the other.
            startLevel({code(spreader) + " " + c.code});
            // An empty cell gives no object here, so there is nothing to prepare.
            if (GameObjectPtr neighbour = GameFieldView::getObjectFromCell(1, 0))
                c.prepare(*neighbour);
            const bool expected = spreader == Id::OBJECT_TASKITEM_OIL ? c.oil : c.minion;
            const auto target = spread().canSpread(*GameFieldView::getObjectFromCell(0, 0));
            EXPECT_EQ(target.has_value(), expected) << spreader << " onto " << c.neighbour;
            // The optional may be dereferenced only when it holds a cell.
            if (target) {
                EXPECT_EQ(*target, cell(1, 0)) << spreader << " onto " << c.neighbour;
            }
        }
    }
}

TEST_F(SpreadManagerTest, TheFirstQualifyingNeighbourInTheOrderLeftRightUpDownIsTaken) {
    // Left of the oil at (1, 1) is a hole, so the search passes on to the right and takes (2, 1),
    // before it would come to the cube below.
    startLevel({"1 9 1", "9 423 1", "1 1 1"});
    EXPECT_EQ(spread().canSpread(*at<TestOil>(1, 1)), cell(2, 1)) << "left is a hole";
    // All four neighbours qualify, so the order alone decides and left, (0, 1), wins.
    startLevel({"1 1 1", "1 424 1", "1 1 1"});
    EXPECT_EQ(spread().canSpread(*at<TestMinion>(1, 1)), cell(0, 1));
    // Left is empty, which a minion refuses, and right is a hole; up at (1, 0) then comes before
    // down at (1, 2).
    startLevel({"1 2 1", "0 424 9", "1 3 1"});
    EXPECT_EQ(spread().canSpread(*at<TestMinion>(1, 1)), cell(1, 0)) << "never into the empty cell";
}

TEST_F(SpreadManagerTest, ARandomSpreaderStillTakesOnlyAQualifyingNeighbour) {
    // Three of the four neighbours are holes, so whatever order is drawn the answer has to be (2,
    // 1). The repeats give a wrong draw a chance to show.
    startLevel({"9 9 9", "9 423 1", "9 9 9"});
    auto oil = at<TestOil>(1, 1);
    oil->randomSpread = true;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(spread().canSpread(*oil), cell(2, 1));
}

TEST_F(SpreadManagerTest, AnObjectEnteringTheCandidatesColumnStopsTheStep) {
    startLevel({"1 423 1", "1 1 1"});
    // A cube on its way in above column 0, where the first candidate lies.
    registry().createObject(Id::OBJECT_BLOCK_RED, 0, -1, true);
    auto oil = at<TestOil>(1, 0);
    // The cube at (2, 0) would qualify by itself. The filling column of the first candidate ends
    // the whole search instead of passing it on to the next neighbour.
    EXPECT_FALSE(spread().canSpread(*oil)) << "not even to the right";
    EXPECT_EQ(spread().doSpread(*oil), nullptr);
    // The cube on the right was not taken by doSpread either.
    EXPECT_EQ(typeAt(2, 0), Id::OBJECT_BLOCK_RED);
    // One entering from below counts the same.
    startLevel({"1 423 1", "1 1 1"});
    // The board has rows 0 and 1, so row 3 lies below it as row -1 lies above it.
    registry().createObject(Id::OBJECT_BLOCK_RED, 0, 3, true);
    EXPECT_FALSE(spread().canSpread(*at<TestOil>(1, 0)));
}

TEST_F(SpreadManagerTest, AnObjectThatDoesNotSpreadHasNoTarget) {
    startLevel({"1 2"});
    // A plain cube may be asked as well: the answer is nothing and null, not a failure.
    EXPECT_FALSE(spread().canSpread(*GameFieldView::getObjectFromCell(0, 0)));
    EXPECT_EQ(spread().doSpread(*GameFieldView::getObjectFromCell(0, 0)), nullptr);
}

TEST_F(SpreadManagerTest, OilCoversTheCubeAndHoldsTheJewelOfAJewelCube) {
    struct Case {
        std::string neighbour;
        int32_t made;
    };
    for (const Case& c :
         {Case{"1", Id::OBJECT_TASKITEM_OIL},
          Case{std::to_string(Id::OBJECT_BLOCK_GREEN_MARKED), Id::OBJECT_TASKITEM_OIL_JEWEL_GREEN},
          Case{"0", Id::OBJECT_TASKITEM_OIL}}) {
        startLevel({"423 " + c.neighbour});
        // Kept before the spread, because afterwards the cell answers with the new object. It is
        // null for the case of the empty cell.
        GameObjectPtr covered = GameFieldView::getObjectFromCell(1, 0);
        GameObjectPtr made = spread().doSpread(*at<TestOil>(0, 0));
        ASSERT_TRUE(made) << c.neighbour;
        EXPECT_EQ(made->objectType(), c.made) << c.neighbour;
        EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), made);
        EXPECT_TRUE(made->isGenerated());
        EXPECT_TRUE(made->isStable());
        if (!covered)
            continue;
        // The covered object leaves the board and is disposed in two separate steps: its cell is
        // free for the oil at once, while the object lives on for a while.
        EXPECT_FALSE(covered->isOnBoard()) << "off the board at once";
        EXPECT_FALSE(covered->isDisposed());
        seconds(0.9);
        EXPECT_FALSE(covered->isDisposed());
        // Together with the 0.9 s before, 1.1 s have passed, so the two checks enclose the
        // disposal at one second.
        seconds(0.2);
        EXPECT_TRUE(covered->isDisposed()) << "a second later";
    }
}

TEST_F(SpreadManagerTest, TheMinionWalksIntoTheTargetAndLeavesAConeBehind) {
    startLevel({"424 2 3"});
    auto minion = at<TestMinion>(0, 0);
    // Held by the test, since its cell belongs to the minion after the step.
    GameObjectPtr cube = GameFieldView::getObjectFromCell(1, 0);
    // What comes back is the cone left in the old cell, not the minion that moved.
    GameObjectPtr cone = spread().doSpread(*minion);
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->objectType(), Id::OBJECT_TASKITEM_CONE);
    EXPECT_TRUE(cone->isGenerated());
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), cone);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), minion);
    // Column 1 begins at x 80, so the minion's position has moved along with its cell.
    EXPECT_EQ(minion->x(), 80);
    EXPECT_TRUE(cube->isDisposed()) << "the cube it stepped on goes at once";
    EXPECT_EQ(typeAt(2, 0), Id::OBJECT_BLOCK_GREEN);
}

TEST_F(SpreadManagerTest, ANewMoveClearsTheFlagsOfTheLast) {
    startLevel({"1 2"});
    // The flags are static and outlive a level, so they are raised first; otherwise the checks
    // below could pass without reset() doing anything.
    SpreadManager::wasOilAlreadySpread = true;
    SpreadManager::wasOilDisposed = true;
    SpreadManager::wasSnowblowerAlreadySpread = true;
    spread().reset();
    EXPECT_FALSE(SpreadManager::wasOilAlreadySpread);
    EXPECT_FALSE(SpreadManager::wasOilDisposed);
    EXPECT_FALSE(SpreadManager::wasSnowblowerAlreadySpread);
    // Raised again because reset() has just cleared it, so that the new level has something to
    // clear.
    SpreadManager::wasOilDisposed = true;
    startLevel({"1 2"});
    EXPECT_FALSE(SpreadManager::wasOilDisposed) << "nor does a new level inherit them";
}

}  // namespace
}  // namespace dromly::testing

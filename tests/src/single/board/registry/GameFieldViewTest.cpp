// The board registry: a level built from its layout, placed obstacles and
// multi-cell bodies; cell lookups in slot order that follow objects as they
// move; registration, removal and disposal; snapshots, bounds, sweeps and
// the draw order; the flood fills of groups and touching bombs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/utils/RandomSource.h"
#include "single/board/objects/AbstractBlockChameleon.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/BlockRed.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Builds small levels from text layouts and checks what the registry reports about them, then
// moves, adds, removes or marks objects and checks again. In a layout each string is a row and
// each token a cell, while lookups take the column first and the row second. The object and jelly
// lists are static, so they outlast a single controller and answer for whichever board was made
// last; cell lookups read the live objects, while the matrix lookups read a snapshot that has to
// be refreshed. Where several objects could answer for one cell, slot order decides, and many
// expectations here depend on it. Settings that affect construction, such as a view or a
// registered type, are put in place before startLevel.
class GameFieldViewTest : public LevelFixture {};

// --- Level build --------------------------------------------------------------------

TEST_F(GameFieldViewTest, CellCodesBuildCubesHolesAndJelly) {
    // The j prefix adds a jelly tile under whatever the rest of the token builds, so "j9" gives a
    // hole with jelly and a bare "j" gives jelly in an otherwise empty cell. Both 0 and 7 leave
    // their cells without an object here.
    GameFieldView& board = startLevel({"j1 0 7", "9 j9 j"});
    EXPECT_EQ(GameFieldView::gameFieldRows(), 2);
    EXPECT_EQ(GameFieldView::gameFieldColumns(), 3);

    struct Expected {
        int32_t column;
        int32_t row;
        int32_t type;
        bool jelly;
    };
    const std::vector<Expected> cells = {
        {0, 0, Id::OBJECT_BLOCK_RED, true},
        {1, 0, 0, false},
        {2, 0, 0, false},
        {0, 1, Id::OBJECT_BLOCK_HOLE, false},
        {1, 1, Id::OBJECT_BLOCK_HOLE, true},
        {2, 1, 0, true},
    };
    for (const Expected& e : cells) {
        EXPECT_EQ(typeAt(e.column, e.row), e.type) << e.column << "," << e.row;
        EXPECT_EQ(GameFieldView::getJellyFromCell(e.column, e.row) != nullptr, e.jelly)
            << e.column << "," << e.row;
        // The snapshots are read without a call to updateMatrixes, so building the level must
        // already have filled them.
        EXPECT_EQ(GameFieldView::getObjectFromMatrixCell(e.column, e.row) != nullptr, e.type != 0);
        EXPECT_EQ(GameFieldView::getJellyFromMatrixCell(e.column, e.row) != nullptr, e.jelly);
    }
    // The three tiles are those of j1, j9 and j. They are kept in a list of their own, which is
    // why a tile never competes with the cube or hole in the same cell.
    EXPECT_EQ(GameFieldView::getAllJelly().size(), 3u);
    for (const GameObjectPtr& tile : GameFieldView::getAllJelly()) {
        EXPECT_EQ(tile->objectType(), Id::OBJECT_BLOCK_JELLY);
        EXPECT_FALSE(tile->isOnBoard()) << "jelly never occupies a cell";
        EXPECT_EQ(tile->displayObject(), nullptr) << "no view on this board";
    }
    // The slot list may hold null entries, so a walk over it has to test each pointer before using
    // it.
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (!object)
            continue;
        EXPECT_TRUE(object->isStable());
        EXPECT_FALSE(object->isFirstTurn()) << "layout objects have had their first turn";
        EXPECT_TRUE(object->isOnBoard());
    }
    EXPECT_EQ(board.getObjectCountByType(Id::OBJECT_BLOCK_HOLE), 2);
    EXPECT_EQ(board.getTouchedObject(cell(0, 0)), GameFieldView::getObjectFromCell(0, 0));
    // Columns run from 0 to 2, so column 3 is off the board and the touch finds nothing instead of
    // reading outside it.
    EXPECT_EQ(board.getTouchedObject(cell(3, 0)), nullptr);
}

// Slots are filled row by row from the top left: the types 1, 2, 3, 4 come back in the order in
// which the layout is read. Lookups and queries that answer in slot order start from this
// arrangement.
TEST_F(GameFieldViewTest, TheObjectListStartsWithOneSlotPerCell) {
    startLevel({"1 2", "3 4"});
    ASSERT_EQ(GameFieldView::objects().size(), 4u);
    EXPECT_EQ(typesOf(GameFieldView::objects()), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(GameFieldViewTest, JellyLiesOnTheCharactersLayerAndCubesOnTheObjectsLayer) {
    // The view is set up before the level is built, because objects made on a board without a view
    // have no display object to look at.
    withView();
    startLevel({"j1 2"});
    ASSERT_EQ(GameFieldView::getAllJelly().size(), 1u);
    const GameObjectPtr tile = GameFieldView::getAllJelly().front();
    EXPECT_EQ(tile->displayObject()->parent(), charactersLayer.get());
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0)->displayObject()->parent(), objectsLayer.get());
    // One tile on one layer and two cubes on the other: the jelly of the first cell adds nothing
    // to the objects layer.
    EXPECT_EQ(charactersLayer->numChildren(), 1);
    EXPECT_EQ(objectsLayer->numChildren(), 2);
}

TEST_F(GameFieldViewTest, BoundsTrimRowsAndColumnsMadeOfHolesOnly) {
    struct Case {
        std::vector<std::string> layout;
        int32_t firstRow, lastRow, firstColumn, lastColumn;
    };
    // In the first layout the outer ring is all holes, so rows and columns shrink from 0..4 to
    // 1..3; the 0 in the middle trims nothing. In the last one every row and column is holes,
    // which would leave no board at all, so the bounds stay at the full 0..1.
    const std::vector<Case> cases = {
        {{"9 9 9 9 9", "9 1 2 3 9", "9 1 0 3 9", "9 1 2 3 9", "9 9 9 9 9"}, 1, 3, 1, 3},
        {{"1 2 3", "4 5 1"}, 0, 1, 0, 2},
        // An empty cell is not a hole.
        {{"0 9", "9 9"}, 0, 0, 0, 0},
        {{"9 9", "9 9"}, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        startLevel(c.layout);
        EXPECT_EQ(GameFieldView::gameFieldFirstRow(), c.firstRow) << c.layout.front();
        EXPECT_EQ(GameFieldView::gameFieldLastRow(), c.lastRow) << c.layout.front();
        EXPECT_EQ(GameFieldView::gameFieldFirstColumn(), c.firstColumn) << c.layout.front();
        EXPECT_EQ(GameFieldView::gameFieldLastColumn(), c.lastColumn) << c.layout.front();
    }
    // Of the four layouts only the last gives 0, 1, 0, 1, so this line can only come from the
    // board made of holes, even though the console was not cleared between the cases.
    EXPECT_TRUE(
        logged("gameFieldFirstRow,0,gameFieldLastRow,1,gameFieldFirstColumn,0,gameFieldLastColumn,1"));
}

// --- Placed obstacles and multi-cell bodies ------------------------------------------

Value taskItem(int32_t type, int32_t column, int32_t row, int32_t lives = 3, int32_t featured = 0) {
    // The calls that leave out the last arguments get 3 lives and colour 0. The featured colour is
    // what a boss later reports as its immunityColor.
    return {{"objectType", type},
            {"cellX", column},
            {"cellY", row},
            {"lives", lives},
            {"featuredObjectColor", featured}};
}

TEST_F(GameFieldViewTest, ATaskItemReplacesALayoutCubeButSharesAHolesCell) {
    // The two igloos differ only in what the layout puts under them: a red cube at column 0 and a
    // hole at column 2. Their lives, 4 and 2, tell them apart afterwards.
    startLevel(
        {"1 2 9"},
        {{"taskitems",
          {taskItem(Id::OBJECT_TASKITEM_IGLOO, 0, 0, 4), taskItem(Id::OBJECT_TASKITEM_IGLOO, 2, 0, 2)}}});
    const GameObjectPtr item = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_EQ(typeAt(0, 0), Id::OBJECT_TASKITEM_IGLOO);
    EXPECT_EQ(item->getRestLives(), 4);
    EXPECT_TRUE(item->isStable());
    EXPECT_TRUE(item->isFirstTurn()) << "a placed obstacle keeps its first turn";
    EXPECT_EQ(registry().getObjectCountByType(Id::OBJECT_BLOCK_RED), 0) << "the cube it replaced is gone";

    // The hole came first in slot order, so the cell still answers the hole.
    EXPECT_EQ(typeAt(2, 0), Id::OBJECT_BLOCK_HOLE);
    // The cell lookup cannot show the second igloo because the hole answers first, so it is found
    // by type through the slot list. That list puts the igloo at column 0 before the one at column
    // 2.
    const GameFieldView::Objects igloos = GameFieldView::getAllObjectsByType(Id::OBJECT_TASKITEM_IGLOO);
    ASSERT_EQ(igloos.size(), 2u);
    EXPECT_EQ(igloos[1]->getCellX(), 2);
    EXPECT_EQ(igloos[1]->getRestLives(), 2);
}

TEST_F(GameFieldViewTest, TaskItemRecordsTheBoardCannotPlaceAreSkippedWithALine) {
    struct Case {
        const char* fault;
        Value record;
    };
    // Each record has one thing wrong, so a skipped line can be put down to that fault. The record
    // with no cell matters because reading the missing values as 0, 0 would quietly replace the
    // first cube.
    const std::vector<Case> cases = {
        {"a type without a class", taskItem(Id::OBJECT_TASKITEM_CAGE, 0, 0)},
        {"a type without lives", taskItem(Id::OBJECT_BLOCK_ANCHOR_RED, 0, 0)},
        {"a cell off the board", taskItem(Id::OBJECT_TASKITEM_IGLOO, 3, 0)},
        {"a row above the board", taskItem(Id::OBJECT_TASKITEM_IGLOO, 0, -1)},
        {"no cell", {{"objectType", Id::OBJECT_TASKITEM_IGLOO}, {"lives", 2}}},
        {"not a record", Value(Id::OBJECT_TASKITEM_IGLOO)},
    };
    for (const Case& c : cases) {
        // The console is emptied for each case; otherwise the lines of earlier records would add
        // up and the count of one would fail from the second case on.
        console.clear();
        startLevel({"1 2 3"}, {{"taskitems", {c.record}}});
        // A skipped record must leave no trace: the layout cubes keep their slots, and nothing is
        // removed before the record has been found good.
        EXPECT_EQ(typesOf(GameFieldView::objects()), (std::vector<int32_t>{1, 2, 3})) << c.fault;
        EXPECT_EQ(countLogged("skipped"), 1) << c.fault;
    }
}

TEST_F(GameFieldViewTest, APlacedObstacleTakesItsColourAndItsOwnThrowBag) {
    // The seed makes the run repeatable. The order of a bag is still not part of what is checked,
    // which is why a copy is sorted before the comparison.
    RandomSource::seed(7);
    // Two bosses of 2x2 cells at columns 0 and 2 fill the 4x2 board exactly, so neither takes a
    // cell of the other. The second one falls back on the default lives and colour.
    startLevel({"1 1 1 1", "1 1 1 1"},
               {{"taskitems",
                 {taskItem(Id::OBJECT_TASKITEM_BOSS, 0, 0, 5, 3), taskItem(Id::OBJECT_TASKITEM_BOSS, 2, 0)}},
                {"bossThrow",
                 {{"throwObjects", {{{"objectType", 406}, {"rate", 2}}, {{"objectType", 409}, {"rate", 1}}}},
                  {"throwInterval", 4}}}});
    const GameFieldView::Objects bosses = GameFieldView::getAllObjectsByType(Id::OBJECT_TASKITEM_BOSS);
    ASSERT_EQ(bosses.size(), 2u);
    EXPECT_EQ(bosses[0]->immunityColor(), 3);
    EXPECT_EQ(bosses[0]->getRestLives(), 5);
    for (const GameObjectPtr& boss : bosses) {
        std::vector<int32_t> bag = boss->throwObjects();
        std::sort(bag.begin(), bag.end());
        // The rate is the number of copies in the bag: 406 at rate 2 and 409 at rate 1 give three
        // entries.
        EXPECT_EQ(bag, (std::vector<int32_t>{406, 406, 409}));
        EXPECT_EQ(boss->throwInterval(), 4);
    }
    // The addresses are compared, not the contents, since two equal bags could still be one shared
    // bag and a draw by one boss would then change the other's.
    EXPECT_NE(&bosses[0]->throwObjects(), &bosses[1]->throwObjects()) << "every thrower has its own bag";
}

TEST_F(GameFieldViewTest, MultiCellBodiesGetThePartsThatFitOnTheBoard) {
    struct Case {
        const char* where;
        int32_t type;
        int32_t column;
        int32_t row;
        Cells parts;
    };
    // Parts are listed from the right-hand neighbour round to the cell below: right, below right,
    // below. Those off the board are left out, so a boss at 2, 0 on this 3x3 board loses column 3
    // and keeps only 2, 1, and one at 2, 2 keeps none.
    const std::vector<Case> cases = {
        {"2x2 inside", Id::OBJECT_TASKITEM_BOSS, 0, 0, {{1, 0}, {1, 1}, {0, 1}}},
        {"2x2 in the last column", Id::OBJECT_TASKITEM_BOSS, 2, 0, {{2, 1}}},
        {"2x2 in the last row", Id::OBJECT_TASKITEM_BOSS, 0, 2, {{1, 2}}},
        {"2x2 in the corner", Id::OBJECT_TASKITEM_BOSS, 2, 2, {}},
        {"2x1 inside", Id::OBJECT_TASKITEM_SHIP, 1, 1, {{2, 1}}},
        {"2x1 in the last column", Id::OBJECT_TASKITEM_SHIP, 2, 2, {}},
    };
    for (const Case& c : cases) {
        startLevel({"1 2 3", "4 5 9", "1 2 3"}, {{"taskitems", {taskItem(c.type, c.column, c.row)}}});
        const GameObjectPtr master = GameFieldView::getObjectFromCell(c.column, c.row);
        ASSERT_TRUE(master && master->objectType() == c.type) << c.where;
        EXPECT_EQ(cellsOf(master->bodyParts()), c.parts) << c.where;
        for (const GameObjectPtr& part : master->bodyParts()) {
            // The link is checked from both ends: the cell must answer with the part itself, and
            // the part must lead back to its master, as hits on a part are judged by the master.
            EXPECT_EQ(GameFieldView::getObjectFromCell(part->getCellX(), part->getCellY()), part) << c.where;
            EXPECT_EQ(part->masterObject(), master) << c.where;
            EXPECT_TRUE(part->isStable()) << c.where;
            EXPECT_TRUE(part->isFirstTurn()) << c.where;
        }
        // The layout has a single hole, at 2, 1, and no master is placed on it. It is gone exactly
        // when a part lands there, unlike the hole under a placed obstacle, which stays and shares
        // its cell.
        const int32_t holes = registry().getObjectCountByType(Id::OBJECT_BLOCK_HOLE);
        const bool partOnHole =
            std::find(c.parts.begin(), c.parts.end(), std::make_pair(2, 1)) != c.parts.end();
        EXPECT_EQ(holes, partOnHole ? 0 : 1) << c.where << ": a part replaces a hole too";
    }
}

TEST_F(GameFieldViewTest, AMultiCellObjectLeavesAndGoesWithItsParts) {
    GameFieldView& board =
        startLevel({"1 2", "3 4"}, {{"taskitems", {taskItem(Id::OBJECT_TASKITEM_BOSS, 0, 0)}}});
    const GameObjectPtr boss = GameFieldView::getObjectFromCell(0, 0);
    // This is a copy of the list, so the parts can still be examined after the boss has been taken
    // off and disposed of.
    const GameFieldView::Objects parts = boss->bodyParts();
    ASSERT_EQ(parts.size(), 3u);

    // Taking off and disposing are separate steps: this one frees the slots of the whole body and
    // leaves the objects usable, and only disposeObject further down ends them. Both have to reach
    // the parts as well as the master.
    board.removeObjectFromGameField(boss);
    EXPECT_FALSE(boss->isOnBoard());
    for (const GameObjectPtr& part : parts)
        EXPECT_FALSE(part->isOnBoard());
    EXPECT_TRUE(std::none_of(GameFieldView::objects().begin(), GameFieldView::objects().end(),
                             [](const GameObjectPtr& o) { return o != nullptr; }))
        << "taken off, the body no longer holds its slots";
    EXPECT_FALSE(boss->isDisposed()) << "it belongs to whoever took it";

    board.disposeObject(boss);
    EXPECT_TRUE(boss->isDisposed());
    for (const GameObjectPtr& part : parts)
        EXPECT_TRUE(part->isDisposed());
}

// --- Lookups, registration and removal -------------------------------------------------

TEST_F(GameFieldViewTest, LookupsFollowObjectsAsTheyFallAndChangeColumns) {
    GameFieldView& board = startLevel({"1 0", "2 0"});
    const GameObjectPtr red = GameFieldView::getObjectFromCell(0, 0);
    const GameObjectPtr yellow = GameFieldView::getObjectFromCell(0, 1);

    // Falling: the nearest row decides, and of two in one cell the earlier
    // slot answers.
    red->setY(119);
    // Cells are 80 units high, so a y of 119 is 1.49 rows and rounds to row 1. Red and yellow now
    // share that cell, and red answers because its slot comes first.
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 1), red);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), nullptr);
    board.removeSimpleObjectFromGameField(red);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 1), yellow);
    // Red goes back into the first slot, which is what lets it answer before blue when the two
    // share a cell further down.
    board.addObjectToGameField(red, 0, 0);
    red->setY(0);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), red);

    // A reshuffle or spreading step moves the column itself.
    board.removeSimpleObjectFromGameField(yellow);
    // The column is kept in hashX apart from the drawn x, so both are changed together: column 1
    // and x 80. Changing only one would leave the object registered in one column and standing in
    // another.
    red->setHashX(1);
    red->setPosition(80, 0);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), red);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), nullptr);

    // The freed slot is taken first, and the earlier slot keeps answering.
    const GameObjectPtr blue = board.createObject(Id::OBJECT_BLOCK_BLUE, 1, 0);
    board.addObjectToGameField(blue, 1, 0);
    EXPECT_EQ(GameFieldView::objects()[1], blue);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), red);
    // With red gone the later slot gets its turn: blue was in the cell all the time, merely hidden
    // behind the earlier entry.
    board.removeSimpleObjectFromGameField(red);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), blue);
}

TEST_F(GameFieldViewTest, SwappingExchangesColumnsPositionsAndFlags) {
    GameFieldView& board = startLevel({"1 2", "3 4"});
    const GameObjectPtr red = GameFieldView::getObjectFromCell(0, 0);
    const GameObjectPtr green = GameFieldView::getObjectFromCell(0, 1);
    // The flags have to differ before the swap, or an exchange could not be told from leaving them
    // alone. Stability travels with the place: red takes over the unstable state and green the
    // stable one.
    green->setIsStable(false);
    board.swapObjectsEx(red, green);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), green);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 1), red);
    EXPECT_FALSE(red->isStable());
    EXPECT_TRUE(green->isStable());

    const GameObjectPtr blue = GameFieldView::getObjectFromCell(1, 1);
    // The first swap was within a column, so hashX did not have to change. Here red goes from 0, 1
    // to 1, 1, and the lookup finds it only if hashX has moved along with the position.
    board.swapObjectsEx(red, blue);
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 1), red);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 1), blue);
    EXPECT_EQ(red->hashX(), 1);
    EXPECT_EQ(blue->prevY(), blue->y()) << "placed, so its fall history starts afresh";
}

TEST_F(GameFieldViewTest, RemovingAnObjectThatIsNotTheOccupantOfItsCellChangesNothing) {
    GameFieldView& board = startLevel({"1 2"});
    const GameObjectPtr red = GameFieldView::getObjectFromCell(0, 0);
    // Clearing the flag alone does not free the slot. The removal then no longer finds red as the
    // occupant of its cell and does nothing, so an object has to be removed while it still counts
    // as on the board.
    red->setIsOnBoard(false);
    const GameFieldView::Objects before = GameFieldView::objects();
    board.removeObjectFromGameField(red);
    EXPECT_EQ(GameFieldView::objects(), before) << "its slot stays taken";

    // An object standing in another's cell is not that cell's occupant.
    const GameObjectPtr yellow = GameFieldView::getObjectFromCell(1, 0);
    // Only x changes, so yellow is drawn in column 0 while hashX still says column 1. The cell
    // worked out from its position does not give yellow back, and the removal leaves it where it
    // is.
    yellow->setX(0);
    board.removeObjectFromGameField(yellow);
    EXPECT_TRUE(yellow->isOnBoard());
    // A null object is accepted and ignored; getting past this call is the check.
    board.removeObjectFromGameField(nullptr);
}

TEST_F(GameFieldViewTest, EnteringAnObjectDisposesTheOccupantButNeverAHole) {
    GameFieldView& board = startLevel({"1 9"});
    const GameObjectPtr red = GameFieldView::getObjectFromCell(0, 0);
    // The last argument asks for the object to be entered on the board at once, which first clears
    // the cell of its occupant. Without it createObject only makes the object, and
    // addObjectToGameField has to register it.
    const GameObjectPtr bomb = board.createObject(Id::OBJECT_BOMB_ROW_BOMB, 0, 0, true);
    EXPECT_TRUE(red->isDisposed());
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), bomb);
    EXPECT_EQ(bomb->position(), platform::Point(0, 0));

    // Nothing made: the occupant goes all the same.
    board.createObject(Id::DROP_COLUMN, 0, 0, true);
    EXPECT_TRUE(bomb->isDisposed());
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), nullptr);

    // Entered in a hole's cell, the cube shares it; the earlier slot (the
    // one the bomb freed) answers.
    const GameObjectPtr hole = GameFieldView::getObjectFromCell(1, 0);
    const GameObjectPtr cube = board.createObject(Id::OBJECT_BLOCK_GREEN, 1, 0, true);
    EXPECT_FALSE(hole->isDisposed());
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), cube);
    // The disposal acts on whatever the lookup answers, so the cube in the earlier slot goes
    // first. The hole is then the only one left in the cell, and the second call must spare it.
    board.disposeObjectAt(1, 0);
    EXPECT_TRUE(cube->isDisposed());
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 0), hole);
    board.disposeObjectAt(1, 0);
    EXPECT_FALSE(hole->isDisposed()) << "a hole is never disposed this way";
}

TEST_F(GameFieldViewTest, AJellyTileTheRemovalTookStaysListedAndIsDisposedOnce) {
    GameFieldView& board = startLevel({"j1"});
    const GameObjectPtr tile = GameFieldView::getJellyFromCell(0, 0);
    ASSERT_TRUE(tile);
    // The dirty mark is set before the disposal, as it would be for a tile the removal has already
    // taken. After it the cell lookup and getAllJelly leave the tile out, while the raw jelly list
    // still holds it.
    tile->setIsDirty(true);
    board.disposeObject(tile);
    EXPECT_EQ(GameFieldView::getJellyFromCell(0, 0), nullptr);
    EXPECT_TRUE(GameFieldView::getAllJelly().empty());
    EXPECT_EQ(GameFieldView::jelly().size(), 1u) << "the tile stays in the jelly list";
    const GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    // Ending the controller walks lists that still contain the disposed tile, so this also goes
    // through the case of meeting it a second time. The cube pointer was fetched beforehand
    // because no lookup can find it afterwards.
    controller.reset();
    EXPECT_TRUE(cube->isDisposed()) << "the registry's end disposes what it still lists";
    EXPECT_TRUE(GameFieldView::objects().empty());
    EXPECT_TRUE(GameFieldView::jelly().empty());
}

TEST_F(GameFieldViewTest, ANewBoardStartsWithEmptyListsAndReleasesWhatTheOldOneLeft) {
    startLevel({"1 2 3"});
    const GameObjectPtr left = GameFieldView::getObjectFromCell(0, 0);
    // The second controller is made while the first is still alive. As the lists are static, its
    // construction has to dispose of what the first board left in them and empty them.
    auto next = std::make_unique<GameController>();
    EXPECT_TRUE(left->isDisposed());
    EXPECT_TRUE(GameFieldView::objects().empty());
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), nullptr);

    // The old board's end leaves the new board's lists alone.
    GameFieldView& board = *GameController::getGameFieldView();
    const GameObjectPtr cube = board.createObject(Id::OBJECT_BLOCK_RED, 0, 0, true);
    // Only this assignment destroys the old controller, at a moment when the lists already hold
    // the new board's cube. If the old one cleared them regardless of whose they are, the cube
    // would be lost here.
    controller = std::move(next);
    EXPECT_EQ(GameFieldView::getObjectFromCell(0, 0), cube);
    EXPECT_FALSE(cube->isDisposed());
}

TEST_F(GameFieldViewTest, SnapshotsShowTheBoardAsOfTheirLastRefresh) {
    GameFieldView& board = startLevel({"1 2"});
    const GameObjectPtr red = GameFieldView::getObjectFromCell(0, 0);
    // The removal changes the live lists only. Code that reads the matrix keeps seeing red until
    // updateMatrixes is called, so a refresh is needed before relying on it after a change.
    board.removeSimpleObjectFromGameField(red);
    EXPECT_EQ(GameFieldView::getObjectFromMatrixCell(0, 0), red);
    GameFieldView::updateMatrixes();
    EXPECT_EQ(GameFieldView::getObjectFromMatrixCell(0, 0), nullptr);
    EXPECT_EQ(GameFieldView::getObjectFromMatrixCell(5, 0), nullptr) << "off the board: nothing, not a fault";
}

TEST_F(GameFieldViewTest, ColumnArraysHoldTheColumnByRowWithHolesApart) {
    GameFieldView& board = startLevel({"1 2", "9 3", "4 5"});
    // Row -1 is the row just above the board, where cubes wait to fall in. The column array
    // reserves an entry for it, so all access goes through columnArrayIndex and not through the
    // bare row.
    const GameObjectPtr falling = board.createObject(Id::OBJECT_BLOCK_PURPLE, 0, -1);
    board.addObjectToGameField(falling, 0, -1);
    // The array is passed in with the wrong size on purpose: the call resizes it to 3 rows plus 4,
    // covering rows -1 to 5. Its entries are plain pointers that own nothing and are valid only
    // while the objects live.
    GameFieldView::ColumnArray objects(1, nullptr);
    board.getOnBoardObjectsInColumnArrayNoHoles(0, objects);
    ASSERT_EQ(objects.size(), 7u) << "rows -1 to rows + 2";
    EXPECT_EQ(objects[GameFieldView::columnArrayIndex(-1)], falling.get());
    EXPECT_EQ(objects[GameFieldView::columnArrayIndex(0)]->objectType(), Id::OBJECT_BLOCK_RED);
    // Row 1 holds a hole, which this array leaves empty; the same row is filled in the array of
    // holes below, so the two never report one object twice.
    EXPECT_EQ(objects[GameFieldView::columnArrayIndex(1)], nullptr);
    EXPECT_EQ(objects[GameFieldView::columnArrayIndex(2)]->objectType(), Id::OBJECT_BLOCK_BLUE);

    GameFieldView::ColumnArray holes;
    board.getOnBoardHoleObjectsInColumnArray(0, holes);
    EXPECT_EQ(std::count(holes.begin(), holes.end(), nullptr), 6);
    EXPECT_EQ(holes[GameFieldView::columnArrayIndex(1)]->objectType(), Id::OBJECT_BLOCK_HOLE);
}

// --- Sweeps and draw order ---------------------------------------------------------------

// Records the order in which the sweeps reach it.
class SweptCube : public BlockRed {
public:
    // The vector is borrowed from the test and has to outlive each cube that writes to it.
    explicit SweptCube(std::vector<std::string>* calls) : _calls(calls) {}
    void update() override { _calls->push_back("update " + where()); }
    void doUpdateBeforeStart() override { _calls->push_back("beforeStart " + where()); }
    void doPrepareTurn() override { _calls->push_back("prepare " + where()); }

private:
    // The column is written first and the row second, so "01" is the left cell of the lower row.
    // One digit for each is enough for a 2x2 board.
    std::string where() const { return std::to_string(getCellX()) + std::to_string(getCellY()); }
    std::vector<std::string>* _calls;
};

TEST_F(GameFieldViewTest, SweepsVisitTheBottomRowFirstForUpdatesAndTheTopRowFirstForTurns) {
    std::vector<std::string> calls;
    // The replacement is registered before the level is built, so that the four red cubes of the
    // layout come out of the factory as recording ones.
    GameObjectFactory::registerType(Id::OBJECT_BLOCK_RED,
                                    [&calls] { return std::make_shared<SweptCube>(&calls); });
    GameFieldView& board = startLevel({"1 1", "1 1"});
    // The registered maker captures the local vector by reference, so it is taken out as soon as
    // the cubes exist; left in place, it could be called after this test has ended.
    GameObjectFactory::unregisterType(Id::OBJECT_BLOCK_RED);

    board.updateGameFieldObjects();
    board.updateBeforeStartObjects();
    board.prepareTurn();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"update 01", "update 11", "update 00", "update 10", "beforeStart 01",
                                        "beforeStart 11", "beforeStart 00", "beforeStart 10", "prepare 00",
                                        "prepare 10", "prepare 01", "prepare 11"}));
    // The turn flags are all raised first, since cubes that never finished a turn would pass the
    // check below without any reset.
    for (const GameObjectPtr& object : GameFieldView::objects())
        object->setIsTurnFinished(true);
    board.resetAllObjectTurns();
    for (const GameObjectPtr& object : GameFieldView::objects())
        EXPECT_FALSE(object->isTurnFinished());
}

TEST_F(GameFieldViewTest, UpperRowsDrawOverLowerOnesWithBottomAndTopObjectsInTheirPlace) {
    withView();
    GameFieldView& board = startLevel({"1 2 3", "4 5 1"});
    const auto node = [](int32_t column, int32_t row) {
        return GameFieldView::getObjectFromCell(column, row)->displayObject();
    };
    // The two flags are set against the column order: the rightmost cube of the upper row is to be
    // drawn first and the leftmost last. They only sort within a row, so the bottom-z cube still
    // lies over the whole lower row.
    GameFieldView::getObjectFromCell(2, 0)->setIsBottomZ(true);
    GameFieldView::getObjectFromCell(0, 0)->setIsTopZ(true);
    board.updateGameObjectsZOrder();
    const auto depth = [&](int32_t column, int32_t row) {
        // A higher child index is drawn later and so lies on top. The lower row takes indices 0 to
        // 2, and the upper row then runs 3, 4, 5 for columns 2, 1, 0.
        return objectsLayer->getChildIndex(node(column, row));
    };
    // The lower row first, then the upper one: bottom-z first, then the
    // rest, the top-z one last.
    EXPECT_LT(depth(2, 1), depth(2, 0));
    EXPECT_LT(depth(0, 1), depth(2, 0));
    EXPECT_LT(depth(2, 0), depth(1, 0));
    EXPECT_LT(depth(1, 0), depth(0, 0));
    EXPECT_EQ(depth(0, 0), objectsLayer->numChildren() - 1);
}

TEST_F(GameFieldViewTest, DiagnosticsLogTheBoardAndObjectsOutOfPlace) {
    GameFieldView& board = startLevel({"1 0", "9 2"});
    board.traceGameField();
    EXPECT_TRUE(logged("GAME FIELD:"));
    EXPECT_TRUE(logged("1 0 "));
    EXPECT_TRUE(logged("9 2 "));
    console.clear();
    // Registered in column 1 but drawn in column 2.
    GameFieldView::getObjectFromCell(1, 1)->setX(170);
    // An x of 170 is 2.1 cells of 80 and rounds to column 2, while the registry still has the cube
    // in column 1. The logged line gives the registered column and row, then the ones worked out
    // from the position: 1, 1, 2, 1.
    board.checkGameField();
    EXPECT_TRUE(logged("CHECK GAME FIELD:"));
    EXPECT_EQ(countLogged("DETECT!"), 1);
    EXPECT_TRUE(logged("DETECT!,1,1,2,1"));
}

// --- Group search ------------------------------------------------------------------------

TEST_F(GameFieldViewTest, AGroupIsFoundDepthFirstLeftRightUpDown) {
    GameFieldView& board = startLevel({"1 1 1", "1 2 1"});
    // From 0, 0 the search goes right along the top row to 2, 0, finds nothing to the right or
    // above, and steps down to 2, 1. The 2 in the middle blocks the way on, so it falls back to
    // the start, whose last direction gives 0, 1.
    const Cells group = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}};
    EXPECT_EQ(cellsOf(board.getMatchObjectsByColor(cell(0, 0), 1)), group);
    EXPECT_TRUE(board.getMatchNearObjectsCopy().empty());

    // A match search leaves its members marked as visited, and the highlight search does not clear
    // those marks itself. Without this call it would stop at its own starting cell.
    board.clearCheckMarks();
    EXPECT_EQ(cellsOf(board.getHighlightObjectsByColor(cell(0, 0), 1)), group);
    board.clearCheckMarks();
    EXPECT_EQ(cellsOf(board.getMatchObjectsByColor(cell(1, 1), 2)), (Cells{{1, 1}}));

    // Without clearing, the highlight search stops at what was visited.
    EXPECT_TRUE(board.getHighlightObjectsByColor(cell(1, 1), 2).empty());
    EXPECT_TRUE(board.getMatchObjectsByColor(cell(1, 1), 1).empty()) << "a start of another colour";
}

TEST_F(GameFieldViewTest, ASearchFromAnythingButAMatchingObjectFindsNothing) {
    GameFieldView& board = startLevel({"9 1 0", "401 1 1"});
    // The four starts are a hole, an empty cell, an obstacle and a cell off the board. The list of
    // near objects must come back empty as well, so nothing is hit by a search that never began.
    for (const auto& [column, row] : Cells{{0, 0}, {2, 0}, {0, 1}, {5, 5}}) {
        EXPECT_TRUE(board.getMatchObjectsByColor(cell(column, row), 1).empty()) << column << "," << row;
        EXPECT_TRUE(board.getMatchNearObjectsCopy().empty()) << column << "," << row;
    }
}

TEST_F(GameFieldViewTest, SearchesSkipWhatIsFallingBlockedLeavingOrAboutToExplode) {
    struct Case {
        const char* state;
        std::function<void(AbstractGameObject&)> set;
    };
    const std::vector<Case> cases = {
        {"falling", [](AbstractGameObject& o) { o.setIsStable(false); }},
        {"blocked", [](AbstractGameObject& o) { o.setIsBlockedForInteraction(true); }},
        {"off the board", [](AbstractGameObject& o) { o.setIsOnBoard(false); }},
        {"about to explode", [](AbstractGameObject& o) { o.setExplodeTick(500); }},
    };
    for (const Case& c : cases) {
        GameFieldView& board = startLevel({"1 1 1"});
        const GameObjectPtr middle = GameFieldView::getObjectFromCell(1, 0);
        c.set(*middle);
        // Each state takes only the middle cube out of the row, and that also cuts off the one
        // behind it: 2, 0 has the right colour but can be reached only through 1, 0.
        EXPECT_EQ(cellsOf(board.getMatchObjectsByColor(cell(0, 0), 1)), (Cells{{0, 0}})) << c.state;
        EXPECT_TRUE(GameFieldView::checkObjectIgnoreRecursiveConditions(*middle)) << c.state;
        EXPECT_TRUE(GameFieldView::checkBombIgnoreConditions(middle.get())) << c.state;
    }
    EXPECT_TRUE(GameFieldView::checkBombIgnoreConditions(nullptr));
    // The check answers true for a bomb to be passed over. Being visited is left out of it, unlike
    // the four states above, because a search may have marked the bomb before it is set off.
    startLevel({"100"});
    GameFieldView::getObjectFromCell(0, 0)->setIsChecked(true);
    EXPECT_FALSE(GameFieldView::checkBombIgnoreConditions(GameFieldView::getObjectFromCell(0, 0).get()))
        << "the visit mark does not keep a tapped bomb from going off";
}

TEST_F(GameFieldViewTest, AnObstacleWithLivesIsHitOncePerMemberNextToIt) {
    // The obstacle at 1, 0 touches three of the five cubes: the one on each side and the one
    // below. Each of them adds it to the near list, so it appears three times.
    GameFieldView& board = startLevel({"1 401 1", "1 1 1"}, {{"taskitems", {taskItem(401, 1, 0, 5)}}});
    const GameFieldView::Objects group = board.getMatchObjectsByColor(cell(0, 0), 1);
    EXPECT_EQ(group.size(), 5u);
    const GameFieldView::Objects near = board.getMatchNearObjectsCopy();
    ASSERT_EQ(near.size(), 3u);
    EXPECT_TRUE(std::all_of(near.begin(), near.end(), [&](const GameObjectPtr& o) { return o == near[0]; }));
    EXPECT_FALSE(near[0]->isChecked()) << "an obstacle with lives is never marked visited";

    // The repeats in the list are the damage: three entries take 5 lives down to 2. Removing
    // duplicates from the list would weaken the hit to a single life.
    GameFieldView::updateMatchNearObjects(near, 1);
    EXPECT_EQ(near[0]->getRestLives(), 2);
}

TEST_F(GameFieldViewTest, AnObstacleReachedOnlyThroughAnAnchorTakesNoHit) {
    GameFieldView& board = startLevel({"1 431 401"}, {{"taskitems", {taskItem(401, 2, 0)}}});
    // The anchor joins the group by its colour but passes no hit on to its neighbours. The
    // obstacle at column 2 touches only the anchor, so the near list stays empty.
    GameFieldView::Objects group = board.getMatchObjectsByColor(cell(0, 0), 1);
    EXPECT_EQ(typesOf(group), (std::vector<int32_t>{1, Id::OBJECT_BLOCK_ANCHOR_RED}));
    EXPECT_TRUE(board.getMatchNearObjectsCopy().empty());

    // The list is edited in place, which is why group is not const here. The anchor serves to
    // connect the group and is then dropped from what counts as matched.
    GameFieldView::excludeMatchedObjectsExceptions(group);
    EXPECT_EQ(typesOf(group), (std::vector<int32_t>{1}));
}

TEST_F(GameFieldViewTest, NearHitsFollowTheColourRuleAndABodyPartIsJudgedByItsMaster) {
    // The boss covers columns 1 and 2 of both rows, so only the two cubes of column 0 are left to
    // match. The upper one touches the boss itself and the lower one its part at 1, 1, which gives
    // two near entries for one body.
    GameFieldView& board =
        startLevel({"1 1 1", "1 1 1"}, {{"taskitems", {taskItem(Id::OBJECT_TASKITEM_BOSS, 1, 0, 5, 1)}}});
    const GameObjectPtr boss = GameFieldView::getObjectFromCell(1, 0);
    const GameObjectPtr part = GameFieldView::getObjectFromCell(1, 1);
    ASSERT_EQ(part->masterObject(), boss);
    EXPECT_EQ(cellsOf(board.getMatchObjectsByColor(cell(0, 0), 1)), (Cells{{0, 0}, {0, 1}}));
    const GameFieldView::Objects near = board.getMatchNearObjectsCopy();
    EXPECT_EQ(near, (GameFieldView::Objects{boss, part}));

    EXPECT_TRUE(GameFieldView::isIgnoreMatchNearObjectByColor(*part, 1)) << "the boss is immune to red";
    EXPECT_FALSE(GameFieldView::isIgnoreMatchNearObjectByColor(*part, 2));
    // The same near list is applied twice with different colours. With colour 1 the boss is immune
    // and keeps its 5 lives; with colour 2 both entries count against it, the part's hit being
    // passed to the master, and 3 are left.
    GameFieldView::updateMatchNearObjects(near, 1);
    EXPECT_EQ(boss->getRestLives(), 5);
    GameFieldView::updateMatchNearObjects(near, 2);
    EXPECT_EQ(boss->getRestLives(), 3) << "a hit through the boss's own cell and one through its part";
}

// The red chameleon is told of the match (and so keeps its colour this move).
TEST_F(GameFieldViewTest, MatchedMembersAreMarkedAndToldLastFirst) {
    GameFieldView& board = startLevel({"1 521"});
    const GameFieldView::Objects group = board.getMatchObjectsByColor(cell(0, 0), 1);
    ASSERT_EQ(group.size(), 2u);
    // The search has already marked both members, so the marks are cleared first. What is checked
    // afterwards then comes from updateMatchedObjects and not from the search.
    board.clearCheckMarks();
    GameFieldView::updateMatchedObjects(group);
    for (const GameObjectPtr& member : group)
        EXPECT_TRUE(member->isChecked());
    auto* chameleon = dynamic_cast<AbstractBlockChameleon*>(group[1].get());
    ASSERT_TRUE(chameleon);
    EXPECT_FALSE(chameleon->canChangeColor());
    // The match marks are set by hand so that clearMatchMarks has something to clear.
    for (const GameObjectPtr& member : group)
        member->setIsMatched(true);
    GameFieldView::clearMatchMarks();
    for (const GameObjectPtr& member : group)
        EXPECT_FALSE(member->isMatched());
}

TEST_F(GameFieldViewTest, TouchingBombsAreFoundTogether) {
    GameFieldView& board = startLevel({"100 101 1", "1 102 1"});
    // Bomb 100 touches 101 on its right, and 101 touches 102 below it; 102 does not touch the
    // start and is found only through 101. The types differ, so bombs are joined by contact and
    // not by kind.
    EXPECT_EQ(typesOf(board.getBombsRecursive(cell(0, 0))), (std::vector<int32_t>{100, 101, 102}));
    EXPECT_TRUE(board.getBombsRecursive(cell(2, 0)).empty()) << "a cube starts no chain";

    startLevel({"1 1 1", "1 103 1"});
    EXPECT_EQ(typesOf(registry().getBombsRecursive(cell(1, 1))), (std::vector<int32_t>{103}));
    EXPECT_TRUE(registry().getBombsRecursive(cell(7, 7)).empty());
}

// --- Queries -------------------------------------------------------------------------------

TEST_F(GameFieldViewTest, QueriesListWhatIsAvailableInSlotOrder) {
    GameFieldView& board = startLevel({"1 2 1 12", "100 1 9 j2"});
    // The cube at 2, 0 is made to move, which separates the queries: those for available objects
    // leave it out, while the count by type and the list of regular blocks still include it.
    GameFieldView::getObjectFromCell(2, 0)->setIsStable(false);
    EXPECT_EQ(cellsOf(GameFieldView::getAllObjectsByType(1)), (Cells{{0, 0}, {1, 1}}));
    EXPECT_EQ(cellsOf(GameFieldView::getAllObjectsByType(2)), (Cells{{1, 0}, {3, 0}, {3, 1}}));
    // The extra argument leaves out marked cubes: the token 12 builds a cube of type 2 with a crab
    // mark at 3, 0, and it drops out of this list while the plain one over jelly stays.
    EXPECT_EQ(cellsOf(GameFieldView::getAllObjectsByType(2, true)), (Cells{{1, 0}, {3, 1}}));
    EXPECT_EQ(cellsOf(GameFieldView::getAllObjectsByColor(2)), (Cells{{1, 0}, {3, 0}, {3, 1}}));
    EXPECT_EQ(cellsOf(GameFieldView::getAllMarkedRegularCubes(Id::OBJECT_MARK_CRAB)), (Cells{{3, 0}}));
    EXPECT_EQ(board.getObjectCountByType(1), 3) << "a moving cube is still listed";
    EXPECT_EQ(cellsOf(board.getAllRegularBlocks()), (Cells{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {3, 1}}))
        << "moving or not, unmarked plain cubes";
    EXPECT_EQ(cellsOf(board.getAllBombs(false)), (Cells{{0, 1}}));
    EXPECT_TRUE(board.getAllBombs(false, true).empty());
    EXPECT_FALSE(board.checkActivatedFinalBombs());
    AbstractBomb* bomb = GameFieldView::getObjectFromCell(0, 1)->asBomb();
    // Both flags are needed for the check to answer true; the bomb was on the board a moment ago
    // and did not count. The pointer from asBomb does not own the bomb, which stays with the
    // registry.
    bomb->setIsFinalBomb(true);
    bomb->setIsActivated(true);
    EXPECT_TRUE(board.checkActivatedFinalBombs());
    // The 4x2 board has eight cells and one of them is a hole. The rectangles are measured in
    // cells, not in drawing units, so the first is 1 by 1 at the origin.
    EXPECT_EQ(board.getAllCellBubbles().size(), 7u) << "every cell but the hole";
    EXPECT_EQ(board.getAllCellBubbles().front(), platform::Rectangle(0, 0, 1, 1));
}

TEST_F(GameFieldViewTest, RegularBlocksAboveTheBoardAreNotOffered) {
    GameFieldView& board = startLevel({"1 0"});
    // The green cube is registered at row -1, so it is in the object list but has not entered the
    // board. It must not be offered as a target yet.
    const GameObjectPtr entering = board.createObject(Id::OBJECT_BLOCK_GREEN, 1, -1);
    board.addObjectToGameField(entering, 1, -1);
    EXPECT_EQ(typesOf(board.getAllRegularBlocks()), (std::vector<int32_t>{1}));
    // With one candidate left the random pick has a fixed outcome, so no seed is needed. Once that
    // cube is due to explode there is no candidate, and callers have to be ready for a null
    // result.
    EXPECT_EQ(board.getRandomRegularBlockFromGameField()->objectType(), 1);
    GameFieldView::getObjectFromCell(0, 0)->setExplodeTick(10);
    EXPECT_EQ(board.getRandomRegularBlockFromGameField(), nullptr);
}

TEST_F(GameFieldViewTest, RandomColoursAndCellsComeFromTheLevelAndTheWholeBoard) {
    RandomSource::seed(11);
    startLevel({"1 2 9", "3 4 5"}, {{"objectTypes", {2, 5}}});
    std::set<int32_t> colours;
    std::set<std::pair<int32_t, int32_t>> cells;
    // With two colours and six cells, 300 draws make it practically certain that each value turns
    // up, and the seed keeps the outcome the same from run to run. Colours 1, 3 and 4 stand on the
    // board but are not in objectTypes, so they must not appear.
    for (int i = 0; i < 300; ++i) {
        colours.insert(GameFieldView::getRandomBlockColor());
        const platform::Point at = GameFieldView::getRandomBoardPosition();
        cells.emplace(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    EXPECT_EQ(colours, (std::set<int32_t>{2, 5}));
    EXPECT_EQ(cells.size(), 6u) << "holes included";

    // With no colours to choose from the answer is 0 instead of a read from an empty list.
    startLevel({"1"}, {{"objectTypes", Value::array()}});
    EXPECT_EQ(GameFieldView::getRandomBlockColor(), 0);
}

TEST_F(GameFieldViewTest, DifficultyMarksAreClearedOnObjectsAndJelly) {
    startLevel({"j1 2"});
    // The cube and the jelly tile share cell 0, 0 but live in different lists, so clearing only
    // the object list would leave the tile's marks behind.
    for (const GameObjectPtr& object :
         {GameFieldView::getObjectFromCell(0, 0), GameFieldView::getJellyFromCell(0, 0)}) {
        object->setRigMark1(true);
        object->setRigMark2(true);
        object->setRigIgnoreAsObstacle1(true);
        object->setRigDisplayValue(true);
    }
    GameFieldView::clearRigMarks();
    for (const GameObjectPtr& object :
         {GameFieldView::getObjectFromCell(0, 0), GameFieldView::getJellyFromCell(0, 0)}) {
        EXPECT_FALSE(object->rigMark());
        EXPECT_FALSE(object->rigIgnoreAsObstacle1());
        EXPECT_FALSE(object->rigDisplayValue());
    }
    // The value is set after the clearing so that the tile carries one when the obstacles are
    // listed. The two plain cubes are not obstacles either, which leaves the list empty.
    GameFieldView::getJellyFromCell(0, 0)->setRigValue1(2);
    EXPECT_EQ(GameFieldView::getAllNotRigMarkObstacles().size(), 0u) << "jelly is not on the board";
}

}  // namespace
}  // namespace dromly::testing

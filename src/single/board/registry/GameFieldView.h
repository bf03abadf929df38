#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class BoardCells;
class GroupSearch;
class LevelVO;

// The board registry: which object stands in which cell, and the one door
// the rest of the engine goes through to the board. It registers, takes off
// and disposes objects and runs the sweeps over the cells; the rest it hands
// to the parts that do one job each: the cells with their lookups and
// snapshots (BoardCells), the level build (LevelBuilder), the flood fills of
// same-colour groups and of touching bombs (GroupSearch), the board-wide
// queries (BoardQueries) and the draw order (BoardDrawOrder).
//
// One board exists at a time: the newest registry's cells answer the
// class-wide lookups, and a new registry starts afresh, disposing what the
// one before it still listed. The lists hold shared references: the
// registry disposes what it lets go of through `disposeObject` and, at its
// own end, everything still listed. With no registry there is no board and
// every lookup answers nothing.
class GameFieldView {
public:
    using Objects = std::vector<GameObjectPtr>;
    // One column of the board by row, rows -1 to rows + 2, filled in place
    // for physics: the entry of row r is at `columnArrayIndex(r)`.
    using ColumnArray = std::vector<AbstractGameObject*>;

    GameFieldView();
    GameFieldView(const GameFieldView&) = delete;
    GameFieldView& operator=(const GameFieldView&) = delete;
    ~GameFieldView();

    // --- Lookup and geometry (class-wide) ---------------------------------------
    static GameObjectPtr getObjectFromCell(int32_t column, int32_t row);
    static GameObjectPtr getJellyFromCell(int32_t column, int32_t row);
    // The snapshots as of the last refresh; none outside the board.
    static const GameObjectPtr& getObjectFromMatrixCell(int32_t column, int32_t row);
    static const GameObjectPtr& getJellyFromMatrixCell(int32_t column, int32_t row);
    static bool isGameFieldCell(int32_t column, int32_t row);
    static bool isGameFieldCellPoint(const platform::Point& cell);
    // For a cell on the board, its occupant.
    GameObjectPtr getTouchedObject(const platform::Point& cell) const;
    // Where gravity refill enters, and the row antigravity refill checks.
    static int32_t gravityRowIndexMinusOne() { return -1; }
    static int32_t antigravityRowIndexRowsPlusOne() { return gameFieldRows() + 1; }

    // The slots: empty ones hold nothing. Objects that have left the board
    // stay listed until they are disposed.
    static const Objects& objects();
    static const Objects& jelly();
    // Whether any listed object has the capability, or is a bomb: a rule
    // about a kind the board holds none of can skip its sweep.
    static bool listsAny(Capability capability);
    static bool listsBombs();
    static int32_t gameFieldRows();
    static void setGameFieldRows(int32_t rows);
    static int32_t gameFieldColumns();
    static void setGameFieldColumns(int32_t columns);
    // The first and last rows and columns not made of holes only.
    static int32_t gameFieldFirstRow();
    static int32_t gameFieldLastRow();
    static int32_t gameFieldFirstColumn();
    static int32_t gameFieldLastColumn();

    const platform::DisplayObjectContainerPtr& objectsLayer() const { return _objectsLayer; }
    // Drawn above the objects: jelly lies here.
    const platform::DisplayObjectContainerPtr& charactersLayer() const { return _charactersLayer; }

    // --- Level build and registration -------------------------------------------
    void init(platform::DisplayObjectContainerPtr objectsLayer,
              platform::DisplayObjectContainerPtr charactersLayer);
    void generateLevel(const LevelVO& level);
    // The jelly (for a leading "j") and the object of one layout cell; the
    // object, or none.
    GameObjectPtr generateCell(const std::string& code, int32_t column, int32_t row, bool enter = false);
    // An object made at a cell. Entering it disposes the cell's occupant
    // first (even when nothing was made), unless that is a hole.
    GameObjectPtr createObject(int32_t type, int32_t column, int32_t row, bool enter = false);
    void addObjectToGameField(const GameObjectPtr& object, int32_t column, int32_t row);
    // Takes an object, with its body parts, off the board without disposing
    // it: it then belongs to the caller. Nothing happens unless the object is
    // the occupant of its own cell.
    void removeObjectFromGameField(GameObjectPtr object);
    void removeSimpleObjectFromGameField(const GameObjectPtr& object);
    void disposeObject(GameObjectPtr object);
    void disposeObjectAt(int32_t column, int32_t row);
    void swapObjectsEx(const GameObjectPtr& a, const GameObjectPtr& b);
    static int columnArrayIndex(int32_t row) { return row + 1; }
    void getOnBoardObjectsInColumnArrayNoHoles(int32_t column, ColumnArray& result) const;
    void getOnBoardHoleObjectsInColumnArray(int32_t column, ColumnArray& result) const;
    // Both of the above in one walk of the column. Two objects whose nearest
    // row is the same (one closing up on the other mid-fall) both get a
    // place: the one further from the row's line takes the free row beside
    // it, on its own side, so physics never loses sight of it.
    void getOnBoardColumnArrays(int32_t column, ColumnArray& objects, ColumnArray& holes) const;
    // A stamp of the column's last change (see BoardCells::motionStamp).
    uint64_t columnMotionStamp(int32_t column) const;

    // --- Sweeps over the cells --------------------------------------------------
    void updateGameFieldObjects();
    void updateBeforeStartObjects();
    void resetAllObjectTurns();
    void prepareTurn();
    // Upper rows over lower ones; in a row, bottom-z objects behind the
    // others and top-z ones in front.
    void updateGameObjectsZOrder();
    void traceGameField() const;
    void checkGameField() const;

    // --- Snapshots (class-wide) -------------------------------------------------
    static void createEmptyMatrixes();
    static void updateMatrixes();

    // --- Group search -----------------------------------------------------------
    // The same-colour group from a cell, its first member first; afterwards
    // `getMatchNearObjectsCopy` gives the obstacles it hits, each once per
    // member next to it.
    Objects getMatchObjectsByColor(const platform::Point& cell, int32_t color);
    // As above but without near hits and without clearing the visit marks,
    // which the caller clears before each call.
    Objects getHighlightObjectsByColor(const platform::Point& cell, int32_t color);
    void getHighlightObjectsByColor(const platform::Point& cell, int32_t color, Objects& group);
    Objects getBombsRecursive(const platform::Point& cell);
    Objects getMatchNearObjectsCopy() const;
    void clearCheckMarks() const;
    // The marks of the last colour search only (see GroupSearch).
    void clearLastColorMarks() const;
    void clearHighlights() const;
    static void clearMatchMarks();
    static void updateMatchedObjects(const Objects& list);
    // Takes the anchor cubes out of the list.
    static void excludeMatchedObjectsExceptions(Objects& list);
    static void updateMatchNearObjects(const Objects& list, int32_t color);
    static bool isIgnoreMatchNearObjectByColor(const AbstractGameObject& object, int32_t color);
    // An object the searches must not enter: visited, about to explode, off
    // the board, moving or blocked.
    static bool checkObjectIgnoreRecursiveConditions(const AbstractGameObject& object);
    // The same without the visit mark, and true for no object.
    static bool checkBombIgnoreConditions(const AbstractGameObject* object);

    // --- Queries ----------------------------------------------------------------
    // "Available": listed, on the board, resting and not about to explode.
    static Objects getAllObjectsByType(int32_t type, bool ignoreMarks = false);
    static Objects getAllObjectsByColor(int32_t color);
    static Objects getAllMarkedRegularCubes(int32_t markType);
    static Objects getAllMarkedAnchoredCubes();
    static Objects getAllMarkedIceCubes();
    static Objects getAllMarkedOilCubes();
    static Objects getAllNotRigMarkObstacles();
    // Jelly not yet removed, in jelly-list order.
    static Objects getAllJelly();
    // Listed objects of the type, also those leaving the board.
    int32_t getObjectCountByType(int32_t type) const;
    Objects getAllRegularBlocks(bool includeRandom = false) const;
    GameObjectPtr getRandomRegularBlockFromGameField(bool includeRandom = false) const;
    // One of the level's colours; 0 when it has none.
    static int32_t getRandomBlockColor();
    // Any cell of the board, holes included.
    static platform::Point getRandomBoardPosition();
    Objects getAllBombs(bool onlyFirst, bool onlyFinal = false) const;
    bool checkActivatedFinalBombs() const;
    Objects getAllBossThrowObjects() const;
    Objects getAllRegeneratingObjects() const;
    // Spreading objects in random order, the spread generators last.
    Objects getAllSpreadObjectsShuffle() const;
    // Every cell but the holes, as [column, row, 1, 1], top row first.
    std::vector<platform::Rectangle> getAllCellBubbles() const;

    // --- Difficulty marks (class-wide) ------------------------------------------
    static void clearRigMarks();
    static void updateRigObjects();

    void dispose();

private:
    // The current registry's cells, or none.
    static BoardCells* live();
    // The cells the instance works on: the current registry's, else its own.
    BoardCells& cells() const;
    // Disposes every listed object and jelly tile and empties the lists.
    void disposeListed();
    template <class Call>
    void sweep(bool bottomFirst, Call call) const;

    // The registry whose cells the class-wide lookups answer from.
    static inline GameFieldView* _current = nullptr;

    std::unique_ptr<BoardCells> _cells;
    std::unique_ptr<GroupSearch> _search;
    platform::DisplayObjectContainerPtr _objectsLayer;
    platform::DisplayObjectContainerPtr _charactersLayer;
    bool _disposed = false;
};

}  // namespace dromly

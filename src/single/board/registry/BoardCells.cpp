/*
 * Keeps the board's objects findable by cell through three linked records: the slot that holds an
 * object, the per-column slot index and the per-cell occupant lists. Listing an object makes this
 * class its listener, and the change callbacks then keep the filing and the column stamps current.
 * Lookups read these live records, while computeBounds and the snapshot readers see what
 * updateMatrixes last copied. Set the size first, then open the slots and list the objects, and
 * refresh the snapshots before computing the bounds.
 */
#include "single/board/registry/BoardCells.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/utils/LogUtil.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

bool occupies(const AbstractGameObject& object, int32_t column, int32_t row) {
    return object.isOnBoard() && object.hashX() == column && object.getCellY() == row;
}

// A dirty tile no longer counts, so a later tile in the same cell can be found in its place.
bool isJellyAt(const AbstractGameObject& tile, int32_t column, int32_t row) {
    return tile.objectType() == GameObjectId::OBJECT_BLOCK_JELLY && !tile.isDirty() &&
           tile.hashX() == column && tile.getCellY() == row;
}

}  // namespace

BoardCells::~BoardCells() {
    // Objects are shared and may outlive the board, so none may keep a listener pointer to it.
    unfollow();
}

// --- Size and bounds ---------------------------------------------------------------

void BoardCells::setRows(int32_t rows) {
    _rows = std::max(rows, 0);
    refileAll();
}

void BoardCells::setColumns(int32_t columns) {
    _columnCount = std::max(columns, 0);
    // The stamps are resized before refileAll, which stamps them, so new columns get a fresh stamp
    // too.
    _motion.resize(static_cast<std::size_t>(_columnCount));
    refileAll();
}

// Holes never move, so this is done once per level.
void BoardCells::computeBounds() {
    // An empty snapshot cell, or no snapshot at all, counts as not a hole, so nothing is trimmed
    // before the first updateMatrixes.
    const auto holeAt = [this](int32_t column, int32_t row) {
        const GameObjectPtr* object = objectSnapshot(column, row);
        return object && *object && GameConsts::isHole((*object)->objectType());
    };
    const auto rowOfHoles = [&](int32_t row) {
        for (int32_t column = 0; column < _columnCount; ++column) {
            if (!holeAt(column, row))
                return false;
        }
        return true;
    };
    const auto columnOfHoles = [&](int32_t column) {
        for (int32_t row = 0; row < _rows; ++row) {
            if (!holeAt(column, row))
                return false;
        }
        return true;
    };
    // Counts lines of holes inward from both ends. With 5 rows of which 0 and 4 are all holes, top
    // stops at 1 and bottom at 3, giving first 1 and last 3.
    const auto trim = [](int32_t count, const auto& allHoles, int32_t& first, int32_t& last) {
        first = 0;
        last = count - 1;
        int32_t top = 0;
        while (top < count && allHoles(top))
            ++top;
        // When every line is holes the full range stays, 0 to count - 1. This return also
        // guarantees a line that stops the unbounded loop below.
        if (top == count)
            return;
        int32_t bottom = count - 1;
        while (allHoles(bottom))
            --bottom;
        first = top;
        last = bottom;
    };
    trim(_rows, rowOfHoles, _firstRow, _lastRow);
    trim(_columnCount, columnOfHoles, _firstColumn, _lastColumn);
    const std::string rule(40, '=');
    LogUtil::log(rule);
    LogUtil::log("gameFieldFirstRow", _firstRow, "gameFieldLastRow", _lastRow, "gameFieldFirstColumn",
                 _firstColumn, "gameFieldLastColumn", _lastColumn);
    LogUtil::log(rule);
}

// --- The lists ---------------------------------------------------------------------

void BoardCells::openSlots() {
    // The slot count comes from the current size, so rows and columns must be set before. Old
    // slots are dropped without touching _slotOf or the listeners, so call it while nothing is
    // listed.
    _objects.assign(static_cast<std::size_t>(_rows * _columnCount), nullptr);
    for (std::size_t slot = 0; slot < _objects.size(); ++slot)
        _freeSlots.insert(slot);
}

// The set is ordered, so the lowest free slot is taken: with 3 and 7 free, the answer is 3. That
// matters because slot order decides which of two objects in a cell a lookup answers.
std::size_t BoardCells::takeSlot() {
    if (_freeSlots.empty()) {
        _objects.emplace_back();
        return _objects.size() - 1;
    }
    std::size_t slot = *_freeSlots.begin();
    _freeSlots.erase(_freeSlots.begin());
    return slot;
}

// The object must be non-null and not listed already, as _slotOf holds one slot per object. The
// slot is filled before refile, which reads the object back from it.
void BoardCells::list(const GameObjectPtr& object) {
    const std::size_t slot = takeSlot();
    _objects[slot] = object;
    _slotOf[object.get()] = slot;
    _columns.add(object->hashX(), slot);
    object->setColumnListener(this);
    stampColumn(object->hashX());
    refile(slot);
    count(*object, 1);
}

void BoardCells::release(const AbstractGameObject& object) {
    auto entry = _slotOf.find(&object);
    if (entry == _slotOf.end())
        return;
    // The column index is searched by the object's current hashX, which matches the filed one
    // because columnChanged moves the entry whenever the column changes.
    const std::size_t slot = entry->second;
    _slotOf.erase(entry);
    _columns.remove(object.hashX(), slot);
    stampColumn(object.hashX());
    unfile(slot);
    _freeSlots.insert(slot);
    // The slot may hold the last reference, so the local pointer keeps the object alive until its
    // listener is cleared and its capabilities are counted off.
    GameObjectPtr gone = std::move(_objects[slot]);
    gone->setColumnListener(nullptr);
    count(*gone, -1);
}

// Tiles are only appended until reset, so the positions stored in the jelly column index stay
// valid. The tile is filed under the given column, and lookups still compare its own hashX.
void BoardCells::addJelly(const GameObjectPtr& tile, int32_t column) {
    _jelly.push_back(tile);
    _jellyColumns.add(column, _jelly.size() - 1);
}

// Runs after the move: hashX already gives the new column, and the old one has to be passed in.
// Both columns are stamped, since one lost an object and the other gained it.
void BoardCells::columnChanged(const AbstractGameObject& object, int32_t previousColumn) {
    auto entry = _slotOf.find(&object);
    if (entry == _slotOf.end())
        return;
    _columns.move(entry->second, previousColumn, object.hashX());
    stampColumn(previousColumn);
    stampColumn(object.hashX());
    refile(entry->second);
}

// The column is the same but the row or the on-board state may differ, so the column index is left
// alone and just the cell is refiled.
void BoardCells::cellChanged(const AbstractGameObject& object) {
    auto entry = _slotOf.find(&object);
    if (entry == _slotOf.end())
        return;
    stampColumn(object.hashX());
    refile(entry->second);
}

// Only listed objects tell: the listener is set while an object is listed.
void BoardCells::motionChanged(const AbstractGameObject& object) {
    stampColumn(object.hashX());
}

// The counter is raised before use, so a given stamp is at least 1 and differs from the 0 that
// motionStamp answers for a column it does not have. Columns off the board are ignored.
void BoardCells::stampColumn(int32_t column) {
    if (column >= 0 && static_cast<std::size_t>(column) < _motion.size())
        _motion[static_cast<std::size_t>(column)] = ++_lastStamp;
}

void BoardCells::stampAllColumns() {
    for (uint64_t& stamp : _motion)
        stamp = ++_lastStamp;
}

// --- Filing ------------------------------------------------------------------------

int32_t BoardCells::filedRow(std::size_t slot) const {
    // The filed cell is tested first because unfile leaves the old row behind in _filedRows.
    if (slot >= _filedCell.size() || _filedCell[slot] == NOT_FILED)
        return NO_ROW;
    return _filedRows[slot];
}

void BoardCells::refileAll() {
    // The margin adds 3 rows at each end: 9 columns of 9 rows need 9 * 15 = 135 lists.
    _occupants.assign(static_cast<std::size_t>(std::max(_columnCount, 0)) *
                          static_cast<std::size_t>(std::max(_rows + 2 * MARGIN_ROWS, 0)),
                      {});
    // Old cell numbers mean nothing in the new layout; they are wiped first so that refile does
    // not try to unfile from them.
    _filedCell.assign(_objects.size(), NOT_FILED);
    _filedRows.assign(_objects.size(), NO_ROW);
    for (std::size_t slot = 0; slot < _objects.size(); ++slot) {
        if (_objects[slot])
            refile(slot);
    }
    _changedSinceSnapshot = true;
    stampAllColumns();
}

// Brings the slot's filing in line with where its object stands now. The slot must hold an object.
// One off the board, or beyond the margin rows, ends up filed nowhere and is left to
// walkColumnFor.
void BoardCells::refile(std::size_t slot) {
    if (_filedCell.size() < _objects.size()) {
        _filedCell.resize(_objects.size(), NOT_FILED);
        _filedRows.resize(_objects.size(), NO_ROW);
    }
    const AbstractGameObject& object = *_objects[slot];
    const std::size_t cell = object.isOnBoard() ? filedIndex(object.hashX(), object.getCellY()) : NOT_FILED;
    // Set even when the cell turns out unchanged, which costs at most one needless copy at the
    // next refresh.
    _changedSinceSnapshot = true;
    if (cell == _filedCell[slot])
        return;
    unfile(slot);
    if (cell == NOT_FILED)
        return;
    std::vector<std::size_t>& here = _occupants[cell];
    // Sorted insertion keeps the lowest slot in front, where occupant reads it: slot 6 going into
    // {4, 9} gives {4, 6, 9}.
    here.insert(std::lower_bound(here.begin(), here.end(), slot), slot);
    _filedCell[slot] = cell;
    _filedRows[slot] = object.getCellY();
}

void BoardCells::unfile(std::size_t slot) {
    if (slot >= _filedCell.size() || _filedCell[slot] == NOT_FILED)
        return;
    std::vector<std::size_t>& here = _occupants[_filedCell[slot]];
    // The search relies on the invariant that a slot with a filed cell stands exactly once in that
    // cell's list.
    here.erase(std::find(here.begin(), here.end(), slot));
    _filedCell[slot] = NOT_FILED;
    _changedSinceSnapshot = true;
}

// Called with 1 on listing and -1 on release. The totals balance only if the object reports the
// same capabilities both times.
void BoardCells::count(AbstractGameObject& object, int32_t change) {
    for (int capability = 0; capability < Capabilities::COUNT; ++capability) {
        if (object.is(static_cast<Capability>(capability)))
            _listedWith[static_cast<std::size_t>(capability)] += change;
    }
    if (object.asBomb())
        _listedBombs += change;
}

void BoardCells::unfollow() {
    for (const GameObjectPtr& object : _objects) {
        if (object)
            object->setColumnListener(nullptr);
    }
}

void BoardCells::reset() {
    // Must come before the slots are cleared, since it finds the objects to detach through them.
    unfollow();
    _objects.clear();
    _slotOf.clear();
    _freeSlots.clear();
    _columns.clear();
    _jelly.clear();
    _jellyColumns.clear();
    _rows = 0;
    _columnCount = 0;
    _firstRow = 0;
    // A last row of -1 with a first of 0 makes the range empty, so a loop from first to last does
    // nothing.
    _lastRow = -1;
    _firstColumn = 0;
    _lastColumn = -1;
    _objectMatrix.clear();
    _jellyMatrix.clear();
    _changedSinceSnapshot = true;
    _columnScratch.clear();
    _occupants.clear();
    _filedCell.clear();
    _filedRows.clear();
    _listedWith = {};
    _listedBombs = 0;
    // _lastStamp is deliberately left running, so the next level's columns cannot repeat a stamp
    // from this one.
    _motion.clear();
}

// --- Lookups -----------------------------------------------------------------------

const GameObjectPtr* BoardCells::walkColumnFor(int32_t column, int32_t row) const {
    // Slots are visited in ascending order, so the first match is the one that the filed lists
    // would put in front.
    for (std::size_t slot : _columns.slots(column)) {
        const GameObjectPtr& object = _objects[slot];
        if (object && occupies(*object, column, row))
            return &object;
    }
    return nullptr;
}

const GameObjectPtr* BoardCells::jellyAt(int32_t column, int32_t row) const {
    for (std::size_t slot : _jellyColumns.slots(column)) {
        const GameObjectPtr& tile = _jelly[slot];
        if (tile && isJellyAt(*tile, column, row))
            return &tile;
    }
    return nullptr;
}

void BoardCells::fillColumnArray(int32_t column, ColumnArray& result, bool holes) const {
    // Covers rows -1 to rows + 2: with 9 rows that is 13 entries, row -1 at index 0 and row 11 at
    // index 12.
    result.assign(static_cast<std::size_t>(_rows + 4), nullptr);
    for (std::size_t slot : _columns.slots(column)) {
        AbstractGameObject* object = _objects[slot].get();
        if (!object || !object->isOnBoard() || object->hashX() != column)
            continue;
        if (GameConsts::isHole(object->objectType()) != holes)
            continue;
        const int index = columnArrayIndex(object->getCellY());
        // When two objects share a row the later slot overwrites the earlier, unlike occupant,
        // which answers the earlier.
        if (index >= 0 && static_cast<std::size_t>(index) < result.size())
            result[static_cast<std::size_t>(index)] = object;
    }
}

void BoardCells::fillColumnArrays(int32_t column, ColumnArray& objects, ColumnArray& holes) const {
    const auto size = static_cast<std::size_t>(_rows + 4);
    objects.assign(size, nullptr);
    holes.assign(size, nullptr);
    for (std::size_t slot : _columns.slots(column)) {
        // The rows -1 to rows + 2 lie inside the filed rows: an object not
        // filed is off the board or outside them.
        const int32_t row = filedRow(slot);
        if (row == NO_ROW)
            continue;
        AbstractGameObject* object = _objects[slot].get();
        const int index = columnArrayIndex(row);
        // Filed rows start at -3, so rows -3 and -2 give the negative indexes -2 and -1 and are
        // skipped here.
        if (index < 0 || static_cast<std::size_t>(index) >= size)
            continue;
        if (GameConsts::isHole(object->objectType()))
            holes[static_cast<std::size_t>(index)] = object;
        else
            placeInColumn(objects, index, object);
    }
}

void BoardCells::placeInColumn(ColumnArray& objects, int index, AbstractGameObject* object) {
    AbstractGameObject*& taken = objects[static_cast<std::size_t>(index)];
    if (!taken) {
        taken = object;
        return;
    }
    // The y of the row's line: index 4 is row 3, so the line lies at 3 * BLOCK_SIZE.
    const double line = GameConsts::BLOCK_SIZE * (index - columnArrayIndex(0));
    AbstractGameObject* away = taken;
    AbstractGameObject* stays = object;
    // The nearer of the two keeps the entry; on a tie the newcomer does. If the first stands 10
    // below the line and the newcomer 4 above, the newcomer stays and the first moves to index +
    // 1.
    if (std::abs(object->y() - line) > std::abs(taken->y() - line))
        std::swap(away, stays);
    const int beside = index + (away->y() < line ? -1 : 1);
    taken = stays;
    // The displaced object is entered only where the neighbouring entry exists and is still free;
    // it never pushes out a third one.
    if (beside >= 0 && static_cast<std::size_t>(beside) < objects.size() &&
        !objects[static_cast<std::size_t>(beside)])
        objects[static_cast<std::size_t>(beside)] = away;
}

// --- Snapshots ---------------------------------------------------------------------

void BoardCells::createEmptyMatrixes() {
    const auto cells = static_cast<std::size_t>(_rows * _columnCount);
    _objectMatrix.assign(cells, nullptr);
    _jellyMatrix.assign(cells, nullptr);
}

// The objects' snapshot copies each cell's occupant; the jelly's walks each
// column's slots once, in slot order: the first tile of a cell met is the
// one a lookup answers. Only cells whose occupant changed are written.
void BoardCells::updateMatrixes() {
    const auto cells = static_cast<std::size_t>(_rows * _columnCount);
    // Compares the number of cells alone. A new shape with the same count, such as 4 by 5 becoming
    // 5 by 4, is still recopied because refileAll marks the occupants as changed.
    if (_objectMatrix.size() != cells) {
        createEmptyMatrixes();
        _changedSinceSnapshot = true;
    }
    // A board at rest has nothing new to copy; jelly is not followed (its
    // tiles leave the cells by being removed, not by moving), so its
    // snapshot is taken whenever the level has any.
    for (int32_t column = 0; column < _columnCount; ++column) {
        if (_changedSinceSnapshot)
            snapshotOccupants(column);
        // The jelly list does not shrink before reset, so cells whose tile has turned dirty are
        // still visited and cleared.
        if (!_jelly.empty())
            snapshotColumn(column, _jellyColumns, _jelly, _jellyMatrix, isJellyAt);
    }
    _changedSinceSnapshot = false;
}

void BoardCells::snapshotOccupants(int32_t column) {
    for (int32_t row = 0; row < _rows; ++row) {
        const GameObjectPtr* found = occupant(column, row);
        GameObjectPtr& cell = _objectMatrix[matrixIndex(column, row)];
        if (!found)
            cell.reset();
        else if (cell != *found)
            cell = *found;
    }
}

template <class Occupies>
void BoardCells::snapshotColumn(int32_t column, const BoardColumnIndex& index, const Objects& listed,
                                Objects& matrix, Occupies occupiesCell) {
    // The scratch holds pointers into the listed vector, so they are good only within this call,
    // while that vector does not change.
    _columnScratch.assign(static_cast<std::size_t>(_rows), nullptr);
    for (std::size_t slot : index.slots(column)) {
        const GameObjectPtr& object = listed[slot];
        if (!object)
            continue;
        const int32_t row = object->getCellY();
        // A row already taken keeps its earlier slot's tile. Rows off the board have no cell in
        // the matrix.
        if (row < 0 || row >= _rows || _columnScratch[static_cast<std::size_t>(row)])
            continue;
        if (occupiesCell(*object, column, row))
            _columnScratch[static_cast<std::size_t>(row)] = &object;
    }
    // Goes through every row, not just the ones found, so that a cell left empty loses its old
    // entry.
    for (int32_t row = 0; row < _rows; ++row) {
        const GameObjectPtr* found = _columnScratch[static_cast<std::size_t>(row)];
        GameObjectPtr& cell = matrix[matrixIndex(column, row)];
        if (!found)
            cell.reset();
        else if (cell != *found)
            cell = *found;
    }
}

// Emptiness shows in two ways: a null result means off the board or no snapshot yet, while a
// pointer to a null entry means an empty cell. Test both before use.
const GameObjectPtr* BoardCells::objectSnapshot(int32_t column, int32_t row) const {
    if (!inside(column, row) || _objectMatrix.empty())
        return nullptr;
    return &_objectMatrix[matrixIndex(column, row)];
}

const GameObjectPtr* BoardCells::jellySnapshot(int32_t column, int32_t row) const {
    if (!inside(column, row) || _jellyMatrix.empty())
        return nullptr;
    return &_jellyMatrix[matrixIndex(column, row)];
}

}  // namespace dromly

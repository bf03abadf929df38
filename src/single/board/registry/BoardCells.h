#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <unordered_map>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/BoardColumnIndex.h"

namespace dromly {

// The cells of one board: the object slots with their per-column index, the
// jelly tiles, the board's size and bounds, and the snapshots of the cells
// for readers of many of them. It follows the column of every object it
// lists. The registry owns it and answers the rest of the engine from it.
//
// An object occupies cell (c, r) when it is listed in column c (its
// `hashX`), is on the board and its nearest row is r. A lookup answers the
// first such object in slot order: a hole and an object may share a cell.
// Lookups are the hot path of every frame: every cell of the board and of a
// few rows above and below it knows its occupants in slot order, kept up to
// date as objects move, so a lookup there reads the first without walking
// anything.
class BoardCells final : public AbstractGameObject::ColumnListener {
public:
    using Objects = std::vector<GameObjectPtr>;
    // One column of the board by row, rows -1 to rows + 2, filled in place
    // for physics: the entry of row r is at `columnArrayIndex(r)`.
    using ColumnArray = std::vector<AbstractGameObject*>;

    BoardCells() = default;
    BoardCells(const BoardCells&) = delete;
    BoardCells& operator=(const BoardCells&) = delete;
    ~BoardCells();

    // --- Size and bounds ---------------------------------------------------------
    int32_t rows() const { return _rows; }
    void setRows(int32_t rows);
    int32_t columns() const { return _columnCount; }
    void setColumns(int32_t columns);
    // The first and last rows and columns not made of holes only.
    int32_t firstRow() const { return _firstRow; }
    int32_t lastRow() const { return _lastRow; }
    int32_t firstColumn() const { return _firstColumn; }
    int32_t lastColumn() const { return _lastColumn; }
    bool inside(int32_t column, int32_t row) const {
        return column >= 0 && column < _columnCount && row >= 0 && row < _rows;
    }
    // Rows and columns made of holes only are trimmed off, from the
    // snapshots; an empty cell is not a hole.
    void computeBounds();

    // --- The lists -----------------------------------------------------------------
    // The slots: empty ones hold nothing. Objects that have left the board
    // stay listed until they are let go of.
    const Objects& objects() const { return _objects; }
    const Objects& jelly() const { return _jelly; }
    bool isListed(const AbstractGameObject& object) const { return _slotOf.contains(&object); }
    // Whether any listed object has the capability, or is a bomb: a rule
    // about a kind the board lists none of has nothing to visit.
    bool listsAny(Capability capability) const {
        return _listedWith[static_cast<std::size_t>(capability)] > 0;
    }
    bool listsBombs() const { return _listedBombs > 0; }
    // One empty slot per cell of the board, ready for the level's objects.
    void openSlots();
    // Into the first empty slot, else a new one at the end.
    void list(const GameObjectPtr& object);
    // Empties the object's slot; nothing happens for one not listed.
    void release(const AbstractGameObject& object);
    void addJelly(const GameObjectPtr& tile, int32_t column);
    // Back to no board: the objects are no longer followed.
    void reset();

    // --- Lookups -------------------------------------------------------------------
    // The occupant's slot entry (hot path: no reference counting), or none.
    const GameObjectPtr* occupant(int32_t column, int32_t row) const;
    const GameObjectPtr* jellyAt(int32_t column, int32_t row) const;
    static int columnArrayIndex(int32_t row) { return row + 1; }
    // The column's objects (or its holes) on the board, by row.
    void fillColumnArray(int32_t column, ColumnArray& result, bool holes) const;
    // Both of the above in one walk of the column. Two objects whose nearest
    // row is the same (one closing up on the other mid-fall) both get a
    // place: the one further from the row's line takes the free row beside
    // it, on its own side, so physics never loses sight of it.
    void fillColumnArrays(int32_t column, ColumnArray& objects, ColumnArray& holes) const;

    // --- Snapshots -----------------------------------------------------------------
    void createEmptyMatrixes();
    void updateMatrixes();
    // As of the last refresh; none outside the board or before the first.
    const GameObjectPtr* objectSnapshot(int32_t column, int32_t row) const;
    const GameObjectPtr* jellySnapshot(int32_t column, int32_t row) const;

    // --- Motion ----------------------------------------------------------------------
    // A stamp of the column's last change: an object came, went, moved or
    // had a field of its fall changed. Stamps are never given twice, not even
    // by another board, so a column whose stamp is the one seen after a step
    // that changed nothing is still at rest.
    uint64_t motionStamp(int32_t column) const {
        return column >= 0 && static_cast<std::size_t>(column) < _motion.size()
                   ? _motion[static_cast<std::size_t>(column)]
                   : 0;
    }

    void columnChanged(const AbstractGameObject& object, int32_t previousColumn) override;
    void cellChanged(const AbstractGameObject& object) override;
    void motionChanged(const AbstractGameObject& object) override;

private:
    // Rows above and below the board that the occupants are filed for too:
    // refills enter there and bounce there.
    static constexpr int32_t MARGIN_ROWS = 3;
    static constexpr std::size_t NOT_FILED = static_cast<std::size_t>(-1);
    static constexpr int32_t NO_ROW = std::numeric_limits<int32_t>::min();

    std::size_t takeSlot();
    // The filed cell of (column, row), or NOT_FILED off the filed rows.
    std::size_t filedIndex(int32_t column, int32_t row) const;
    // The occupant of a cell far off the board, by walking its column.
    const GameObjectPtr* walkColumnFor(int32_t column, int32_t row) const;
    // The row a slot's object is filed in (it is on the board there), or
    // NO_ROW.
    int32_t filedRow(std::size_t slot) const;
    // Files every listed object again, for a board of a new size.
    void refileAll();
    void refile(std::size_t slot);
    void unfile(std::size_t slot);
    void count(AbstractGameObject& object, int32_t change);
    void snapshotOccupants(int32_t column);
    std::size_t matrixIndex(int32_t column, int32_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(_rows) +
               static_cast<std::size_t>(row);
    }
    template <class Occupies>
    void snapshotColumn(int32_t column, const BoardColumnIndex& index, const Objects& listed, Objects& matrix,
                        Occupies occupiesCell);
    static void placeInColumn(ColumnArray& objects, int index, AbstractGameObject* object);
    void unfollow();
    void stampColumn(int32_t column);
    void stampAllColumns();

    Objects _objects;
    std::unordered_map<const AbstractGameObject*, std::size_t> _slotOf;
    std::set<std::size_t> _freeSlots;
    BoardColumnIndex _columns;
    Objects _jelly;
    BoardColumnIndex _jellyColumns;
    int32_t _rows = 0;
    int32_t _columnCount = 0;
    int32_t _firstRow = 0;
    int32_t _lastRow = -1;
    int32_t _firstColumn = 0;
    int32_t _lastColumn = -1;
    // [column][row], column-major.
    Objects _objectMatrix;
    Objects _jellyMatrix;
    // Whether any occupant moved, came or went since the last snapshot.
    bool _changedSinceSnapshot = true;
    // One column's first occupants by row, reused by every refresh.
    std::vector<const GameObjectPtr*> _columnScratch;
    // Each filed cell's occupants' slots, ascending; and the filed cell and
    // row of each slot.
    std::vector<std::vector<std::size_t>> _occupants;
    std::vector<std::size_t> _filedCell;
    std::vector<int32_t> _filedRows;
    // How many listed objects have each capability, and how many are bombs.
    std::array<int32_t, Capabilities::COUNT> _listedWith{};
    int32_t _listedBombs = 0;
    // By column; see motionStamp.
    std::vector<uint64_t> _motion;
    static inline uint64_t _lastStamp = 0;
};

// Lookups are the hot path of every search and sweep: inline.
inline std::size_t BoardCells::filedIndex(int32_t column, int32_t row) const {
    if (column < 0 || column >= _columnCount || row < -MARGIN_ROWS || row >= _rows + MARGIN_ROWS)
        return NOT_FILED;
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(_rows + 2 * MARGIN_ROWS) +
           static_cast<std::size_t>(row + MARGIN_ROWS);
}

// The first listed object in slot order that stands there; none for an
// empty cell.
inline const GameObjectPtr* BoardCells::occupant(int32_t column, int32_t row) const {
    const std::size_t cell = filedIndex(column, row);
    if (cell == NOT_FILED)
        return walkColumnFor(column, row);
    const std::vector<std::size_t>& here = _occupants[cell];
    return here.empty() ? nullptr : &_objects[here.front()];
}

}  // namespace dromly

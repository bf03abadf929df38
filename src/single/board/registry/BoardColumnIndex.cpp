/*
 * Maps a column number to the ascending list of slots in it, for columns that may also be
 * negative. The lists sit in one vector whose first entry stands for column _first, and it grows
 * at either end as slots are added. Reading or removing never grows it.
 */
#include "single/board/registry/BoardColumnIndex.h"

#include <algorithm>

namespace dromly {

namespace {
const BoardColumnIndex::Slots NO_SLOTS;
}

const BoardColumnIndex::Slots& BoardColumnIndex::slots(int column) const {
    int index = column - _first;
    if (index < 0 || index >= static_cast<int>(_columns.size()))
        return NO_SLOTS;
    return _columns[static_cast<std::size_t>(index)];
}

// Duplicates are not checked for, so the caller adds a slot to a column once.
void BoardColumnIndex::add(int column, std::size_t slot) {
    Slots& slots = this->column(column);
    slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
}

// An unknown column or slot is ignored, and an emptied column keeps its place in the vector.
void BoardColumnIndex::remove(int column, std::size_t slot) {
    Slots* slots = find(column);
    if (!slots)
        return;
    auto at = std::lower_bound(slots->begin(), slots->end(), slot);
    if (at != slots->end() && *at == slot)
        slots->erase(at);
}

void BoardColumnIndex::move(std::size_t slot, int from, int to) {
    if (from == to)
        return;
    remove(from, slot);
    add(to, slot);
}

void BoardColumnIndex::clear() {
    _columns.clear();
    _first = 0;
}

BoardColumnIndex::Slots* BoardColumnIndex::find(int column) {
    int index = column - _first;
    if (index < 0 || index >= static_cast<int>(_columns.size()))
        return nullptr;
    return &_columns[static_cast<std::size_t>(index)];
}

BoardColumnIndex::Slots& BoardColumnIndex::column(int column) {
    // Starting at the first column used avoids padding up from 0.
    if (_columns.empty())
        _first = column;
    if (column < _first) {
        // With _first 0, asking for column -2 puts two empty lists in front and makes _first -2,
        // so old column 0 is now at index 2. References to lists taken earlier do not survive this
        // growth.
        _columns.insert(_columns.begin(), static_cast<std::size_t>(_first - column), Slots());
        _first = column;
    }
    auto index = static_cast<std::size_t>(column - _first);
    if (index >= _columns.size())
        _columns.resize(index + 1);
    return _columns[index];
}

}  // namespace dromly

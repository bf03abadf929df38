#pragma once

#include <cstddef>
#include <vector>

namespace dromly {

// The slots of the registry's object list grouped by the column each
// object is registered in, every column in slot order. A cell lookup walks
// only its column's slots, in the order the whole list would be walked, so
// the first occupant it meets is the one a scan of the whole list would
// answer. Columns may lie off the board on either side.
class BoardColumnIndex {
public:
    using Slots = std::vector<std::size_t>;

    // The column's slots, ascending; an empty list for a column nothing is in.
    const Slots& slots(int column) const;

    void add(int column, std::size_t slot);
    // Nothing happens when the slot is not in that column.
    void remove(int column, std::size_t slot);
    void move(std::size_t slot, int from, int to);
    void clear();

private:
    Slots* find(int column);
    Slots& column(int column);

    // Columns from _first on; grown on demand at either end.
    std::vector<Slots> _columns;
    int _first = 0;
};

}  // namespace dromly

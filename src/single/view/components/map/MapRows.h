#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Point.h"

namespace dromly {

class LevelVO;

// Where the houses of one zone stand: the ground rows counted from the bottom
// (row 0), the slice picture of each row, each level's row and the place of
// its house. A row ends after a level that asks for a new row; a level may ask
// for an empty row after it, with its own slice.
class MapRows {
public:
    static constexpr int32_t ROW_HEIGHT = 150;
    // The first column's x and the distance between columns.
    static constexpr float FIRST_COLUMN_X = 190;
    static constexpr float COLUMN_STEP = 117;

    // The zone's levels in ascending number. With `fixedRows` the ground has
    // exactly that many rows, whatever the levels count: rows beyond the
    // counted ones take slice 0, and houses beyond the last row lie above the
    // ground.
    MapRows(const std::vector<std::shared_ptr<const LevelVO>>& levels, std::optional<int32_t> fixedRows = {});

    int32_t rowsNo() const { return _rowsNo; }
    // -1 for a level the zone does not hold.
    int32_t rowOf(int32_t levelNo) const;
    // 0 for a row no level gave a slice.
    int32_t sliceOf(int32_t row) const;
    // Map units: y of the row's top edge; the ground's top is 0.
    float rowTop(int32_t row) const { return static_cast<float>((_rowsNo - row - 1) * ROW_HEIGHT); }
    // The column's x and the top of the level's row.
    platform::Point housePosition(const LevelVO& level) const;
    const std::map<int32_t, int32_t>& level2row() const { return _level2row; }

private:
    std::map<int32_t, int32_t> _level2row;
    std::map<int32_t, int32_t> _slices;
    int32_t _rowsNo = 0;
};

}  // namespace dromly

#include "single/view/components/map/MapRows.h"

#include "single/model/vos/LevelVO.h"

namespace dromly {

MapRows::MapRows(const std::vector<std::shared_ptr<const LevelVO>>& levels,
                 std::optional<int32_t> fixedRows) {
    int32_t row = 0;
    bool rowHasHouses = false;
    for (const auto& level : levels) {
        // The last house of a row decides its slice.
        _slices[row] = level->mapSlice();
        _level2row[level->number()] = row;
        rowHasHouses = true;
        if (level->mapNextRow()) {
            ++row;
            rowHasHouses = false;
        }
        if (level->emptyRowNext()) {
            _slices[row] = level->emptyRowSliceNum();
            ++row;
            rowHasHouses = false;
        }
    }
    // A zone cut short by the release limit can end in the middle of a row;
    // that row still has ground under its houses.
    if (rowHasHouses)
        ++row;
    _rowsNo = fixedRows.value_or(row);
}

int32_t MapRows::rowOf(int32_t levelNo) const {
    auto found = _level2row.find(levelNo);
    return found == _level2row.end() ? -1 : found->second;
}

int32_t MapRows::sliceOf(int32_t row) const {
    auto found = _slices.find(row);
    return found == _slices.end() ? 0 : found->second;
}

platform::Point MapRows::housePosition(const LevelVO& level) const {
    return {FIRST_COLUMN_X + COLUMN_STEP * static_cast<float>(level.mapPos()), rowTop(rowOf(level.number()))};
}

}  // namespace dromly

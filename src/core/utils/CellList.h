#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dromly {

// A cell of a board grid: column, row.
struct Cell {
    int32_t column = 0;
    int32_t row = 0;

    bool operator==(const Cell& other) const { return column == other.column && row == other.row; }
};

// The one text form of a list of board cells, "col,row;col,row;...": the
// level runner prints its taps in it and both the runner and the game take
// taps in it, so a line of one plays as it stands in the other.
class CellList {
public:
    // Spaces are allowed around the numbers and empty entries are skipped;
    // none when an entry is not two whole numbers.
    static std::optional<std::vector<Cell>> parse(const std::string& text);
    static std::string text(const std::vector<Cell>& cells);
};

}  // namespace dromly

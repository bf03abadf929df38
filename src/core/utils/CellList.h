#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dromly {

// A cell of a board grid: column, row; as a tap, with the in-game booster
// armed for it ("booster1" .. "booster4"), none for a plain tap.
struct Cell {
    Cell(int32_t column = 0, int32_t row = 0, std::string booster = {})
        : column(column), row(row), booster(std::move(booster)) {}

    int32_t column = 0;
    int32_t row = 0;
    std::string booster;

    bool operator==(const Cell& other) const = default;
};

// The one text form of a list of board cells, "col,row;col,row;...", a
// booster's tap written "NAME:col,row": the
// level runner prints its taps in it and both the runner and the game take
// taps in it, so a line of one plays as it stands in the other.
class CellList {
public:
    // Spaces are allowed around the numbers and the name, and empty entries
    // are skipped; none when an entry is not two whole numbers, or its name
    // is empty.
    static std::optional<std::vector<Cell>> parse(const std::string& text);
    static std::string text(const std::vector<Cell>& cells);
};

}  // namespace dromly

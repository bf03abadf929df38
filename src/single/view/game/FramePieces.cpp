/*
 * Turns the layout rows into the list of frame pieces in two passes. The first takes the cells
 * that are not holes and adds a tile for each, then the edges and corners on the sides where the
 * board ends; the second adds the interior corners of the holes, so these are drawn on top. Both
 * ask Grid about neighbours, and it answers for places outside the board too, so callers need no
 * range checks. Grid only refers to the rows and lives within one choose() call.
 */
#include "single/view/game/FramePieces.h"

#include <algorithm>

#include "core/utils/LogUtil.h"

namespace dromly {

// The layout as the frame reads it: as wide as its first row (the board's
// width). A row shorter than that is bad data: its missing cells are neither
// tiles nor holes, and nothing is read past the end of a row.
class FramePieces::Grid {
public:
    explicit Grid(const Layout& rows) : _rows(rows), _width(rows.empty() ? 0 : int(rows.front().size())) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (int(rows[i].size()) < _width) {
                LogUtil::log("Frame", "layout row shorter than the first", int(i), int(rows[i].size()),
                             _width);
                break;
            }
        }
    }

    int rows() const { return int(_rows.size()); }
    // In a layout 9 wide, a row of 7 counts as 7 and a row of 11 as 9.
    int rowLength(int row) const { return std::min(int(_rows[std::size_t(row)].size()), _width); }
    bool exists(int row, int column) const {
        return row >= 0 && row < rows() && column >= 0 && column < rowLength(row);
    }
    // Outside the grid both hole() and cell() are false, so "not a hole" does not mean "a cell".
    bool hole(int row, int column) const {
        return exists(row, column) && isHole(_rows[std::size_t(row)][std::size_t(column)].content());
    }
    bool cell(int row, int column) const { return exists(row, column) && !hole(row, column); }
    bool firstColumn(int column) const { return column == 0; }
    // Measured by the row's own length: a row of 7 ends at column 6 even in a layout 9 wide, and
    // gets its right edge there.
    bool lastColumn(int row, int column) const { return column == rowLength(row) - 1; }

private:
    const Layout& _rows;
    int _width;
};

bool FramePieces::isHole(const std::string& code) {
    return code == "9";
}

std::vector<FramePieces::Piece> FramePieces::choose(const Layout& rows, bool drawMargins) {
    Grid grid(rows);
    std::vector<Piece> pieces;
    for (int i = 0; i < grid.rows(); ++i) {
        for (int j = 0; j < grid.rowLength(i); ++j) {
            if (!grid.cell(i, j))
                continue;
            // The parity of row plus column makes the checkerboard: (0, 0) is dark, (0, 1) light,
            // (1, 1) dark.
            pieces.push_back({TILE, (i + j) % 2 == 0 ? TILE_DARK : TILE_LIGHT, j, i});
            if (drawMargins)
                addCellPieces(grid, i, j, pieces);
        }
    }
    if (!drawMargins)
        return pieces;
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.rowLength(i); ++j)
            if (grid.hole(i, j))
                addHoleCorners(grid, i, j, pieces);
    return pieces;
}

void FramePieces::addCellPieces(const Grid& grid, int i, int j, std::vector<Piece>& pieces) {
    const bool left = grid.firstColumn(j) || grid.hole(i, j - 1);
    const bool right = grid.lastColumn(i, j) || grid.hole(i, j + 1);
    const bool top = i == 0 || grid.hole(i - 1, j);
    const bool bottom = i == grid.rows() - 1 || grid.hole(i + 1, j);
    // The last piece is still this cell's own tile here, so this has to come before any edge is
    // added.
    if (bottom)
        pieces.back().grown = true;
    auto add = [&](bool when, const std::string& name, const std::string& texture, bool joined = false) {
        if (when)
            pieces.push_back({name, texture, j, i, false, joined});
    };
    // For a cell at row 2, column 3 with a hole on its left, the edge is joined when row 3, column
    // 2 is a cell. At the border that place is outside the grid, so the edge is not joined.
    add(left, LEFT_MARGIN, VERTICAL_EDGE, grid.cell(i + 1, j - 1));
    add(right, RIGHT_MARGIN, VERTICAL_EDGE, grid.cell(i + 1, j + 1));
    add(top, TOP_MARGIN, HORIZONTAL_EDGE);
    add(bottom, BOTTOM_MARGIN, HORIZONTAL_EDGE);
    add(left && top, TOP_LEFT_CORNER, EXTERIOR_CORNER);
    add(left && bottom, BOTTOM_LEFT_CORNER, EXTERIOR_CORNER);
    add(right && top, TOP_RIGHT_CORNER, EXTERIOR_CORNER);
    add(right && bottom, BOTTOM_RIGHT_CORNER, EXTERIOR_CORNER);
}

void FramePieces::addHoleCorners(const Grid& grid, int i, int j, std::vector<Piece>& pieces) {
    // These border checks are needed because a place outside the grid is not a hole and so counts
    // as open below.
    const bool notFirstColumn = !grid.firstColumn(j);
    const bool notLastColumn = !grid.lastColumn(i, j);
    const bool notFirstRow = i != 0;
    const bool notLastRow = i != grid.rows() - 1;
    const bool leftOpen = !grid.hole(i, j - 1);
    const bool rightOpen = !grid.hole(i, j + 1);
    const bool aboveOpen = !grid.hole(i - 1, j);
    const bool belowOpen = !grid.hole(i + 1, j);
    auto add = [&](bool when, const std::string& name) {
        if (when)
            pieces.push_back({name, INTERIOR_CORNER, j, i});
    };
    // A corner needs both of its sides open. Of two holes side by side, the left one gets no right
    // corners and the right one no left corners, so the pair is outlined as one opening.
    add(notFirstColumn && notFirstRow && leftOpen && aboveOpen, TOP_LEFT_INT_CORNER);
    add(notLastColumn && notFirstRow && rightOpen && aboveOpen, TOP_RIGHT_INT_CORNER);
    add(notFirstColumn && notLastRow && leftOpen && belowOpen, BOTTOM_LEFT_INT_CORNER);
    add(notLastColumn && notLastRow && rightOpen && belowOpen, BOTTOM_RIGHT_INT_CORNER);
}

}  // namespace dromly

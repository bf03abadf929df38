#pragma once

#include <string>
#include <vector>

#include "single/model/vos/SlotVO.h"

namespace dromly {

// Which pictures make up the frame of a level: a checkerboard tile for every
// cell that is not a hole, and, where the board ends (its outer sides and the
// sides of its holes), the snowy edge and corner pieces that outline it. A
// pure choice from the layout rows, so it is checked without drawing.
class FramePieces {
public:
    static inline const std::string TILE_DARK = "frame/boardBack";
    static inline const std::string TILE_LIGHT = "frame/boardBackLight";
    static inline const std::string VERTICAL_EDGE = "frame/verticalEdge";
    static inline const std::string HORIZONTAL_EDGE = "frame/horizontalEdge";
    static inline const std::string EXTERIOR_CORNER = "frame/exteriorCorner";
    static inline const std::string INTERIOR_CORNER = "frame/interiorCorner";
    // Names of the tile and of the pieces; each piece has its layout object
    // under "Frame." and its name.
    static inline const std::string TILE = "tile";
    static inline const std::string LEFT_MARGIN = "leftMargin";
    static inline const std::string RIGHT_MARGIN = "rightMargin";
    static inline const std::string TOP_MARGIN = "topMargin";
    static inline const std::string BOTTOM_MARGIN = "bottomMargin";
    static inline const std::string TOP_LEFT_CORNER = "topLeftCorner";
    static inline const std::string TOP_RIGHT_CORNER = "topRightCorner";
    static inline const std::string BOTTOM_LEFT_CORNER = "bottomLeftCorner";
    static inline const std::string BOTTOM_RIGHT_CORNER = "bottomRightCorner";
    static inline const std::string TOP_LEFT_INT_CORNER = "topLeftIntCorner";
    static inline const std::string TOP_RIGHT_INT_CORNER = "topRightIntCorner";
    static inline const std::string BOTTOM_LEFT_INT_CORNER = "bottomLeftIntCorner";
    static inline const std::string BOTTOM_RIGHT_INT_CORNER = "bottomRightIntCorner";

    // A tile on the bottom side of the board grows by this much, so the rim
    // below it never shows a gap; an edge beside a hole that has a cell below
    // it is shortened by as much where it meets that cell's rim.
    static constexpr float BOTTOM_GROWTH = 5;
    static constexpr float JOIN_SHORTENING = 5;

    struct Piece {
        std::string name;
        std::string texture;
        int column = 0;
        int row = 0;
        // A tile: grown at the bottom. A side edge: joined to the rim of the
        // cell below the hole beside it.
        bool grown = false;
        bool joined = false;

        bool operator==(const Piece&) const = default;
    };
    using Layout = std::vector<std::vector<SlotVO>>;

    // The pieces in drawing order: cell by cell, rows from the top and
    // columns from the left, each tile before its own edges and corners; the
    // holes' interior corners last. Without margins, only the tiles.
    static std::vector<Piece> choose(const Layout& rows, bool drawMargins);

    // A cell code that is a hole (jelly under a cell is not one).
    static bool isHole(const std::string& code);

private:
    class Grid;
    static void addCellPieces(const Grid& grid, int row, int column, std::vector<Piece>& pieces);
    static void addHoleCorners(const Grid& grid, int row, int column, std::vector<Piece>& pieces);
};

}  // namespace dromly

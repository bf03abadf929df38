/*
 * Checks which pieces FramePieces::choose() lays around and under the cells of a game board:
 * tiles, edges, outer corners and the interior corners of holes. The tests write a board as rows
 * of cell codes, layout() turns them into slots, and choose() returns a flat list of pieces. The
 * helpers then query that list by name, column and row, all counted from 0 at the top left. The
 * order of the list matters too, since later pieces lie above earlier ones. The second argument of
 * choose() turns the margins on or off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "single/view/game/FramePieces.h"

namespace dromly {
namespace {

using Piece = FramePieces::Piece;

// Layout rows as a level writes them: cell codes separated by blanks.
FramePieces::Layout layout(const std::vector<std::string>& rows) {
    FramePieces::Layout cells;
    for (const std::string& row : rows) {
        // Reading with >> skips any run of blanks, so a row gets as many slots as it has codes.
        // Rows may differ in length, which the short row test relies on.
        std::istringstream codes(row);
        std::vector<SlotVO> slots;
        for (std::string code; codes >> code;)
            slots.emplace_back(code);
        cells.push_back(std::move(slots));
    }
    return cells;
}

std::map<std::string, int> countByName(const std::vector<Piece>& pieces) {
    std::map<std::string, int> counts;
    for (const Piece& piece : pieces)
        ++counts[piece.name];
    return counts;
}

// Keeps the order of the list, so a test can check with ElementsAre which piece lies above which.
std::vector<std::string> namesAt(const std::vector<Piece>& pieces, int column, int row) {
    std::vector<std::string> names;
    for (const Piece& piece : pieces)
        if (piece.column == column && piece.row == row)
            names.push_back(piece.name);
    return names;
}

// Returns the first match or null. The pointer leads into the caller's vector, so that vector must
// be a named one that outlives the pointer and is not changed meanwhile.
const Piece* find(const std::vector<Piece>& pieces, const std::string& name, int column, int row) {
    auto found = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return piece.name == name && piece.column == column && piece.row == row;
    });
    return found == pieces.end() ? nullptr : &*found;
}

// The title becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct CountCase {
    std::string title;
    std::vector<std::string> rows;
    std::map<std::string, int> counts;
};

class FramePiecesCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(FramePiecesCounts, EachLayoutGetsItsTilesEdgesAndCorners) {
    const CountCase& c = GetParam();
    // The whole maps are compared, so a piece with an unexpected name fails the case just as a
    // wrong count does.
    EXPECT_EQ(countByName(FramePieces::choose(layout(c.rows), true)), c.counts);
}

// The hole in CentreHole shows how the counts arise. Nine cells less the hole leave 8 tiles. The
// outline gives three margins a side, and each of the hole's four neighbours adds one on the side
// facing it, which makes 4 of each. The four interior corners belong to the hole itself.
INSTANTIATE_TEST_SUITE_P(Layouts, FramePiecesCounts,
                         ::testing::Values(CountCase{"Plain3x3",
                                                     {"1 2 3", "1 2 3", "1 2 3"},
                                                     {{"tile", 9},
                                                      {"leftMargin", 3},
                                                      {"rightMargin", 3},
                                                      {"topMargin", 3},
                                                      {"bottomMargin", 3},
                                                      {"topLeftCorner", 1},
                                                      {"topRightCorner", 1},
                                                      {"bottomLeftCorner", 1},
                                                      {"bottomRightCorner", 1}}},
                                           CountCase{"CentreHole",
                                                     {"1 2 3", "1 9 3", "1 2 3"},
                                                     {{"tile", 8},
                                                      {"leftMargin", 4},
                                                      {"rightMargin", 4},
                                                      {"topMargin", 4},
                                                      {"bottomMargin", 4},
                                                      {"topLeftCorner", 1},
                                                      {"topRightCorner", 1},
                                                      {"bottomLeftCorner", 1},
                                                      {"bottomRightCorner", 1},
                                                      {"topLeftIntCorner", 1},
                                                      {"topRightIntCorner", 1},
                                                      {"bottomLeftIntCorner", 1},
                                                      {"bottomRightIntCorner", 1}}},
                                           CountCase{"OneCell",
                                                     {"4"},
                                                     {{"tile", 1},
                                                      {"leftMargin", 1},
                                                      {"rightMargin", 1},
                                                      {"topMargin", 1},
                                                      {"bottomMargin", 1},
                                                      {"topLeftCorner", 1},
                                                      {"topRightCorner", 1},
                                                      {"bottomLeftCorner", 1},
                                                      {"bottomRightCorner", 1}}},
                                           // Jelly under a cell is a cell with a tile, never a hole.
                                           CountCase{"JellyUnderAHoleCode",
                                                     {"j9"},
                                                     {{"tile", 1},
                                                      {"leftMargin", 1},
                                                      {"rightMargin", 1},
                                                      {"topMargin", 1},
                                                      {"bottomMargin", 1},
                                                      {"topLeftCorner", 1},
                                                      {"topRightCorner", 1},
                                                      {"bottomLeftCorner", 1},
                                                      {"bottomRightCorner", 1}}}),
                         [](const auto& info) { return info.param.title; });

TEST(FramePieces, TilesAlternateFromADarkFirstCell) {
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "1 2 3"}), true);
    for (const Piece& piece : pieces) {
        if (piece.name != FramePieces::TILE)
            continue;
        // Column plus row decides the shade: (0,0) is dark, (1,0) and (0,1) are light, and (1,1)
        // is dark again.
        const bool even = (piece.column + piece.row) % 2 == 0;
        EXPECT_EQ(piece.texture, even ? FramePieces::TILE_DARK : FramePieces::TILE_LIGHT)
            << piece.column << "," << piece.row;
        EXPECT_EQ(piece.grown, piece.row == 1) << "only the bottom row grows";
    }
}

TEST(FramePieces, PiecesUseTheirOwnTextures) {
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "1 9 3", "1 2 3"}), true);
    const std::map<std::string, std::string> textures = {
        {"leftMargin", FramePieces::VERTICAL_EDGE},
        {"rightMargin", FramePieces::VERTICAL_EDGE},
        {"topMargin", FramePieces::HORIZONTAL_EDGE},
        {"bottomMargin", FramePieces::HORIZONTAL_EDGE},
        {"topLeftCorner", FramePieces::EXTERIOR_CORNER},
        {"bottomRightCorner", FramePieces::EXTERIOR_CORNER},
        {"topLeftIntCorner", FramePieces::INTERIOR_CORNER},
        {"bottomRightIntCorner", FramePieces::INTERIOR_CORNER}};
    for (const Piece& piece : pieces) {
        // Names outside the table, such as the tiles and the other corners, are passed over here.
        if (auto texture = textures.find(piece.name); texture != textures.end()) {
            EXPECT_EQ(piece.texture, texture->second) << piece.name;
        }
    }
}

TEST(FramePieces, ACentreHoleIsOutlinedByItsNeighbours) {
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "1 9 3", "1 2 3"}), true);
    // The 9 in the middle of the second row is the hole, at column 1 and row 1.
    EXPECT_EQ(find(pieces, "tile", 1, 1), nullptr) << "no tile on the hole";
    // Above the hole: a bottom edge and a taller tile.
    ASSERT_NE(find(pieces, "bottomMargin", 1, 0), nullptr);
    EXPECT_TRUE(find(pieces, "tile", 1, 0)->grown);
    EXPECT_NE(find(pieces, "topMargin", 1, 2), nullptr);
    // Beside it: edges joined to the rim of the cell below the hole.
    ASSERT_NE(find(pieces, "rightMargin", 0, 1), nullptr);
    // The ASSERT before it stops the test when the edge is missing, so the pointer is not null
    // here.
    EXPECT_TRUE(find(pieces, "rightMargin", 0, 1)->joined);
    ASSERT_NE(find(pieces, "leftMargin", 2, 1), nullptr);
    EXPECT_TRUE(find(pieces, "leftMargin", 2, 1)->joined);
    // The side rims of the outer columns have no hole beside them.
    EXPECT_FALSE(find(pieces, "leftMargin", 0, 1)->joined);
    // Four taller tiles: the bottom row and the cell above the hole.
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.grown; }), 4);
    // The interior corners come last, above everything.
    EXPECT_THAT(namesAt(pieces, 1, 1), ::testing::ElementsAre("topLeftIntCorner", "topRightIntCorner",
                                                              "bottomLeftIntCorner", "bottomRightIntCorner"));
    // Nothing may follow the interior corners, or it would cover them.
    EXPECT_EQ(pieces.back().name, "bottomRightIntCorner");
}

TEST(FramePieces, AHoleInTheFirstColumnGetsOnlyItsRightInteriorCorners) {
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "9 2 3", "1 2 3"}), true);
    // The hole is at column 0, row 1, with no cell to its left, so the two left interior corners
    // are left out. The cells above and below it take an outer corner on their left instead, as if
    // the board ended there.
    EXPECT_THAT(namesAt(pieces, 0, 1), ::testing::ElementsAre("topRightIntCorner", "bottomRightIntCorner"));
    EXPECT_NE(find(pieces, "bottomMargin", 0, 0), nullptr);
    EXPECT_NE(find(pieces, "bottomLeftCorner", 0, 0), nullptr);
    EXPECT_NE(find(pieces, "topMargin", 0, 2), nullptr);
    EXPECT_NE(find(pieces, "topLeftCorner", 0, 2), nullptr);
    ASSERT_NE(find(pieces, "leftMargin", 1, 1), nullptr);
    EXPECT_TRUE(find(pieces, "leftMargin", 1, 1)->joined);
}

TEST(FramePieces, WithoutMarginsOnlyTilesThatNeverGrow) {
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "1 9 3", "1 2 3"}), false);
    // Nine cells less the hole. The same layout with margins has four grown tiles, so the loop
    // below shows that growing depends on the margins being asked for.
    ASSERT_EQ(pieces.size(), 8u);
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.name, FramePieces::TILE);
        EXPECT_FALSE(piece.grown);
    }
}

TEST(FramePieces, AShortRowIsReadOnlyAsFarAsItGoes) {
    // The second row lacks its last cell: that cell is neither a tile nor a
    // hole, and the row's own last cell takes the right edge.
    std::vector<Piece> pieces = FramePieces::choose(layout({"1 2 3", "1 2"}), true);
    // Three cells and two cells make 5. The lacking cell at column 2, row 1 must not be taken for
    // a hole, which would bring interior corners with it.
    EXPECT_EQ(countByName(pieces)["tile"], 5);
    EXPECT_EQ(find(pieces, "tile", 2, 1), nullptr);
    EXPECT_NE(find(pieces, "rightMargin", 1, 1), nullptr);
    // Asks with count() whether the name occurs at all, since an absent name has no entry in the
    // map.
    EXPECT_EQ(countByName(pieces).count("topLeftIntCorner"), 0u);
}

TEST(FramePieces, AnEmptyLayoutHasNoPieces) {
    // With no rows there is no first or last row to read, and the result must simply be empty.
    EXPECT_TRUE(FramePieces::choose({}, true).empty());
}

}  // namespace
}  // namespace dromly

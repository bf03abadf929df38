// The text form of board cells the level runner prints and the game and the
// runner read.
#include <gtest/gtest.h>

#include "core/utils/CellList.h"

namespace dromly {
namespace {

// An entry is "x,y" with an optional "name:" in front. nullopt means the text was refused, which
// differs from the empty list that empty text gives. Empty entries between or after semicolons are
// skipped, but an empty name or a missing number is refused, as is a number too large for a 32-bit
// int.
TEST(CellListTest, ReadsCellsWithSpacesAndEmptyEntriesAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::optional<std::vector<Cell>> cells;
    };
    for (const Case& c : {
             Case{"5,3;4,2", std::vector<Cell>{{5, 3}, {4, 2}}},
             Case{" 0 , 1 ;; 3,4;", std::vector<Cell>{{0, 1}, {3, 4}}},
             Case{"-1,0", std::vector<Cell>{{-1, 0}}},
             Case{"", std::vector<Cell>{}},
             Case{"1;2", std::nullopt},
             Case{"1,a", std::nullopt},
             Case{"1,2,3", std::nullopt},
             Case{"1.5,2", std::nullopt},
             Case{",2", std::nullopt},
             Case{"99999999999,1", std::nullopt},
             Case{"booster2:4,7; 1,1", std::vector<Cell>{{4, 7, "booster2"}, {1, 1}}},
             Case{" booster1 : 0 , 2", std::vector<Cell>{{0, 2, "booster1"}}},
             Case{":4,7", std::nullopt},
             Case{"booster2:4", std::nullopt},
         }) {
        EXPECT_EQ(CellList::parse(c.text), c.cells) << "\"" << c.text << "\"";
    }
}

// text and parse must stay inverses, so a cell without a name is written without the colon, and no
// semicolon follows the last cell.
TEST(CellListTest, WritesWhatItReads) {
    const std::vector<Cell> cells{{5, 3}, {0, 12, "booster4"}, {10, 0}};
    EXPECT_EQ(CellList::text(cells), "5,3;booster4:0,12;10,0");
    EXPECT_EQ(CellList::parse(CellList::text(cells)), cells);
    EXPECT_EQ(CellList::text({}), "");
}

}  // namespace
}  // namespace dromly

/*
 * Checks how MapRows turns a list of levels into the rows of the map: which row a house stands in,
 * which ground slice a row shows and where the house lands in pixels. The tests describe houses
 * with house() and, where needed, withEmptyRow(); levelsOf() then passes them through a
 * LevelsModel to get the LevelVO objects that MapRows takes. Rows count up from 0 at the bottom
 * while y grows downwards, so the topmost row of the ground sits at y 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MapFixture.h"
#include "single/model/LevelsModel.h"
#include "single/view/components/map/MapRows.h"

namespace dromly::testing {
namespace {

std::vector<std::shared_ptr<const LevelVO>> levelsOf(LevelsModel& catalogue,
                                                     const std::vector<HousePlace>& places) {
    platform::Value rows = platform::Value::array();
    for (const HousePlace& place : places)
        rows.push_back(levelRow(place));
    catalogue.loadLevels(rows);
    std::vector<std::shared_ptr<const LevelVO>> levels;
    // Read back in the order of places, so levels[i] is the house described by places[i]; the
    // tests index by position, not by level number.
    for (const HousePlace& place : places)
        levels.push_back(catalogue.getLevel(place.number));
    return levels;
}

HousePlace house(int32_t number, int32_t column, bool nextRow, int32_t slice) {
    HousePlace place;
    place.number = number;
    place.mapPos = column;
    place.mapNextRow = nextRow;
    place.mapSlice = slice;
    return place;
}

HousePlace withEmptyRow(HousePlace place, int32_t slice) {
    place.emptyRowNext = true;
    place.emptyRowSliceNum = slice;
    return place;
}

TEST(MapRows, RowsClimbFromTheBottomAndTheLastHouseOfARowNamesItsSlice) {
    LevelsModel catalogue;
    const auto levels =
        levelsOf(catalogue, {house(1, 1, false, 4), house(2, 3, true, 2), house(3, 0, false, 5),
                             house(4, 2, false, 5), house(5, 4, true, 6)});
    const MapRows rows(levels);
    EXPECT_EQ(rows.rowsNo(), 2);
    EXPECT_EQ(rows.rowOf(1), 0);
    EXPECT_EQ(rows.rowOf(2), 0);
    EXPECT_EQ(rows.rowOf(5), 1);
    EXPECT_EQ(rows.rowOf(6), -1);
    EXPECT_EQ(rows.sliceOf(0), 2);
    EXPECT_EQ(rows.sliceOf(1), 6);
    // The bottom row ends at the ground's bottom: with two rows its top is 150.
    EXPECT_EQ(rows.housePosition(*levels[0]), platform::Point(307, 150));
    // Columns are 117 apart and start at 190: column 3 gives 190 + 3 x 117 = 541.
    EXPECT_EQ(rows.housePosition(*levels[1]), platform::Point(541, 150));
    EXPECT_EQ(rows.housePosition(*levels[2]), platform::Point(190, 0));
    EXPECT_EQ(rows.housePosition(*levels[4]), platform::Point(658, 0));
}

TEST(MapRows, AnEmptyRowAfterAHouseTakesItsOwnSlice) {
    LevelsModel catalogue;
    const auto levels = levelsOf(catalogue, {withEmptyRow(house(1, 2, true, 1), 3), house(2, 1, false, 2),
                                             withEmptyRow(house(3, 3, false, 2), 5), house(4, 2, true, 4)});
    const MapRows rows(levels);
    // 1 | empty (3) | 2 3, its slice overwritten by the empty row's | 4
    EXPECT_EQ(rows.rowsNo(), 4);
    EXPECT_EQ(rows.rowOf(1), 0);
    EXPECT_EQ(rows.sliceOf(1), 3);
    EXPECT_EQ(rows.rowOf(2), 2);
    EXPECT_EQ(rows.rowOf(3), 2);
    EXPECT_EQ(rows.sliceOf(2), 5);
    EXPECT_EQ(rows.rowOf(4), 3);
    // Four rows of 150 each: row 0 has three rows above it, so its top is 3 x 150 = 450.
    EXPECT_EQ(rows.rowTop(0), 450);
    EXPECT_EQ(rows.rowTop(3), 0);
}

TEST(MapRows, AZoneCutShortInTheMiddleOfARowStillHasGroundUnderIt) {
    LevelsModel catalogue;
    const auto levels =
        levelsOf(catalogue, {house(1, 1, false, 1), house(2, 3, true, 1), house(3, 0, false, 2)});
    const MapRows rows(levels);
    // House 3 does not ask for a next row, yet the row it stands in counts, which makes two.
    EXPECT_EQ(rows.rowsNo(), 2);
    EXPECT_EQ(rows.housePosition(*levels[2]).y, 0);
}

TEST(MapRows, TheFirstRunsGroundHasItsFixedRowsWhateverTheLevelsCount) {
    LevelsModel catalogue;
    std::vector<HousePlace> places;
    for (int32_t n = 1; n <= 80; ++n)
        places.push_back(house(n, 2, true, 1));
    const auto all = levelsOf(catalogue, places);
    const MapRows few({all.begin(), all.begin() + 3}, 70);
    EXPECT_EQ(few.rowsNo(), 70);
    EXPECT_EQ(few.sliceOf(2), 1);
    EXPECT_EQ(few.sliceOf(3), 0) << "rows beyond the counted ones take the plain slice";
    const MapRows many(all, 70);
    EXPECT_EQ(many.rowsNo(), 70);
    // With one house to a row, house 75 is in row 74, five above the last fixed row, 69.
    EXPECT_EQ(many.rowOf(75), 74);
    EXPECT_LT(many.housePosition(*all[74]).y, 0) << "a house beyond the fixed rows lies above the ground";
}

}  // namespace
}  // namespace dromly::testing

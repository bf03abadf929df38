/*
 * Checks the static lookups that turn a level number into a zone, a house picture or a boss
 * picture, with no map built. The two picture lookups read static tables of loose values; a test
 * fills them itself and TearDown() sets them back to null so that no ranges reach another test. A
 * missing or unusable table is not an error: the lookups then answer with picture 0 or the plain
 * boss picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"

namespace dromly::testing {
namespace {

class Map3Tables : public ::testing::Test {
protected:
    void TearDown() override {
        Map3::LEVELPH2ZONEMAP = nullptr;
        Map3::BOSSPLACEHOLDERS = nullptr;
    }
};

// The last level of a zone still belongs to it: (200 - 1) / 200 is 0, hence zone 1, while (201 -
// 1) / 200 is 1, hence zone 2.
TEST_F(Map3Tables, ZonesHold200LevelsEachAndCountFromOne) {
    struct Case {
        int32_t level, zone;
    };
    for (const Case& c : {Case{1, 1}, Case{199, 1}, Case{200, 1}, Case{201, 2}, Case{400, 2}, Case{401, 3}}) {
        EXPECT_EQ(Map3::getZoneNoByLevelNo(c.level), c.zone) << c.level;
        EXPECT_EQ(Map3::zoneIndexOf(c.level), c.zone - 1) << c.level;
    }
}

TEST_F(Map3Tables, TheFinishedPictureIsTheFirstRangeFromTheSecondEntryOn) {
    // Ranges include both ends and may overlap, and the earlier one wins: level 5 fits 1 to 10 and
    // 5 to 20 and gets picture 1. Level 25 falls in the gap and gets 0.
    Map3::LEVELPH2ZONEMAP = {{{"min", 1}, {"max", 500}, {"PL", 9}},
                             {{"min", 1}, {"max", 10}, {"PL", 1}},
                             {{"min", 5}, {"max", 20}, {"PL", 7}},
                             {{"min", 30}, {"max", 40}, {"PL", 12}}};
    struct Case {
        int32_t level, picture;
    };
    // The first entry is never read, so a level only it covers gets none.
    for (const Case& c :
         {Case{1, 1}, Case{5, 1}, Case{11, 7}, Case{20, 7}, Case{25, 0}, Case{40, 12}, Case{41, 0}})
        EXPECT_EQ(Map3::getPlaceHolderIndexByLevel(c.level), c.picture) << c.level;
    EXPECT_EQ(MapLevel3::pictureName(7), "level/levelPlaceholder007");
    EXPECT_EQ(MapLevel3::pictureName(12), "level/levelPlaceholder012");
    EXPECT_EQ(MapLevel3::pictureName(0), "level/levelPlaceholder000");
    Map3::LEVELPH2ZONEMAP = "not a table";
    EXPECT_EQ(Map3::getPlaceHolderIndexByLevel(5), 0);
}

TEST_F(Map3Tables, EachBossRangeReachesUpToItsOwnLevel) {
    // A range starts just after the previous entry's level and takes the type of the entry that
    // ends it. Level 51 lies between 50 and 120, so it is "summer" and gets the second picture;
    // "winter", "spring" and levels past the last entry get the plain one.
    Map3::BOSSPLACEHOLDERS = {{{"level", 0}, {"type", "summer"}},
                              {{"level", 50}, {"type", "winter"}},
                              {{"level", 120}, {"type", "summer"}},
                              {{"level", 200}, {"type", "spring"}}};
    struct Case {
        int32_t level;
        const char* picture;
    };
    for (const Case& c : {Case{1, "levelPlaceholderBoss"}, Case{50, "levelPlaceholderBoss"},
                          Case{51, "levelPlaceholderBoss2"}, Case{120, "levelPlaceholderBoss2"},
                          Case{121, "levelPlaceholderBoss"}, Case{201, "levelPlaceholderBoss"},
                          Case{0, "levelPlaceholderBoss"}})
        EXPECT_EQ(Map3::getBossPlaceHolderNameByLevel(c.level), c.picture) << c.level;
    Map3::BOSSPLACEHOLDERS = nullptr;
    EXPECT_EQ(Map3::getBossPlaceHolderNameByLevel(60), "levelPlaceholderBoss");
}

}  // namespace
}  // namespace dromly::testing

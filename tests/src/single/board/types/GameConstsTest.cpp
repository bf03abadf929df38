/*
 * Pins the numbers by which board objects are sorted into families, together with the colour
 * words, the block sizes and the directions. The predicates are swept over a wide run of ids and
 * compared with ranges written out by hand, so a wrong entry in a family list cannot confirm
 * itself. The lists are then compared whole, order included, because some are read by position.
 * The tests share no state and need no view or fixture. An object kind added to a family has to be
 * added to the expectations here too, often both to a range and to a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "single/board/types/GameConsts.h"

namespace dromly {
namespace {

// Both ends belong to the range: between(t, 1, 5) accepts 1 and 5.
bool between(int32_t t, int32_t low, int32_t high) {
    return t >= low && t <= high;
}

// Every predicate against the ids it must accept, over every number a layout
// could hold near the table, so no neighbour of a family slips in.
TEST(GameConsts, PredicatesAcceptExactlyTheirKinds) {
    struct Case {
        const char* name;
        std::function<bool(int32_t)> predicate;
        std::function<bool(int32_t)> expected;
    };
    // isHole takes a number or a text code, so it is wrapped in a lambda to pick the number form;
    // its bare name would be ambiguous here. Families may overlap: 422 is both an oil producer and
    // an edge, and 426 is a marked oil cube and an oil producer.
    const std::vector<Case> cases = {
        {"isRegularCube", GameConsts::isRegularCube, [](int32_t t) { return between(t, 1, 5); }},
        {"isRegularColor", GameConsts::isRegularColor, [](int32_t t) { return between(t, 1, 5); }},
        {"isBomb", GameConsts::isBomb, [](int32_t t) { return between(t, 100, 104); }},
        {"isStone", GameConsts::isStone, [](int32_t t) { return between(t, 410, 414); }},
        {"isBabyPenguin", GameConsts::isBabyPenguin, [](int32_t t) { return between(t, 201, 205); }},
        {"isChameleonCube", GameConsts::isChameleonCube, [](int32_t t) { return between(t, 521, 525); }},
        {"isAnchorObject", GameConsts::isAnchorObject,
         [](int32_t t) { return between(t, 431, 435) || between(t, 551, 555); }},
        {"isMarkedAnchoredCube", GameConsts::isMarkedAnchoredCube,
         [](int32_t t) { return between(t, 551, 555); }},
        {"isMarkedIceCube", GameConsts::isMarkedIceCube, [](int32_t t) { return between(t, 541, 545); }},
        {"isMarkedOilCube", GameConsts::isMarkedOilCube, [](int32_t t) { return t == 426; }},
        {"isOilProducerObject", GameConsts::isOilProducerObject,
         [](int32_t t) { return t == 423 || t == 426 || t == 422; }},
        {"isOnlyLevelDropColumnObject", GameConsts::isOnlyLevelDropColumnObject,
         [](int32_t t) { return t == 406 || t == 407 || between(t, 201, 205) || between(t, 11, 16); }},
        {"isEdge", GameConsts::isEdge, [](int32_t t) { return t == 400 || t == 9 || t == 422; }},
        {"isHole", [](int32_t t) { return GameConsts::isHole(t); }, [](int32_t t) { return t == 9; }},
        {"isObstacle", GameConsts::isObstacle,
         [](int32_t t) {
             // The gaps matter as much as the ranges. 16 and 205 are left out although their
             // neighbours are obstacles, and so are 403, 404 and 415 to 419 inside the 400s. 9 is
             // an edge but no obstacle. Several ranges run one past the five coloured members, as
             // 431 to 436 does, while 561 to 565 does not.
             return between(t, 11, 15) || t == 8 || between(t, 201, 204) ||
                    (between(t, 400, 427) && t != 403 && t != 404 && !between(t, 415, 419)) ||
                    between(t, 431, 436) || between(t, 441, 446) || between(t, 501, 506) ||
                    between(t, 520, 526) || between(t, 531, 536) || between(t, 541, 546) ||
                    between(t, 551, 556) || between(t, 561, 565);
         }},
    };
    for (const Case& c : cases) {
        // Starts below zero and ends above the character ids 1001 to 1005, which none of these
        // predicates may accept.
        for (int32_t t = -3; t <= 1100; ++t)
            EXPECT_EQ(c.predicate(t), c.expected(t)) << c.name << "(" << t << ")";
    }
}

TEST(GameConsts, HoleCodeIsExactlyNine) {
    struct Case {
        std::string code;
        bool hole;
    };
    // The code is matched as a whole text and not read as a number: "09" has the value 9 and "j9"
    // ends in 9, yet neither is a hole, and a trailing space is enough to refuse "9 ".
    const std::vector<Case> cases = {{"9", true}, {"j9", false}, {"09", false}, {"9 ", false}, {"8", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GameConsts::isHole(c.code), c.hole) << c.code;
    // The number form, tried on the id next to the hole's.
    EXPECT_FALSE(GameConsts::isHole(8));
}

// These ids sit right beside a family's coloured members: 436 follows the anchors 431 to 435,
// while 520 and 526 stand on either side of the chameleons 521 to 525. The family predicate must
// refuse them, though 436 and 526 still count as obstacles.
TEST(GameConsts, RandomAndBaseMembersAreNoConcreteKind) {
    EXPECT_FALSE(GameConsts::isAnchorObject(436));
    EXPECT_FALSE(GameConsts::isChameleonCube(526));
    EXPECT_FALSE(GameConsts::isChameleonCube(520));
    EXPECT_TRUE(GameConsts::isObstacle(436));
    EXPECT_TRUE(GameConsts::isObstacle(526));
    EXPECT_TRUE(GameConsts::isObstacle(8));
    // 16 and 205 are both in DROP_COLUMN_OBJECTS_ONLY, but being there does not make an id an
    // obstacle.
    EXPECT_FALSE(GameConsts::isObstacle(16));
    EXPECT_FALSE(GameConsts::isObstacle(205));
    EXPECT_FALSE(GameConsts::isObstacle(403));
}

// Comparing vectors checks order and length as well as members, so sorting a list or repeating an
// entry fails here.
TEST(GameConsts, FamilyListsHoldTheirMembersInOrder) {
    using List = std::vector<int32_t>;
    struct Case {
        const char* name;
        const List& list;
        List expected;
    };
    // Some orders are deliberately not ascending. STONES runs down from 414 to 410, and CHARACTERS
    // pairs by position with CHARACTERS_COLOR: 1004 with 4, then 1001 with 1. BOMBS_IN_FINAL has
    // its own order and leaves out 104.
    const std::vector<Case> cases = {
        {"REGULAR_BLOCKS", GameConsts::REGULAR_BLOCKS, {1, 2, 3, 4, 5}},
        {"REGULAR_COLOR", GameConsts::REGULAR_COLOR, {1, 2, 3, 4, 5}},
        {"BLOCKS_MARKED", GameConsts::BLOCKS_MARKED, {11, 12, 13, 14, 15}},
        {"BOMBS", GameConsts::BOMBS, {101, 102, 103, 100, 104}},
        {"CHAMELEON_BLOCKS", GameConsts::CHAMELEON_BLOCKS, {521, 522, 523, 524, 525}},
        {"ANCHOR_BLOCKS", GameConsts::ANCHOR_BLOCKS, {431, 432, 433, 434, 435}},
        {"ANCHOR_MARKED_BLOCKS", GameConsts::ANCHOR_MARKED_BLOCKS, {551, 552, 553, 554, 555}},
        {"ALL_ANCHOR_BLOCKS",
         GameConsts::ALL_ANCHOR_BLOCKS,
         {431, 432, 433, 434, 435, 551, 552, 553, 554, 555}},
        {"ICE_BLOCKS", GameConsts::ICE_BLOCKS, {531, 532, 533, 534, 535}},
        {"ICE_MARKED_BLOCKS", GameConsts::ICE_MARKED_BLOCKS, {541, 542, 543, 544, 545}},
        {"OIL_MARKED_BLOCKS", GameConsts::OIL_MARKED_BLOCKS, {426}},
        {"STONES", GameConsts::STONES, {414, 413, 412, 411, 410}},
        {"MYSTERY_BLOCKS", GameConsts::MYSTERY_BLOCKS, {441, 442, 443, 444, 445}},
        {"TIME_BOMB_BLOCKS", GameConsts::TIME_BOMB_BLOCKS, {501, 502, 503, 504, 505}},
        {"BOSSES", GameConsts::BOSSES, {405, 408, 427}},
        {"CHARACTERS", GameConsts::CHARACTERS, {1004, 1001, 1002, 1003, 1005}},
        {"CHARACTERS_COLOR", GameConsts::CHARACTERS_COLOR, {4, 1, 2, 3, 5}},
        {"BABY_PENGUINS", GameConsts::BABY_PENGUINS, {201, 202, 203, 204, 205}},
        {"DROP_COLUMN_OBJECTS_ONLY",
         GameConsts::DROP_COLUMN_OBJECTS_ONLY,
         {406, 407, 201, 202, 203, 204, 205, 11, 12, 13, 14, 15, 16}},
        {"OIL_PRODUCER_OBJECTS", GameConsts::OIL_PRODUCER_OBJECTS, {423, 426, 422}},
        {"EDGE_OBJECTS", GameConsts::EDGE_OBJECTS, {400, 9, 422}},
        {"BOMBS_IN_FINAL", GameConsts::BOMBS_IN_FINAL, {101, 100, 103, 102}},
        {"OBSTACLES",
         GameConsts::OBSTACLES,
         {11,  12,  13,  14,  15,  8,   201, 202, 203, 204, 400, 401, 402, 405, 406, 407, 408, 409, 410, 411,
          412, 413, 414, 420, 421, 422, 423, 424, 425, 426, 427, 431, 432, 433, 434, 435, 436, 441, 442, 443,
          444, 445, 446, 501, 502, 503, 504, 505, 506, 520, 521, 522, 523, 524, 525, 526, 531, 532, 533, 534,
          535, 536, 541, 542, 543, 544, 545, 546, 551, 552, 553, 554, 555, 556, 561, 562, 563, 564, 565}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list, c.expected) << c.name;
}

// BOMBS is looked up by colour, so its order carries meaning: red is 1 and takes entry 0, id 101,
// the column bomb; blue is 4 and takes entry 3, id 100, the row bomb.
TEST(GameConsts, BombOfEachColourIsItsCharactersBomb) {
    const std::vector<int32_t> expected = {
        GameObjectId::OBJECT_BOMB_COLUMN_BOMB, GameObjectId::OBJECT_BOMB_CROSS_BOMB,
        GameObjectId::OBJECT_BOMB_AREA_BOMB, GameObjectId::OBJECT_BOMB_ROW_BOMB,
        GameObjectId::OBJECT_BOMB_COLOR_BOMB};
    // COLORS is indexed by the colour itself because its entry 0 is "none"; BOMBS has no entry for
    // that, hence the c - 1.
    for (int32_t c = GameConsts::OBJECT_COLOR_RED; c <= GameConsts::OBJECT_COLOR_PURPLE; ++c)
        EXPECT_EQ(GameConsts::BOMBS[c - 1], expected[c - 1]) << GameConsts::COLORS[c];
}

TEST(GameConsts, ColourWordsAndGeometry) {
    EXPECT_EQ(GameConsts::COLORS,
              (std::vector<std::string>{"none", "red", "yellow", "green", "blue", "purple"}));
    EXPECT_EQ(GameConsts::colorWord(GameConsts::OBJECT_COLOR_GREEN), "green");
    // A colour with no word of its own gives "none", and so does a negative one, instead of an
    // index outside the table.
    EXPECT_EQ(GameConsts::colorWord(GameConsts::OBJECT_COLOR_SNOWBALL), "none");
    EXPECT_EQ(GameConsts::colorWord(-1), "none");
    // The same number as the object id 407, far past the six colour words, so it cannot serve as
    // an index into COLORS.
    EXPECT_EQ(GameConsts::OBJECT_COLOR_SNOWBALLS, 407);
    // Multiplying back catches a rounded half or quarter: a block of 50 with a quarter of 12 would
    // come to 48.
    EXPECT_EQ(GameConsts::BLOCK_SIZE_2 * 2, GameConsts::BLOCK_SIZE);
    EXPECT_EQ(GameConsts::BLOCK_SIZE_4 * 4, GameConsts::BLOCK_SIZE);
    // Compared by position: the two steps along x come first, then the two along y, with opposite
    // steps next to each other.
    const std::array<platform::Point, 4> directions = {platform::Point(-1, 0), platform::Point(1, 0),
                                                       platform::Point(0, -1), platform::Point(0, 1)};
    EXPECT_EQ(GameConsts::DIRECTIONS, directions);
}

}  // namespace
}  // namespace dromly

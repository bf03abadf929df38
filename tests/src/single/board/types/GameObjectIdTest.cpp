/*
 * Pins the public catalogue of board object ids: how many kinds there are, how its listings are
 * ordered, which number stands behind a constant and how the coloured families are laid out. The
 * tests call static functions of GameObjectId and set nothing up, so they share no state and can
 * run in any order. Id::find serves as the lookup from number to entry, with null for a number
 * that names no object. The family functions are then checked against the same numbers that the
 * tables spell out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "single/board/types/GameObjectId.h"

namespace dromly {
namespace {

using Id = GameObjectId;

TEST(GameObjectId, ListsAllOneHundredAndEighteenKindsOnce) {
    // A set drops duplicates, so its size falls below the vector's as soon as two kinds share an
    // id. The names are tested in the same way against the number of ids.
    const std::vector<int32_t> ids = Id::getGameObjectIDs();
    EXPECT_EQ(ids.size(), 118u);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    const std::vector<std::string> names = Id::getGameObjectNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), ids.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(GameObjectId, NamesAndIdsSortAsText) {
    // Entries are compared as strings, not by number. "1.OBJECT_BLOCK_RED" comes before
    // "100.OBJECT_BOMB_ROW_BOMB" because the dot sorts before the digit 0.
    const std::vector<std::string> entries = Id::getGameObjectNamesAndIDs();
    ASSERT_EQ(entries.size(), 118u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(entries.front(), "0.OBJECT_NONE");
    auto red = std::find(entries.begin(), entries.end(), "1.OBJECT_BLOCK_RED");
    auto rowBomb = std::find(entries.begin(), entries.end(), "100.OBJECT_BOMB_ROW_BOMB");
    // These assertions end the test if an entry is absent, so the order below compares two real
    // positions and not the end iterator.
    ASSERT_NE(red, entries.end());
    ASSERT_NE(rowBomb, entries.end());
    EXPECT_LT(red, rowBomb);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "1005.OBJECT_CHARACTER_PURPLE"), entries.end());
}

TEST(GameObjectId, IdsKeepTheirStoredNumbers) {
    // Level data written long ago names objects by these numbers.
    struct Case {
        int32_t constant;
        int32_t stored;
    };
    // The right-hand numbers are written out literally on purpose: comparing a constant with
    // itself would not notice a renumbering that breaks stored levels.
    const std::vector<Case> cases = {
        {Id::OBJECT_NONE, 0},
        {Id::OBJECT_BLOCK_RANDOM, 6},
        {Id::DROP_COLUMN, 7},
        {Id::OBJECT_BLOCK_JELLY, 8},
        {Id::OBJECT_BLOCK_HOLE, 9},
        {Id::OBJECT_BLOCK_RANDOM_MARKED, 16},
        {Id::OBJECT_BOMB_ROW_BOMB, 100},
        {Id::OBJECT_BOMB_COLOR_BOMB, 104},
        {Id::OBJECT_BOMB_TARGET_PURPLE, 125},
        {Id::OBJECT_TOY_BABY_PENGUIN_RANDOM, 205},
        {Id::OBJECT_TOY_IGLOO2, 211},
        {Id::OBJECT_TOY_FISH, 221},
        {Id::OBJECT_MARK_CRAB, 300},
        {Id::OBJECT_TASKITEM_BODY_PART, 403},
        {Id::OBJECT_TASKITEM_BOSS, 405},
        {Id::OBJECT_TASKITEM_STONE_5X, 410},
        {Id::OBJECT_TASKITEM_STONE_1X, 414},
        {Id::OBJECT_TASKITEM_BASKET_2X, 420},
        {Id::OBJECT_TASKITEM_OIL_FISH, 426},
        {Id::OBJECT_TASKITEM_SHIP_MIRRORED, 427},
        {Id::OBJECT_BLOCK_CHAMELEON_COMMON, 520},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_PURPLE, 565},
        {Id::OBJECT_CHARACTER_BLUE, 1004},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.constant, c.stored);
    // 404 lies in a gap between 403 and 405, so an unused number inside the range gives null just
    // as a negative or huge one does.
    EXPECT_EQ(Id::find(404), nullptr);
    EXPECT_EQ(Id::find(-1), nullptr);
    EXPECT_EQ(Id::find(2000000000), nullptr);
}

// Each coloured family puts colour c at base + c - 1 and its random member at
// base + 5, with the colour word where its first member's name has RED.
TEST(GameObjectId, ColouredFamiliesFollowOneRule) {
    // The base is the id of the red member; hasRandom tells whether the sixth place, base + 5, is
    // taken.
    struct Family {
        int32_t base;
        std::string firstName;
        bool hasRandom;
    };
    const std::vector<Family> families = {
        {1, "OBJECT_BLOCK_RED", true},
        {11, "OBJECT_BLOCK_RED_MARKED", true},
        {121, "OBJECT_BOMB_TARGET_RED", false},
        {431, "OBJECT_BLOCK_ANCHOR_RED", true},
        {441, "OBJECT_TASKITEM_MYSTERY_RED", true},
        {501, "OBJECT_BLOCK_RED_TIME_BOMB", true},
        {521, "OBJECT_BLOCK_CHAMELEON_RED", true},
        {531, "OBJECT_BLOCK_ICE_RED", true},
        {541, "OBJECT_BLOCK_ICE_MARKED_RED", true},
        {551, "OBJECT_BLOCK_ANCHOR_MARKED_RED", true},
        {561, "OBJECT_TASKITEM_OIL_JEWEL_RED", false},
        {1001, "OBJECT_CHARACTER_RED", false},
    };
    const std::vector<std::string> words = {"RED", "YELLOW", "GREEN", "BLUE", "PURPLE", "RANDOM"};
    for (const Family& family : families) {
        // The colour word may stand in the middle of a name. In OBJECT_BLOCK_RED_MARKED it starts
        // at 13, so for c = 2 the three letters become YELLOW and id 11 + 2 - 1 = 12 must be
        // OBJECT_BLOCK_YELLOW_MARKED.
        const std::size_t at = family.firstName.find("RED");
        const int members = family.hasRandom ? 6 : 5;
        for (int c = 1; c <= members; ++c) {
            const Id::Entry* entry = Id::find(family.base + c - 1);
            ASSERT_NE(entry, nullptr) << family.firstName << " " << c;
            std::string expected = family.firstName;
            expected.replace(at, 3, words[c - 1]);
            EXPECT_EQ(entry->name, expected);
        }
        // A family without a random member must leave the place empty: 121 + 5 = 126 has no entry,
        // while 431 + 5 = 436 has one.
        EXPECT_EQ(Id::find(family.base + 5) != nullptr, family.hasRandom) << family.firstName;
    }
}

TEST(GameObjectId, FamilyMembersAreOrderedByColour) {
    using F = Id::Family;
    EXPECT_EQ(Id::familyMembers(F::Anchor), (std::vector<int32_t>{431, 432, 433, 434, 435}));
    // The flag appends the random member after the five colours. It adds nothing for a family that
    // has none, as OilJewel shows below.
    EXPECT_EQ(Id::familyMembers(F::Anchor, true), (std::vector<int32_t>{431, 432, 433, 434, 435, 436}));
    // The chameleon base type is no member of its own.
    EXPECT_EQ(Id::familyMembers(F::Chameleon), (std::vector<int32_t>{521, 522, 523, 524, 525}));
    EXPECT_EQ(Id::familyMembers(F::OilJewel, true), (std::vector<int32_t>{561, 562, 563, 564, 565}));
    // Unlike familyMembers, familyIds also takes in the uncoloured base type, 520, and the random
    // member, 526, without a flag.
    EXPECT_EQ(Id::familyIds(F::Chameleon), (std::vector<int32_t>{520, 521, 522, 523, 524, 525, 526}));
    EXPECT_EQ(Id::memberOf(F::Character, 4), 1004);
    // Asking for a colour the family has no member for gives OBJECT_NONE, not an id of another
    // family.
    EXPECT_EQ(Id::memberOf(F::Toy, 1), Id::OBJECT_NONE);
}

}  // namespace
}  // namespace dromly

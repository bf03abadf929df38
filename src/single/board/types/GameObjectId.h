#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The type ids of board objects, one row each: constant name, id, family and
// the id's place in its family. Level layouts, goals, refill bags and task
// items store these numbers, so an id never changes once levels use it.
//
// The place in the family is the colour id (1 red to 5 purple) for coloured
// kinds, RANDOM_MEMBER for the member that draws its colour when it is made,
// the layer count for stones and baskets, and 0 for everything else. Bombs
// and characters carry the colour of the penguin that throws or is them.
#define DROMLY_GAME_OBJECT_TABLE(X)                                        \
    X(OBJECT_NONE, 0, None, 0)                                             \
    X(OBJECT_BLOCK_RED, 1, Block, 1)                                       \
    X(OBJECT_BLOCK_YELLOW, 2, Block, 2)                                    \
    X(OBJECT_BLOCK_GREEN, 3, Block, 3)                                     \
    X(OBJECT_BLOCK_BLUE, 4, Block, 4)                                      \
    X(OBJECT_BLOCK_PURPLE, 5, Block, 5)                                    \
    X(OBJECT_BLOCK_RANDOM, 6, Block, RANDOM_MEMBER)                        \
    X(DROP_COLUMN, 7, DropColumn, 0)                                       \
    X(OBJECT_BLOCK_JELLY, 8, Jelly, 0)                                     \
    X(OBJECT_BLOCK_HOLE, 9, Hole, 0)                                       \
    X(OBJECT_BLOCK_RED_MARKED, 11, BlockMarked, 1)                         \
    X(OBJECT_BLOCK_YELLOW_MARKED, 12, BlockMarked, 2)                      \
    X(OBJECT_BLOCK_GREEN_MARKED, 13, BlockMarked, 3)                       \
    X(OBJECT_BLOCK_BLUE_MARKED, 14, BlockMarked, 4)                        \
    X(OBJECT_BLOCK_PURPLE_MARKED, 15, BlockMarked, 5)                      \
    X(OBJECT_BLOCK_RANDOM_MARKED, 16, BlockMarked, RANDOM_MEMBER)          \
    X(OBJECT_BOMB_ROW_BOMB, 100, Bomb, 4)                                  \
    X(OBJECT_BOMB_COLUMN_BOMB, 101, Bomb, 1)                               \
    X(OBJECT_BOMB_CROSS_BOMB, 102, Bomb, 2)                                \
    X(OBJECT_BOMB_AREA_BOMB, 103, Bomb, 3)                                 \
    X(OBJECT_BOMB_COLOR_BOMB, 104, Bomb, 5)                                \
    X(OBJECT_BOMB_TARGET_RED, 121, BombTarget, 1)                          \
    X(OBJECT_BOMB_TARGET_YELLOW, 122, BombTarget, 2)                       \
    X(OBJECT_BOMB_TARGET_GREEN, 123, BombTarget, 3)                        \
    X(OBJECT_BOMB_TARGET_BLUE, 124, BombTarget, 4)                         \
    X(OBJECT_BOMB_TARGET_PURPLE, 125, BombTarget, 5)                       \
    X(OBJECT_TOY_BABY_PENGUIN1, 201, BabyPenguin, 1)                       \
    X(OBJECT_TOY_BABY_PENGUIN2, 202, BabyPenguin, 2)                       \
    X(OBJECT_TOY_BABY_PENGUIN3, 203, BabyPenguin, 3)                       \
    X(OBJECT_TOY_BABY_PENGUIN4, 204, BabyPenguin, 4)                       \
    X(OBJECT_TOY_BABY_PENGUIN_RANDOM, 205, BabyPenguin, RANDOM_MEMBER)     \
    X(OBJECT_TOY_IGLOO2, 211, Toy, 0)                                      \
    X(OBJECT_TOY_SNOWMAN, 212, Toy, 0)                                     \
    X(OBJECT_TOY_ICE_CREAM, 213, Toy, 0)                                   \
    X(OBJECT_TOY_IGLOO, 214, Toy, 0)                                       \
    X(OBJECT_TOY_BIRD, 215, Toy, 0)                                        \
    X(OBJECT_TOY_MYSTERY_CRATE_COMMON, 216, GoalToken, 0)                  \
    X(OBJECT_TOY_ANCHOR_CUBE_COMMON, 217, GoalToken, 0)                    \
    X(OBJECT_TOY_CHAMELEON_CUBE_COMMON, 218, GoalToken, 0)                 \
    X(OBJECT_TOY_TIME_BOMB_COMMON, 219, GoalToken, 0)                      \
    X(OBJECT_TOY_ICE_CUBE_COMMON, 220, GoalToken, 0)                       \
    X(OBJECT_TOY_FISH, 221, Toy, 0)                                        \
    X(OBJECT_MARK_CRAB, 300, Mark, 0)                                      \
    X(OBJECT_TASKITEM_ICECREAM_MACHINE, 400, TaskItem, 0)                  \
    X(OBJECT_TASKITEM_IGLOO, 401, TaskItem, 0)                             \
    X(OBJECT_TASKITEM_IGLOO2, 402, TaskItem, 0)                            \
    X(OBJECT_TASKITEM_BODY_PART, 403, BodyPart, 0)                         \
    X(OBJECT_TASKITEM_BOSS, 405, Boss, 0)                                  \
    X(OBJECT_TASKITEM_SNOWBALL, 406, TaskItem, 0)                          \
    X(OBJECT_TASKITEM_SNOWBALLS, 407, TaskItem, 0)                         \
    X(OBJECT_TASKITEM_SHIP, 408, Boss, 0)                                  \
    X(OBJECT_TASKITEM_CAGE, 409, TaskItem, 0)                              \
    X(OBJECT_TASKITEM_STONE_5X, 410, Stone, 5)                             \
    X(OBJECT_TASKITEM_STONE_4X, 411, Stone, 4)                             \
    X(OBJECT_TASKITEM_STONE_3X, 412, Stone, 3)                             \
    X(OBJECT_TASKITEM_STONE_2X, 413, Stone, 2)                             \
    X(OBJECT_TASKITEM_STONE_1X, 414, Stone, 1)                             \
    X(OBJECT_TASKITEM_BASKET_2X, 420, Basket, 2)                           \
    X(OBJECT_TASKITEM_BASKET_1X, 421, Basket, 1)                           \
    X(OBJECT_TASKITEM_OIL_RIG, 422, TaskItem, 0)                           \
    X(OBJECT_TASKITEM_OIL, 423, TaskItem, 0)                               \
    X(OBJECT_TASKITEM_BEAR_MINION, 424, TaskItem, 0)                       \
    X(OBJECT_TASKITEM_CONE, 425, TaskItem, 0)                              \
    X(OBJECT_TASKITEM_OIL_FISH, 426, TaskItem, 0)                          \
    X(OBJECT_TASKITEM_SHIP_MIRRORED, 427, Boss, 0)                         \
    X(OBJECT_BLOCK_ANCHOR_RED, 431, Anchor, 1)                             \
    X(OBJECT_BLOCK_ANCHOR_YELLOW, 432, Anchor, 2)                          \
    X(OBJECT_BLOCK_ANCHOR_GREEN, 433, Anchor, 3)                           \
    X(OBJECT_BLOCK_ANCHOR_BLUE, 434, Anchor, 4)                            \
    X(OBJECT_BLOCK_ANCHOR_PURPLE, 435, Anchor, 5)                          \
    X(OBJECT_BLOCK_ANCHOR_RANDOM, 436, Anchor, RANDOM_MEMBER)              \
    X(OBJECT_TASKITEM_MYSTERY_RED, 441, Mystery, 1)                        \
    X(OBJECT_TASKITEM_MYSTERY_YELLOW, 442, Mystery, 2)                     \
    X(OBJECT_TASKITEM_MYSTERY_GREEN, 443, Mystery, 3)                      \
    X(OBJECT_TASKITEM_MYSTERY_BLUE, 444, Mystery, 4)                       \
    X(OBJECT_TASKITEM_MYSTERY_PURPLE, 445, Mystery, 5)                     \
    X(OBJECT_TASKITEM_MYSTERY_RANDOM, 446, Mystery, RANDOM_MEMBER)         \
    X(OBJECT_BLOCK_RED_TIME_BOMB, 501, TimeBomb, 1)                        \
    X(OBJECT_BLOCK_YELLOW_TIME_BOMB, 502, TimeBomb, 2)                     \
    X(OBJECT_BLOCK_GREEN_TIME_BOMB, 503, TimeBomb, 3)                      \
    X(OBJECT_BLOCK_BLUE_TIME_BOMB, 504, TimeBomb, 4)                       \
    X(OBJECT_BLOCK_PURPLE_TIME_BOMB, 505, TimeBomb, 5)                     \
    X(OBJECT_BLOCK_RANDOM_TIME_BOMB, 506, TimeBomb, RANDOM_MEMBER)         \
    X(OBJECT_BLOCK_CHAMELEON_COMMON, 520, Chameleon, 0)                    \
    X(OBJECT_BLOCK_CHAMELEON_RED, 521, Chameleon, 1)                       \
    X(OBJECT_BLOCK_CHAMELEON_YELLOW, 522, Chameleon, 2)                    \
    X(OBJECT_BLOCK_CHAMELEON_GREEN, 523, Chameleon, 3)                     \
    X(OBJECT_BLOCK_CHAMELEON_BLUE, 524, Chameleon, 4)                      \
    X(OBJECT_BLOCK_CHAMELEON_PURPLE, 525, Chameleon, 5)                    \
    X(OBJECT_BLOCK_CHAMELEON_RANDOM, 526, Chameleon, RANDOM_MEMBER)        \
    X(OBJECT_BLOCK_ICE_RED, 531, Ice, 1)                                   \
    X(OBJECT_BLOCK_ICE_YELLOW, 532, Ice, 2)                                \
    X(OBJECT_BLOCK_ICE_GREEN, 533, Ice, 3)                                 \
    X(OBJECT_BLOCK_ICE_BLUE, 534, Ice, 4)                                  \
    X(OBJECT_BLOCK_ICE_PURPLE, 535, Ice, 5)                                \
    X(OBJECT_BLOCK_ICE_RANDOM, 536, Ice, RANDOM_MEMBER)                    \
    X(OBJECT_BLOCK_ICE_MARKED_RED, 541, IceMarked, 1)                      \
    X(OBJECT_BLOCK_ICE_MARKED_YELLOW, 542, IceMarked, 2)                   \
    X(OBJECT_BLOCK_ICE_MARKED_GREEN, 543, IceMarked, 3)                    \
    X(OBJECT_BLOCK_ICE_MARKED_BLUE, 544, IceMarked, 4)                     \
    X(OBJECT_BLOCK_ICE_MARKED_PURPLE, 545, IceMarked, 5)                   \
    X(OBJECT_BLOCK_ICE_MARKED_RANDOM, 546, IceMarked, RANDOM_MEMBER)       \
    X(OBJECT_BLOCK_ANCHOR_MARKED_RED, 551, AnchorMarked, 1)                \
    X(OBJECT_BLOCK_ANCHOR_MARKED_YELLOW, 552, AnchorMarked, 2)             \
    X(OBJECT_BLOCK_ANCHOR_MARKED_GREEN, 553, AnchorMarked, 3)              \
    X(OBJECT_BLOCK_ANCHOR_MARKED_BLUE, 554, AnchorMarked, 4)               \
    X(OBJECT_BLOCK_ANCHOR_MARKED_PURPLE, 555, AnchorMarked, 5)             \
    X(OBJECT_BLOCK_ANCHOR_MARKED_RANDOM, 556, AnchorMarked, RANDOM_MEMBER) \
    X(OBJECT_TASKITEM_OIL_JEWEL_RED, 561, OilJewel, 1)                     \
    X(OBJECT_TASKITEM_OIL_JEWEL_YELLOW, 562, OilJewel, 2)                  \
    X(OBJECT_TASKITEM_OIL_JEWEL_GREEN, 563, OilJewel, 3)                   \
    X(OBJECT_TASKITEM_OIL_JEWEL_BLUE, 564, OilJewel, 4)                    \
    X(OBJECT_TASKITEM_OIL_JEWEL_PURPLE, 565, OilJewel, 5)                  \
    X(OBJECT_CHARACTER_RED, 1001, Character, 1)                            \
    X(OBJECT_CHARACTER_YELLOW, 1002, Character, 2)                         \
    X(OBJECT_CHARACTER_GREEN, 1003, Character, 3)                          \
    X(OBJECT_CHARACTER_BLUE, 1004, Character, 4)                           \
    X(OBJECT_CHARACTER_PURPLE, 1005, Character, 5)

namespace dromly {

// The id table of every kind of board object, and what can be asked of it.
class GameObjectId {
public:
    // The kinds that share a picture set and rules. Coloured families hold one
    // member per colour and most hold a random member too.
    enum class Family : uint8_t {
        None,
        Block,
        DropColumn,
        Jelly,
        Hole,
        BlockMarked,
        Bomb,
        BombTarget,
        BabyPenguin,
        Toy,
        GoalToken,
        Mark,
        TaskItem,
        BodyPart,
        Boss,
        Stone,
        Basket,
        Anchor,
        Mystery,
        TimeBomb,
        Chameleon,
        Ice,
        IceMarked,
        AnchorMarked,
        OilJewel,
        Character,
    };

    // The place of a family's member that draws its colour when it is made.
    static constexpr int32_t RANDOM_MEMBER = 6;

    struct Entry {
        int32_t id;
        std::string_view name;
        Family family;
        int32_t member;
    };

#define DROMLY_GAME_OBJECT_CONSTANT(name, id, family, member) static constexpr int32_t name = id;
    DROMLY_GAME_OBJECT_TABLE(DROMLY_GAME_OBJECT_CONSTANT)
#undef DROMLY_GAME_OBJECT_CONSTANT

#define DROMLY_GAME_OBJECT_ENTRY(name, id, family, member) Entry{id, #name, Family::family, member},
    // In declaration order, which is also ascending id order.
    static constexpr std::array TABLE = {DROMLY_GAME_OBJECT_TABLE(DROMLY_GAME_OBJECT_ENTRY)};
#undef DROMLY_GAME_OBJECT_ENTRY

    // The row of an id, or none for a number that names no kind.
    static constexpr const Entry* find(int32_t id) {
        auto it = std::lower_bound(TABLE.begin(), TABLE.end(), id,
                                   [](const Entry& entry, int32_t value) { return entry.id < value; });
        return it != TABLE.end() && it->id == id ? &*it : nullptr;
    }
    static constexpr bool isKnown(int32_t id) {
        return find(id) != nullptr;
    }
    static constexpr bool isInFamily(int32_t id, Family family) {
        const Entry* entry = find(id);
        return entry && entry->family == family;
    }
    // One of the five coloured members of the family (never its random one).
    static constexpr bool isColouredMember(int32_t id, Family family) {
        const Entry* entry = find(id);
        return entry && entry->family == family && entry->member >= 1 && entry->member <= 5;
    }
    // The member of the family with that colour (or layer count); 0 when the
    // family has none.
    static constexpr int32_t memberOf(Family family, int32_t member) {
        for (const Entry& entry : TABLE) {
            if (entry.family == family && entry.member == member)
                return entry.id;
        }
        return OBJECT_NONE;
    }

    // The family's members ordered by their place, red (or one layer) first;
    // the random member last when asked for, members at place 0 left out.
    static std::vector<int32_t> familyMembers(Family family, bool withRandom = false);
    // Every id of the family, in declaration order.
    static std::vector<int32_t> familyIds(Family family);

    // For diagnostics: the constant names sorted as text, the ids in
    // declaration order, and "id.NAME" sorted as text.
    static std::vector<std::string> getGameObjectNames();
    static std::vector<int32_t> getGameObjectIDs();
    static std::vector<std::string> getGameObjectNamesAndIDs();
};

}  // namespace dromly

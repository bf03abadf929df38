#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The board's vocabulary beside the type ids: colours and their words, cell
// geometry, the lists that group ids into families, the tests the engine asks
// of an id instead of branching on classes, bomb charges, effect values and
// debug switches. Everything is fixed for the run except the board's stage
// position, which the game view sets on every layout.
class GameConsts {
    using Id = GameObjectId;
    using Family = GameObjectId::Family;

    // The lists below are built from the id table by these, so they are
    // declared first.
    static bool contains(const std::vector<int32_t>& list, int32_t type);
    static std::vector<int32_t> joined(const std::vector<int32_t>& first, const std::vector<int32_t>& second);
    static std::vector<int32_t> charactersOf(const std::vector<int32_t>& colors);
    static std::vector<int32_t> obstacles();

public:
    static constexpr int32_t OBJECT_COLOR_NONE = 0;
    static constexpr int32_t OBJECT_COLOR_RED = 1;
    static constexpr int32_t OBJECT_COLOR_YELLOW = 2;
    static constexpr int32_t OBJECT_COLOR_GREEN = 3;
    static constexpr int32_t OBJECT_COLOR_BLUE = 4;
    static constexpr int32_t OBJECT_COLOR_PURPLE = 5;
    // Snowballs group only with their own kind, so their colour is their type.
    static constexpr int32_t OBJECT_COLOR_SNOWBALL = Id::OBJECT_TASKITEM_SNOWBALL;
    static constexpr int32_t OBJECT_COLOR_SNOWBALLS = Id::OBJECT_TASKITEM_SNOWBALLS;

    // By colour id; asset, sound, font and score-event names are built from them.
    static inline const std::vector<std::string> COLORS = {"none",  "red",  "yellow",
                                                           "green", "blue", "purple"};
    // The word of a colour id; "none" for anything but a regular colour, so a
    // snowball's colour never reads past the list.
    static const std::string& colorWord(int32_t color);

    // A cell's side in board pixels; cell (c, r) has its top-left corner at
    // (c, r) times this from the board origin, rows counting down.
    static constexpr int32_t BLOCK_SIZE = 80;
    static constexpr int32_t BLOCK_SIZE_2 = BLOCK_SIZE / 2;
    static constexpr int32_t BLOCK_SIZE_4 = BLOCK_SIZE / 4;
    static constexpr double MOBILE_SCALE = 1;
    // The stage position of the board origin: (0, 0) until the game view lays
    // the screen out.
    static inline platform::Point GAME_FIELD_INIT_POINT;
    // How large a board unit is drawn on the stage: 1 where the board fits
    // between the screen's bars, less on a stage too short for it. The board,
    // its layers and the effect layers over it are drawn at this scale.
    static inline double GAME_FIELD_SCALE = 1;
    // A stage point in board units from the board origin, and back.
    static platform::Point toBoard(const platform::Point& onStage);
    static platform::Point toStage(const platform::Point& onBoard);
    // Neighbour offsets: left, right, up, down.
    static inline const std::array<platform::Point, 4> DIRECTIONS = {
        platform::Point(-1, 0), platform::Point(1, 0), platform::Point(0, -1), platform::Point(0, 1)};
    // Type and colour ids inside asset names are padded to this many digits.
    static constexpr int ID_DIGITS = 3;

    // Coloured lists hold the member of colour c at c - 1.
    static inline const std::vector<int32_t> REGULAR_BLOCKS = Id::familyMembers(Family::Block);
    static inline const std::vector<int32_t> REGULAR_COLOR = {
        OBJECT_COLOR_RED, OBJECT_COLOR_YELLOW, OBJECT_COLOR_GREEN, OBJECT_COLOR_BLUE, OBJECT_COLOR_PURPLE};
    static inline const std::vector<int32_t> BLOCKS_MARKED = Id::familyMembers(Family::BlockMarked);
    // The bomb each colour's penguin throws.
    static inline const std::vector<int32_t> BOMBS = Id::familyMembers(Family::Bomb);
    static inline const std::vector<int32_t> CHAMELEON_BLOCKS = Id::familyMembers(Family::Chameleon);
    static inline const std::vector<int32_t> ANCHOR_BLOCKS = Id::familyMembers(Family::Anchor);
    static inline const std::vector<int32_t> ANCHOR_MARKED_BLOCKS = Id::familyMembers(Family::AnchorMarked);
    static inline const std::vector<int32_t> ALL_ANCHOR_BLOCKS = joined(ANCHOR_BLOCKS, ANCHOR_MARKED_BLOCKS);
    static inline const std::vector<int32_t> ICE_BLOCKS = Id::familyMembers(Family::Ice);
    static inline const std::vector<int32_t> ICE_MARKED_BLOCKS = Id::familyMembers(Family::IceMarked);
    static inline const std::vector<int32_t> OIL_MARKED_BLOCKS = {Id::OBJECT_TASKITEM_OIL_FISH};
    // One layer first.
    static inline const std::vector<int32_t> STONES = Id::familyMembers(Family::Stone);
    static inline const std::vector<int32_t> MYSTERY_BLOCKS = Id::familyMembers(Family::Mystery);
    static inline const std::vector<int32_t> TIME_BOMB_BLOCKS = Id::familyMembers(Family::TimeBomb);
    static inline const std::vector<int32_t> BOSSES = Id::familyIds(Family::Boss);
    // The podium places 1 to 5, left to right: the colour standing there and
    // its character.
    static inline const std::vector<int32_t> CHARACTERS_COLOR = {
        OBJECT_COLOR_BLUE, OBJECT_COLOR_RED, OBJECT_COLOR_YELLOW, OBJECT_COLOR_GREEN, OBJECT_COLOR_PURPLE};
    static inline const std::vector<int32_t> CHARACTERS = charactersOf(CHARACTERS_COLOR);
    static inline const std::vector<int32_t> BABY_PENGUINS = Id::familyMembers(Family::BabyPenguin, true);
    // In a level with drop columns these enter only through a drop column.
    static inline const std::vector<int32_t> DROP_COLUMN_OBJECTS_ONLY =
        joined({Id::OBJECT_TASKITEM_SNOWBALL, Id::OBJECT_TASKITEM_SNOWBALLS},
               joined(BABY_PENGUINS, Id::familyMembers(Family::BlockMarked, true)));
    static inline const std::vector<int32_t> OIL_PRODUCER_OBJECTS = {
        Id::OBJECT_TASKITEM_OIL, Id::OBJECT_TASKITEM_OIL_FISH, Id::OBJECT_TASKITEM_OIL_RIG};
    // Kinds that close the side of a neighbouring cell for the difficulty system.
    static inline const std::vector<int32_t> EDGE_OBJECTS = {
        Id::OBJECT_TASKITEM_ICECREAM_MACHINE, Id::OBJECT_BLOCK_HOLE, Id::OBJECT_TASKITEM_OIL_RIG};
    // Drawn from for each move left when a level is won.
    static inline const std::vector<int32_t> BOMBS_IN_FINAL = {
        Id::OBJECT_BOMB_COLUMN_BOMB, Id::OBJECT_BOMB_ROW_BOMB, Id::OBJECT_BOMB_AREA_BOMB,
        Id::OBJECT_BOMB_CROSS_BOMB};
    // What the difficulty system counts as obstacles: jewel cubes, jelly, baby
    // penguins, the task items and the obstacle families.
    static inline const std::vector<int32_t> OBSTACLES = obstacles();

    // Cubes of its colour a character collects before it throws its bomb.
    static constexpr int32_t ROW_BOMB_BLOCKS = 10;
    static constexpr int32_t COLUMN_BOMB_BLOCKS = 10;
    static constexpr int32_t AREA_BOMB_BLOCKS = 15;
    static constexpr int32_t CROSS_BOMB_BLOCKS = 15;
    static constexpr int32_t COLOR_BOMB_BLOCKS = 20;

    // A colour bomb's targets go off this long after it, plus a random part
    // of the delta; physics holds for both together.
    static constexpr double COLOR_BOMB_EFFECT_DELAY_SEC = 1.2;
    static constexpr double COLOR_BOMB_EFFECT_DELAY_DELTA_SEC = 0.5;
    // Flight length, in cells, of the bullets of the combined line effects.
    static constexpr int32_t BULLET_MAX_DISTANCE_IN_BLOCKS = 18;

    static inline const std::string ROW_BOMB_ASSET_NAME = "dy_row_bomb";
    static inline const std::string COLUMN_BOMB_ASSET_NAME = "dy_column_bomb";
    static inline const std::string CROSS_BOMB_ASSET_NAME = "dy_cross_bomb";
    static inline const std::string AREA_BOMB_ASSET_NAME = "dy_area_bomb";
    static inline const std::string COLOR_BOMB_ASSET_NAME = "dy_color_bomb";
    static inline const std::string COLUMN_BOMB_3X_ASSET_NAME = "dy_column_bomb_3x";
    static inline const std::string ROW_BOMB_3X_ASSET_NAME = "dy_row_bomb_3x";
    static inline const std::string AREA_BOMB_3X_ASSET_NAME = "dy_area_bomb_3x";

    static inline bool DEBUG_DEBRIS_OFF = false;
    static inline bool DEBUG_SOULS_OFF = false;
    static inline bool DEBUG_MATCH_HIGHLIGHT_OFF = false;

    static constexpr bool isRegularCube(int32_t type) { return Id::isColouredMember(type, Family::Block); }
    static constexpr bool isRegularColor(int32_t color) {
        return color >= OBJECT_COLOR_RED && color <= OBJECT_COLOR_PURPLE;
    }
    static constexpr bool isBomb(int32_t type) { return Id::isInFamily(type, Family::Bomb); }
    static constexpr bool isStone(int32_t type) { return Id::isInFamily(type, Family::Stone); }
    static constexpr bool isBabyPenguin(int32_t type) { return Id::isInFamily(type, Family::BabyPenguin); }
    // The colour families' tests see concrete members only: a random member
    // has taken a concrete type by the time anything asks.
    static constexpr bool isChameleonCube(int32_t type) {
        return Id::isColouredMember(type, Family::Chameleon);
    }
    static constexpr bool isAnchorObject(int32_t type) {
        return Id::isColouredMember(type, Family::Anchor) || isMarkedAnchoredCube(type);
    }
    static constexpr bool isMarkedAnchoredCube(int32_t type) {
        return Id::isColouredMember(type, Family::AnchorMarked);
    }
    static constexpr bool isMarkedIceCube(int32_t type) {
        return Id::isColouredMember(type, Family::IceMarked);
    }
    static bool isMarkedOilCube(int32_t type) { return contains(OIL_MARKED_BLOCKS, type); }
    static bool isObstacle(int32_t type);
    static bool isOilProducerObject(int32_t type) { return contains(OIL_PRODUCER_OBJECTS, type); }
    static bool isOnlyLevelDropColumnObject(int32_t type) { return contains(DROP_COLUMN_OBJECTS_ONLY, type); }
    static bool isEdge(int32_t type) { return contains(EDGE_OBJECTS, type); }
    // A layout cell code is a hole only when it is exactly "9": "j9" carries
    // the jelly prefix and "09" is not how a hole is written.
    static constexpr bool isHole(int32_t type) { return type == Id::OBJECT_BLOCK_HOLE; }
    static bool isHole(const std::string& code) { return code == "9"; }
};

}  // namespace dromly

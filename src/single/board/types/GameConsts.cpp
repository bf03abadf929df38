/*
 * Converts points between stage and board pixels and answers questions about object types from the
 * GameObjectId table. One rule, isObstacleKind, decides what counts as an obstacle, and both the
 * check of a single type and the full list go through it, so the two agree. The list helpers build
 * new vectors and leave their inputs unchanged.
 */
#include "single/board/types/GameConsts.h"

#include <algorithm>

namespace dromly {

namespace {

using Family = GameObjectId::Family;

// The kinds the difficulty system counts as obstacles. Random members of the
// obstacle families count; the random jewel cube, the random baby penguin and
// the body part of a multi-cell object do not.
bool isObstacleKind(const GameObjectId::Entry& entry) {
    switch (entry.family) {
        case Family::BlockMarked:
        case Family::BabyPenguin:
            return entry.member != GameObjectId::RANDOM_MEMBER;
        case Family::Jelly:
        case Family::TaskItem:
        case Family::Boss:
        case Family::Stone:
        case Family::Basket:
        case Family::Anchor:
        case Family::Mystery:
        case Family::TimeBomb:
        case Family::Chameleon:
        case Family::Ice:
        case Family::IceMarked:
        case Family::AnchorMarked:
        case Family::OilJewel:
            return true;
        // A family not named above is no obstacle, so a new one counts only once it is added here.
        default:
            return false;
    }
}

}  // namespace

// The exact reverse of toStage, so the origin goes off before the division: with origin 100 and
// scale 0.5, stage 150 is board 100.
platform::Point GameConsts::toBoard(const platform::Point& onStage) {
    const auto scale = static_cast<float>(GAME_FIELD_SCALE);
    return {(onStage.x - GAME_FIELD_INIT_POINT.x) / scale, (onStage.y - GAME_FIELD_INIT_POINT.y) / scale};
}

platform::Point GameConsts::toStage(const platform::Point& onBoard) {
    const auto scale = static_cast<float>(GAME_FIELD_SCALE);
    return {GAME_FIELD_INIT_POINT.x + onBoard.x * scale, GAME_FIELD_INIT_POINT.y + onBoard.y * scale};
}

const std::string& GameConsts::colorWord(int32_t color) {
    // An irregular color falls back to the word for no color, so COLORS is never indexed with an
    // unchecked value.
    return COLORS[isRegularColor(color) ? color : OBJECT_COLOR_NONE];
}

bool GameConsts::isObstacle(int32_t type) {
    const GameObjectId::Entry* entry = Id::find(type);
    // A type the table doesn't know is no obstacle.
    return entry && isObstacleKind(*entry);
}

bool GameConsts::contains(const std::vector<int32_t>& list, int32_t type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// Order and duplicates are kept.
std::vector<int32_t> GameConsts::joined(const std::vector<int32_t>& first,
                                        const std::vector<int32_t>& second) {
    std::vector<int32_t> result = first;
    result.insert(result.end(), second.begin(), second.end());
    return result;
}

std::vector<int32_t> GameConsts::charactersOf(const std::vector<int32_t>& colors) {
    std::vector<int32_t> characters;
    for (int32_t color : colors)
        characters.push_back(Id::memberOf(Family::Character, color));
    return characters;
}

// The jewel cubes lead the list, then the other kinds in id order.
std::vector<int32_t> GameConsts::obstacles() {
    std::vector<int32_t> marked;
    std::vector<int32_t> others;
    // Both lists fill in table order, so the id order of the result rests on the order of TABLE.
    for (const GameObjectId::Entry& entry : GameObjectId::TABLE) {
        if (isObstacleKind(entry))
            (entry.family == Family::BlockMarked ? marked : others).push_back(entry.id);
    }
    return joined(marked, others);
}

}  // namespace dromly

/*
 * Builds score events and turns board facts into score words. A group size or colour id is first
 * made into a constant's name, such as SCORE_MATCH_5, and typeNamed then looks that name up in a
 * fixed table to get the type text. A combination without a constant therefore ends as an empty
 * optional rather than an invented word.
 */
#include "single/events/ScoreEvent.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace dromly {

ScoreEvent::ScoreEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {
    // Has to follow the member initializers, which would otherwise reset the filled values to
    // their defaults.
    fill(data);
}

const GenericEvent::Fields& ScoreEvent::fieldTable() const {
    // Each key is bound to a member of matching type; pos and taskUpdate stay as generic values,
    // whose structure this class does not check.
    static const Fields table = Fields()
                                    .add("pos", &ScoreEvent::_pos)
                                    .add("gemsNo", &ScoreEvent::_gemsNo)
                                    .add("score", &ScoreEvent::_score)
                                    .add("collectable", &ScoreEvent::_collectable)
                                    .add("boss", &ScoreEvent::_boss)
                                    .add("row", &ScoreEvent::_row)
                                    .add("column", &ScoreEvent::_column)
                                    .add("color", &ScoreEvent::_color)
                                    .add("taskUpdate", &ScoreEvent::_taskUpdate);
    return table;
}

namespace {

// Links a constant's name to its text by pointer, so the text is written down once, in the header.
struct NamedType {
    std::string_view name;
    const std::string* type;
};

// Must be kept in step with the header by hand: a constant left out here compiles, but typeNamed
// will not find it. Storing addresses instead of copies also means the table does not depend on
// the strings being initialized before it.
const NamedType NAMED_TYPES[] = {
    {"SCORE_UPDATE", &ScoreEvent::SCORE_UPDATE},
    {"TASKS_UPDATE", &ScoreEvent::TASKS_UPDATE},
    {"SCORE_KILL_BOSS", &ScoreEvent::SCORE_KILL_BOSS},
    {"SCORE_REMOVE_JELLY", &ScoreEvent::SCORE_REMOVE_JELLY},
    {"SCORE_REMOVE_COLLECTABLE", &ScoreEvent::SCORE_REMOVE_COLLECTABLE},
    {"SCORE_MATCH_2", &ScoreEvent::SCORE_MATCH_2},
    {"SCORE_MATCH_3", &ScoreEvent::SCORE_MATCH_3},
    {"SCORE_MATCH_4", &ScoreEvent::SCORE_MATCH_4},
    {"SCORE_MATCH_5", &ScoreEvent::SCORE_MATCH_5},
    {"SCORE_MATCH_6", &ScoreEvent::SCORE_MATCH_6},
    {"SCORE_MATCH_7", &ScoreEvent::SCORE_MATCH_7},
    {"SCORE_MATCH_8", &ScoreEvent::SCORE_MATCH_8},
    {"SCORE_MATCH_9", &ScoreEvent::SCORE_MATCH_9},
    {"SCORE_MATCH_10", &ScoreEvent::SCORE_MATCH_10},
    {"SCORE_MATCH_11", &ScoreEvent::SCORE_MATCH_11},
    {"SCORE_COMMON_MATCH", &ScoreEvent::SCORE_COMMON_MATCH},
    {"CREATE_BOMB_RED", &ScoreEvent::CREATE_BOMB_RED},
    {"CREATE_BOMB_YELLOW", &ScoreEvent::CREATE_BOMB_YELLOW},
    {"CREATE_BOMB_GREEN", &ScoreEvent::CREATE_BOMB_GREEN},
    {"CREATE_BOMB_BLUE", &ScoreEvent::CREATE_BOMB_BLUE},
    {"CREATE_BOMB_PURPLE", &ScoreEvent::CREATE_BOMB_PURPLE},
    {"EXPLODE_BOMB_RED", &ScoreEvent::EXPLODE_BOMB_RED},
    {"EXPLODE_BOMB_YELLOW", &ScoreEvent::EXPLODE_BOMB_YELLOW},
    {"EXPLODE_BOMB_GREEN", &ScoreEvent::EXPLODE_BOMB_GREEN},
    {"EXPLODE_BOMB_BLUE", &ScoreEvent::EXPLODE_BOMB_BLUE},
    {"EXPLODE_BOMB_PURPLE", &ScoreEvent::EXPLODE_BOMB_PURPLE},
    {"EXPLODE_BOMB_COMBO", &ScoreEvent::EXPLODE_BOMB_COMBO},
    {"EXTRA_MOVE_BOMB", &ScoreEvent::EXTRA_MOVE_BOMB},
    {"USED_BOOSTER1", &ScoreEvent::USED_BOOSTER1},
    {"USED_BOOSTER2", &ScoreEvent::USED_BOOSTER2},
    {"USED_BOOSTER3", &ScoreEvent::USED_BOOSTER3},
    {"USED_BOOSTER4", &ScoreEvent::USED_BOOSTER4},
    {"CUBE", &ScoreEvent::CUBE},
    {"BASKET", &ScoreEvent::BASKET},
    {"STONE", &ScoreEvent::STONE},
    {"ANCHOR", &ScoreEvent::ANCHOR},
    {"ICE", &ScoreEvent::ICE},
    {"OIL", &ScoreEvent::OIL},
    {"FISH_IN_OIL", &ScoreEvent::FISH_IN_OIL},
    {"CHAMELEON", &ScoreEvent::CHAMELEON},
    {"BOSS", &ScoreEvent::BOSS},
    {"BABY_PENGUIN", &ScoreEvent::BABY_PENGUIN},
    {"JELLY", &ScoreEvent::JELLY},
    {"IGLOO", &ScoreEvent::IGLOO},
    {"IGLOO2", &ScoreEvent::IGLOO2},
    {"ICE_CREAM", &ScoreEvent::ICE_CREAM},
    {"MYSTERY_CRATE", &ScoreEvent::MYSTERY_CRATE},
    {"TIME_BOMB", &ScoreEvent::TIME_BOMB},
    {"BEAR_MINION", &ScoreEvent::BEAR_MINION},
    {"BIRD_IN_CAGE", &ScoreEvent::BIRD_IN_CAGE},
    {"CONE", &ScoreEvent::CONE},
    {"SHIP", &ScoreEvent::SHIP},
    {"OIL_RIG", &ScoreEvent::OIL_RIG},
    {"FISH", &ScoreEvent::FISH},
    {"HALF_SNOWMAN", &ScoreEvent::HALF_SNOWMAN},
    {"SNOWMAN", &ScoreEvent::SNOWMAN},
    {"NONE", &ScoreEvent::NONE},
};

// Takes its argument by value and edits that copy, so the caller's word is untouched. The cast to
// unsigned char is needed because std::toupper is undefined for negative char values other than
// EOF.
std::string upperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<std::string> ScoreEvent::typeNamed(std::string_view constantName) {
    // A linear scan; the names in the table are unique, so their order does not affect the result.
    for (const NamedType& named : NAMED_TYPES) {
        // Compares the constant's name, not its text, and case counts: "SCORE_MATCH_5" is found,
        // while "match5" is not.
        if (named.name == constantName)
            return *named.type;
    }
    return std::nullopt;
}

std::optional<std::string> ScoreEvent::matchWord(int groupSize) {
    // The cap is applied before the name is built: 14 becomes 11 and gives "match11", and 5 gives
    // "match5". A size of 1, 0 or less makes a name such as SCORE_MATCH_1, which is not in the
    // table, so the result is empty. Raising the cap needs a new constant and table row first.
    return typeNamed("SCORE_MATCH_" + std::to_string(std::min(groupSize, 11)));
}

std::optional<std::string> ScoreEvent::colorWord(int colorId) {
    // The order defines the colour ids, and upper-cased each word must match the ending of the
    // CREATE_BOMB_ and EXPLODE_BOMB_ constants.
    static const char* const WORDS[] = {"red", "yellow", "green", "blue", "purple"};
    // Keeps the index below within 0 to 4. The limit 5 is the length of WORDS, so change both
    // together.
    if (colorId < 1 || colorId > 5)
        return std::nullopt;
    // Ids start at 1 and the array at 0: id 3 reads index 2 and gives "green".
    return WORDS[colorId - 1];
}

std::optional<std::string> ScoreEvent::createBombWord(int colorId) {
    auto word = colorWord(colorId);
    // Checked first, because dereferencing an empty optional is undefined behaviour.
    if (!word)
        return std::nullopt;
    // For colour 4 the word "blue" becomes "BLUE", the name CREATE_BOMB_BLUE, and the result
    // "create_bomb_blue".
    return typeNamed("CREATE_BOMB_" + upperCased(*word));
}

std::optional<std::string> ScoreEvent::explodeBombWord(int colorId) {
    auto word = colorWord(colorId);
    if (!word)
        return std::nullopt;
    // Same route with the other prefix: colour 5 leads to EXPLODE_BOMB_PURPLE and
    // "explode_bomb_purple".
    return typeNamed("EXPLODE_BOMB_" + upperCased(*word));
}

}  // namespace dromly

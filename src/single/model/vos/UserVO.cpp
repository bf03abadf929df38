/*
 * Moves the player's record between its stored form and memory. Reading goes through
 * `processLevelsData`, which puts the parallel level lists in level order, and then through the
 * field table, which fills the members. Writing walks the same table, so a field added there is
 * both read and saved. Because `levelNums` is written along with the lists, a saved copy takes the
 * same reordering path when it is read back.
 */
#include "single/model/vos/UserVO.h"

#include <cmath>

#include "core/utils/LogUtil.h"
#include "single/model/Serializer.h"

namespace dromly {

namespace {

using platform::Value;

const char* const RECORD_NAME = "UserVO";
const std::string LEVEL_NUMS = "levelNums";
const std::string CLOSE_ATTEMPTS = "closeAttempts";
const std::string FUUU_FACTOR = "fuuuFactor";

// The incoming list under `key`: none reads as empty, and so does a value
// that is not a list, with a log line.
Value incomingList(const Value& record, const std::string& key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return Value::array();
    if (!it->is_array()) {
        LogUtil::log(RECORD_NAME, key, "is not a list");
        return Value::array();
    }
    return *it;
}

// The parallel lists may differ in length; a position past the end of one reads as null.
Value entryAt(const Value& list, std::size_t position) {
    return position < list.size() ? list[position] : Value();
}

// A level number a position may name: a whole number from 1 to `maxLevel`.
std::optional<int32_t> levelNumber(const Value& entry, int32_t maxLevel) {
    if (!ValueKinds::isNumberLike(entry))
        return std::nullopt;
    double number = ValueConvert::toNumber(entry);
    // The range is tested before the cast, so a huge number never reaches the conversion to
    // `int32_t`. NaN fails the floor comparison and infinity fails the upper bound. 4.0 is
    // accepted as 4; 4.5 and 0 are not.
    if (number != std::floor(number) || number < 1 || number > maxLevel)
        return std::nullopt;
    return static_cast<int32_t>(number);
}

// Tells a position that loses a result from one that is merely empty, so that only the first kind
// is counted as dropped when its level number is null.
bool holdsResult(const std::vector<Value>& lists, std::size_t position) {
    for (const Value& list : lists) {
        if (!entryAt(list, position).is_null())
            return true;
    }
    return false;
}

}  // namespace

// Works in two passes: the first collects the valid positions and the highest level, the second
// places their entries at level - 1. With `levelNums` [3, 1] and `levelStars` [2, 1], the highest
// level is 3 and the results are [1, null, 3] and [1, null, 2].
Value UserVO::processLevelsData(const Value& record) {
    if (!record.is_object() || !record.contains(LEVEL_NUMS))
        return record;
    const int32_t maxLevel = Serializer::MAX_LEVEL_NUMBER;
    // Incoming key and the memory key it goes to, in the same order.
    const std::vector<std::pair<std::string, std::string>> keys = {{"highScores", "highScores"},
                                                                   {"levelStars", "levelStars"},
                                                                   {"levelFails", "levelFails"},
                                                                   {FUUU_FACTOR, CLOSE_ATTEMPTS}};
    const Value nums = incomingList(record, LEVEL_NUMS);
    std::vector<Value> incoming;
    for (const auto& [from, to] : keys)
        incoming.push_back(incomingList(record, from));

    std::vector<std::pair<std::size_t, int32_t>> placed;
    std::size_t dropped = 0;
    // Runs to the longest list, not just to the end of `levelNums`: with two level numbers and
    // three scores, the third score is still seen and counted as dropped.
    std::size_t positions = nums.size();
    for (const Value& list : incoming)
        positions = std::max(positions, list.size());
    int32_t highest = 0;
    for (std::size_t i = 0; i < positions; ++i) {
        std::optional<int32_t> level = levelNumber(entryAt(nums, i), maxLevel);
        if (!level) {
            // A position with nothing in it is a gap of the device copy.
            if (!entryAt(nums, i).is_null() || holdsResult(incoming, i))
                ++dropped;
            continue;
        }
        placed.emplace_back(i, *level);
        highest = std::max(highest, *level);
    }
    if (dropped > 0)
        LogUtil::log(RECORD_NAME, "processLevelsData", "dropped positions", dropped,
                     "level number missing, not whole or outside 1 to", maxLevel);

    // Starting from a copy keeps the fields that are not level lists. `fuuuFactor` is removed
    // because its content goes to `closeAttempts`, and a `closeAttempts` list already in the
    // record is replaced at the end, even when `fuuuFactor` was absent.
    Value result = record;
    result.erase(FUUU_FACTOR);
    Value levelNums = Value::array();
    std::vector<Value> lists(keys.size(), Value::array());
    // All lists get the same length, the highest valid level, with null for levels not named. With
    // no valid level they stay empty.
    for (int32_t level = 0; level < highest; ++level) {
        levelNums.push_back(nullptr);
        for (Value& list : lists)
            list.push_back(nullptr);
    }
    // `placed` keeps the incoming order, which is what lets the later of two equal level numbers
    // win. It replaces the whole level: a null in the later position also clears the earlier
    // result.
    for (const auto& [position, level] : placed) {
        std::size_t index = static_cast<std::size_t>(level) - 1;
        levelNums[index] = level;
        for (std::size_t k = 0; k < lists.size(); ++k)
            lists[k][index] = entryAt(incoming[k], position);
    }
    result[LEVEL_NUMS] = std::move(levelNums);
    for (std::size_t k = 0; k < keys.size(); ++k)
        result[keys[k].second] = std::move(lists[k]);
    return result;
}

// A record without `levelNums` reaches the table unchanged, so its level lists must already be in
// level order.
void UserVO::fromObject(const Value& source) {
    fieldTable().fillChecked(*this, processLevelsData(source), RECORD_NAME);
}

Value UserVO::toObject() const {
    Value result = Value::object();
    for (const Fields::Field& field : fieldTable().fields()) {
        if (field.name == "currentTime")
            continue;
        // There is no `continue` here: the list is written under both names. Reading back needs
        // the `fuuuFactor` one, since `processLevelsData` fills `closeAttempts` from it.
        if (field.name == CLOSE_ATTEMPTS)
            result[FUUU_FACTOR] = field.read(*this);
        result[field.name] = field.read(*this);
    }
    return result;
}

// Built on the first call and shared by all records, which works because it holds member pointers,
// not values. The names are the keys of the stored record, so changing one stops older copies from
// filling that field. A member left out of the table is neither read nor saved.
const GenericVO::Fields& UserVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("userId", &UserVO::_userId)
                                    .add("username", &UserVO::_username)
                                    .add("photoPath", &UserVO::_photoPath)
                                    .add("locale", &UserVO::_locale)
                                    .add("points", &UserVO::_points)
                                    .add("xpLevel", &UserVO::_xpLevel)
                                    .add("coins", &UserVO::_coins)
                                    .add("cash", &UserVO::_cash)
                                    .add("value", &UserVO::_value)
                                    .add("highScores", &UserVO::_highScores)
                                    .add("levelStars", &UserVO::_levelStars)
                                    .add("levelNums", &UserVO::_levelNums)
                                    .add("levelFails", &UserVO::_levelFails)
                                    .add("closeAttempts", &UserVO::_closeAttempts)
                                    .add("chests", &UserVO::_chests)
                                    .add("ratings", &UserVO::_ratings)
                                    .add("currentTime", &UserVO::_currentTime)
                                    .add("levelFirstAttempts", &UserVO::_levelFirstAttempts)
                                    .add("levelLastAttempts", &UserVO::_levelLastAttempts);
    return table;
}

}  // namespace dromly

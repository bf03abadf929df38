/*
 * Turns the game data's positional rows into level, lock, chest and animation records and answers
 * questions about them. Loading goes row by row: an unreadable row is logged and skipped, so the
 * rest of its table still loads. Levels sit in a vector whose index is the level number, with null
 * in the gaps, and lookups by number go through getLevel, which absorbs gaps and out-of-range
 * numbers alike. Some answers also depend on state reached through Context: the player's lock
 * value and current level, the end-game loop and the batching config. splitMoves rewrites the
 * stored levels in place, so it has to run after they are loaded.
 */
#include "single/model/LevelsModel.h"

#include <algorithm>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/model/BoardConfig.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/Serializer.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

// A column the row is too short for reads as null instead of failing. The result is a reference,
// either into the row or to the static null, so the row must outlive it.
const platform::Value& entryAt(const platform::Value& row, std::size_t index) {
    static const platform::Value none;
    return index < row.size() ? row[index] : none;
}

platform::Value positionOf(const platform::Value& text) {
    return FieldCodec<platform::Point>::read(Serializer::deserializePoint(text));
}

// A game data table that should be a list: null is a table the data lacks,
// anything else but a list is corrupt.
bool isTable(const platform::Value& table, const char* name) {
    if (table.is_array())
        return true;
    if (!table.is_null())
        LogUtil::log("LevelsModel", "tableNotAList", name);
    return false;
}

void skipRow(const char* table, std::size_t position, const std::string& reason) {
    LogUtil::log("LevelsModel", "rowSkipped", table, position, reason);
}

}  // namespace

void LevelsModel::loadLevels(const platform::Value& levels) {
    _levels = readLevels(levels);
}

// Copies each level instead of sharing the pointer, because splitMoves writes to the levels and
// would otherwise change the caller's list and any other model fed from it. Null entries are kept
// so that an index still equals its level number.
void LevelsModel::setLevels(const Levels& levels) {
    _levels.clear();
    _levels.reserve(levels.size());
    for (const std::shared_ptr<LevelVO>& level : levels)
        _levels.push_back(level ? std::make_shared<LevelVO>(*level) : nullptr);
}

LevelsModel::Levels LevelsModel::readLevels(const platform::Value& levels) {
    Levels read;
    if (!isTable(levels, "LEVELS"))
        return read;
    for (std::size_t position = 0; position < levels.size(); ++position) {
        const platform::Value& row = levels[position];
        if (std::optional<std::string> fault = Serializer::findRowFault(row)) {
            skipRow("LEVELS", position, *fault);
            continue;
        }
        platform::Value record = Serializer::deserializeLevel(row);
        // The threshold comes from the board settings, not the row, and has to be in the record
        // before the level is built from it.
        record["entryPointsRowThreshold"] = BoardConfig::ENTRY_POINTS_ROW_THRESHOLD;
        auto level = GenericVO::makeShared<LevelVO>(record);
        const auto index = static_cast<std::size_t>(level->number());
        // Rows may come in any order: number 3 first grows the list to four entries with 0 to 2
        // null, and a later number 1 fills its own slot.
        if (read.size() <= index)
            read.resize(index + 1);
        // A later row of the same number replaces the earlier one.
        read[index] = std::move(level);
    }
    return read;
}

void LevelsModel::loadLocks(const platform::Value& locks) {
    _locks.clear();
    if (!isTable(locks, "LOCKS"))
        return;
    for (std::size_t position = 0; position < locks.size(); ++position) {
        const platform::Value& row = locks[position];
        if (!row.is_array()) {
            skipRow("LOCKS", position, "is not a list");
            continue;
        }
        _locks.push_back(GenericVO::make<LockVO>({{"lockNo", entryAt(row, 0)},
                                                  {"levelNo", entryAt(row, 1)},
                                                  {"value", entryAt(row, 2)},
                                                  {"pos", positionOf(entryAt(row, 3))},
                                                  {"map", entryAt(row, 4)}}));
    }
}

void LevelsModel::loadChests(const platform::Value& chests) {
    _chests.clear();
    if (!isTable(chests, "CHESTS"))
        return;
    for (std::size_t position = 0; position < chests.size(); ++position) {
        const platform::Value& row = chests[position];
        if (!row.is_array()) {
            skipRow("CHESTS", position, "is not a list");
            continue;
        }
        const platform::Value& reward = entryAt(row, 2);
        // A reward that is not an object gives null for both amounts, and the chest is still
        // added.
        auto amount = [&reward](const char* key) {
            return reward.is_object() ? reward.value(key, platform::Value()) : platform::Value();
        };
        _chests.push_back(GenericVO::make<ChestVO>({{"chestNo", entryAt(row, 0)},
                                                    {"stars", entryAt(row, 1)},
                                                    {"coins", amount("coins")},
                                                    {"cash", amount("cash")},
                                                    {"pos", positionOf(entryAt(row, 3))},
                                                    {"map", entryAt(row, 4)}}));
    }
}

void LevelsModel::loadAnimations(const platform::Value& animations) {
    _animations.clear();
    if (!isTable(animations, "MAP_ANIMATIONS"))
        return;
    for (std::size_t position = 0; position < animations.size(); ++position) {
        auto animation = GenericVO::make<MapAnimationVO2>(animations[position]);
        if (!animation.id()) {
            skipRow("MAP_ANIMATIONS", position, "has no id");
            continue;
        }
        // The id is the map key, so a later animation with the same id replaces the earlier one.
        _animations.insert_or_assign(*animation.id(), std::move(animation));
    }
}

std::shared_ptr<const LevelVO> LevelsModel::getLevel(int32_t level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= _levels.size())
        return nullptr;
    return _levels[static_cast<std::size_t>(level)];
}

int32_t LevelsModel::getLevelThreshold(int32_t threshold, int32_t level) const {
    auto found = getLevel(level);
    // Stars count from 1 while the list starts at 0, hence the range check here and the minus one
    // below.
    if (!found || threshold < 1 || static_cast<std::size_t>(threshold) > found->stars().size())
        return 0;
    double score = found->score();
    const EndGameLoopModel& loop = Context::endGameLoopModel();
    // A started loop set scales the full score first, so all the star thresholds move together.
    if (loop.isSetStarted())
        score = ValueConvert::toInt32(score * loop.scoreRequireMultiplier());
    // Each star entry is a percentage of the score: an entry of 60 with a score of 5000 gives
    // 3000, or 4500 when the loop multiplier is 1.5.
    return ValueConvert::toInt32(found->stars()[static_cast<std::size_t>(threshold) - 1] * score / 100);
}

std::string LevelsModel::getMode(int32_t level) const {
    auto found = getLevel(level);
    return found && found->mode() ? *found->mode() : std::string();
}

std::string LevelsModel::getModeTexture(int32_t level) const {
    return getMode(level) + "Mode";
}

bool LevelsModel::isAllowedLevel(int32_t level) const {
    if (!getLevel(level))
        return false;
    const int32_t lockValue = Context::userModel().value();
    // With a lock of value 3 at level 20 and a player value of 2, level 19 is playable but 20 and
    // above are not; a player value of 3 opens them.
    return std::none_of(_locks.begin(), _locks.end(), [level, lockValue](const LockVO& lock) {
        return lock.levelNo() <= level && lock.value() > lockValue;
    });
}

// The pointer leads into the chest list, so it is valid only until the next loadChests.
const ChestVO* LevelsModel::getChest(int32_t chestNo) const {
    auto it = std::find_if(_chests.begin(), _chests.end(),
                           [chestNo](const ChestVO& chest) { return chest.chestNo() == chestNo; });
    return it == _chests.end() ? nullptr : &*it;
}

void LevelsModel::splitMoves(int32_t afterLevel) {
    // A zero percentage returns without setting the done flag, so a call made before the modifier
    // is known does not use up the one split.
    if (movesSplitPercent == 0 || _movesSplitDone)
        return;
    for (const std::shared_ptr<LevelVO>& level : _levels) {
        if (!level || level->number() <= afterLevel)
            continue;
        // Buyer moves replace the normal count outright; neither the percentage nor the cap
        // applies.
        if (level->buyerMoves() > 0) {
            level->setMoves(level->buyerMoves());
            continue;
        }
        // 30 moves at 10 percent give a share of 3; a cap of 2 leaves 28 moves, a cap of 5 leaves
        // 27. A cap of 0 takes nothing off.
        const double share = MathUtil::roundHalfUp(level->moves() * movesSplitPercent / 100);
        level->setMoves(level->moves() - ValueConvert::toInt32(std::min<double>(movesSplitMax, share)));
    }
    // Without this flag a second call would take the share off moves already reduced. Loading does
    // not reset it, so levels loaded later keep their own moves.
    _movesSplitDone = true;
}

int32_t LevelsModel::getLevelMapSlice(int32_t level) const {
    auto found = getLevel(level);
    // A stored slice of 0 counts as not set.
    return found && found->mapSlice() != 0 ? found->mapSlice() : -1;
}

int32_t LevelsModel::currentLevelColorCount() const {
    auto found = currentLevelVO();
    return found ? static_cast<int32_t>(found->objectTypes().size()) : 0;
}

bool LevelsModel::isCurrentLevelRigged() const {
    auto found = currentLevelVO();
    return found && found->isRigged();
}

int32_t LevelsModel::maxBatchedLevel() const {
    const int32_t highest = _levels.empty() ? 0 : static_cast<int32_t>(_levels.size() - 1);
    const int32_t maxLevel = ValueConvert::toInt32(levelsBatching().value("maxLevel", platform::Value()));
    if (maxLevel == 0)
        return highest;
    // Past the last level held a finished player would never count as
    // having passed them all, and the map would wait for houses it cannot
    // build; before any rows are read the batch stands as configured.
    return _levels.empty() ? maxLevel : std::min(maxLevel, highest);
}

std::string LevelsModel::batchedLevelsReleaseDate() const {
    const platform::Value date = levelsBatching().value("releaseDate", platform::Value());
    if (date.is_null())
        return "...";
    std::string text = ValueConvert::textForm(date);
    return text.empty() ? "..." : text;
}

// Falls back to a static empty object when there is no context, no config object or no such entry,
// so callers can look up keys without checking. The context test must come first, as the config is
// reached through it.
const platform::Value& LevelsModel::levelsBatching() {
    static const platform::Value none = platform::Value::object();
    if (!Context::hasInstance() || !Context::config().is_object())
        return none;
    auto it = Context::config().find("LEVELS_BATCHING");
    return it != Context::config().end() && it->is_object() ? *it : none;
}

std::shared_ptr<const LevelVO> LevelsModel::currentLevelVO() const {
    return getLevel(Context::userModel().currentLevel());
}

}  // namespace dromly

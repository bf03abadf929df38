/*
 * Runs the repeating sets of levels: it picks each position's level from a seed, records wins and
 * losses, hands out gift boxes and keeps the set's deadline. loadGameData has to come before
 * loadData, because choosing a set's description reads the END_GAME data. loadData then restores
 * the saved set or makes a new one and starts the deadline's timer. A level goes through run and
 * endGame, and the END_GAME_LOOP event afterwards claims the gift box and opens the next set once
 * the last position is won. The seed and the position are enough to find a level again, so the
 * levels themselves are not saved.
 */
#include "single/model/EndGameLoopModel.h"

#include <algorithm>
#include <cmath>

#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/Rndm.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/FieldTable.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"

namespace dromly {

namespace {

using platform::Value;

const char* const LOG_KEY = "EndGameLoopModel";
constexpr double TICK_MS = 1000;

// A whole-second setting: the fraction cut; the fallback when absent.
int32_t wholeSetting(const Value& endGame, const char* key, int32_t fallback = 0) {
    const Value& value = ObjectUtil::member(endGame, key);
    return ValueKinds::isNumberLike(value) ? ValueConvert::toInt32(value) : fallback;
}

// Keeps "absent" apart from 0, which showEndGameTutorial needs: there 0 means no limit, while an
// absent setting hides the tutorial.
std::optional<int32_t> optionalWhole(const Value& endGame, const char* key) {
    const Value& value = ObjectUtil::member(endGame, key);
    if (!ValueKinds::isNumberLike(value))
        return std::nullopt;
    return ValueConvert::toInt32(value);
}

// A reward amount: a number or numeric text, read as a whole number.
int32_t amountOf(const Value& value) {
    return ValueKinds::isNumberLike(value) ? ValueConvert::toInt32(value) : 0;
}

std::string helperName(const Value& entry) {
    const Value& name = ObjectUtil::member(entry, "helper");
    return name.is_null() ? std::string() : ValueConvert::textForm(name);
}

const Value& helperList(const Value& rewards) {
    // The function returns a reference, so the empty fallback has to outlive the call; hence the
    // static.
    static const Value none = Value::array();
    const Value& helpers = ObjectUtil::member(rewards, "helpers");
    return helpers.is_array() ? helpers : none;
}

}  // namespace

EndGameLoopModel::~EndGameLoopModel() {
    // Ended first, so that an expire answer still on its way finds the model gone and does not
    // touch it.
    _lifetime.end();
    if (_subscribed) {
        if (auto* bus = Context::dispatcher())
            bus->removeEventListener(GameEvent::END_GAME_LOOP, this, &EndGameLoopModel::onEndGameLoop);
    }
}

// The digits are joined as text, not added: 123456 and set 7 give 1234567. With set 12345 the
// number 12345612345 wraps to 3755677753, stored as -539289543; chooseDescription turns it back
// into the unsigned form.
int32_t EndGameLoopModel::makeSeed(int32_t sixDigits, int32_t set) {
    const std::string text = std::to_string(sixDigits) + std::to_string(set);
    // Up to six digits and ten: well inside 64 bits; the wrap keeps the low 32.
    const uint64_t number = std::stoull(text);
    return static_cast<int32_t>(static_cast<uint32_t>(number & 0xffffffffULL));
}

// Loading -----------------------------------------------------------------------

void EndGameLoopModel::loadGameData(const Value& gameData) {
    if (!gameData.is_object())
        return;
    // A key missing from the data leaves the earlier pool or settings in place instead of clearing
    // them.
    if (gameData.contains("LEVEL_POOL"))
        _levelPool = gameData["LEVEL_POOL"];
    if (!gameData.contains("END_GAME"))
        return;
    _endGame = gameData["END_GAME"];
    readSettings(_endGame);
}

void EndGameLoopModel::readSettings(const Value& endGame) {
    _showEndGameTutorialForXSets = optionalWhole(endGame, "showEndGameTutorialForXSets");
    _showEndGameArrowForXSets = optionalWhole(endGame, "showEndGameArrowForXSets");
    _autoCloseTime = wholeSetting(endGame, "autoCloseTime");
    _iceMeltDelayBeforeGiftBox = wholeSetting(endGame, "iceMeltDelayBeforeGiftBox");
    _delayBeforeCloseButtonEnabled = wholeSetting(endGame, "delayBeforeCloseButtonEnabled");
    _delayBeforeCloseButtonEnabledWithGiftBox =
        wholeSetting(endGame, "delayBeforeCloseButtonEnabledWithGiftBox");
    // Set back to the default before reading, so that a faulty range does not leave the one from
    // an earlier load. Both ends must be number-like for the pair to be taken.
    _mammothIdleDelayRange = {3, 8};
    const Value& idle = ObjectUtil::member(endGame, "mammothIdleDelayRange");
    if (idle.is_array() && idle.size() >= 2 && ValueKinds::isNumberLike(idle[0]) &&
        ValueKinds::isNumberLike(idle[1]))
        _mammothIdleDelayRange = {ValueConvert::toInt32(idle[0]), ValueConvert::toInt32(idle[1])};
    const Value& chance = ObjectUtil::member(endGame, "mammothHappySoundChance");
    _mammothHappySoundChance.reset();
    if (ValueKinds::isNumberLike(chance))
        _mammothHappySoundChance = ValueConvert::toNumber(chance);
    const Value& multiplier = ObjectUtil::member(endGame, "scoreRequireMultiplier");
    const double factor = ValueConvert::toNumber(multiplier);
    // Numeric text is not accepted here, unlike in the other settings. Zero, negative and
    // non-finite factors also end in the fallback of 1.
    if (multiplier.is_number() && std::isfinite(factor) && factor > 0) {
        _scoreRequireMultiplier = factor;
        return;
    }
    LogUtil::log(LOG_KEY, "noScoreRequireMultiplier", multiplier);
    _scoreRequireMultiplier = 1;
}

void EndGameLoopModel::loadData(const Value& record) {
    subscribe();
    const Value& seed = ObjectUtil::member(record, "seed");
    // A seed of 0 counts as no saved set, the same as a missing one.
    if (ValueKinds::isNumberLike(seed) && ValueConvert::toInt32(seed) != 0) {
        readRecord(record);
        // A saved set that is no longer active is replaced by a fresh one with the same set
        // number, since the completed sets are not raised. An active one keeps its seed and needs
        // just its description.
        if (!_active)
            generateNewSet(false);
        else
            chooseDescription();
        if (_info && _currentLevel > _info->numLevels())
            _info->stretchTo(_currentLevel);
        updateSO();
    } else {
        generateNewSet(false);
    }
    // The timer must exist before setExpireTime, which starts the countdown only when there is
    // one. A repeated load replaces the old timer.
    _timer = std::make_unique<platform::Timer>(Context::clock(), TICK_MS);
    _timer->onTick().add([this] { onTick(); }, _lifetime.ref());
    // The order matters: the seconds left are worked out first, then a passed deadline ends the
    // set, which also clears _active and so keeps requestExpire from asking for a new deadline.
    // The last check drops a deadline that no longer applies because all levels are passed.
    setExpireTime();
    checkToExpireDo(false);
    requestExpire();
    checkToExpireRemove();
}

void EndGameLoopModel::readRecord(const Value& record) {
    // The position counts from 1 and the completed sets from 0; lower values in the record are
    // raised to these, as historyCell and drawLevel index by position minus one.
    _currentLevel = std::max(1, ValueConvert::toInt32(ObjectUtil::member(record, "current_level")));
    _completeSets = std::max(0, ValueConvert::toInt32(ObjectUtil::member(record, "complete_sets")));
    _seed = ValueConvert::toInt32(ObjectUtil::member(record, "seed"));
    _active = ValueConvert::truthy(ObjectUtil::member(record, "active"));
    const int32_t expire = ValueConvert::toInt32(ObjectUtil::member(record, "expire"));
    _expireTime = expire == 0 ? NO_DEADLINE : expire;
    _history.clear();
    const Value& history = ObjectUtil::member(record, "history");
    if (!history.is_array())
        return;
    for (std::size_t i = 0; i < history.size(); ++i) {
        // A cell holds the position, the won flag, the losses and the close losses. The position
        // comes from the index and not from the record, so a first entry of [9, 1, 2] becomes {1,
        // 1, 2, 0}: missing fields stay 0 and extra ones are ignored.
        HistoryCell cell = {static_cast<int32_t>(i) + 1, 0, 0, 0};
        const Value& entry = history[i];
        for (std::size_t field = 1; entry.is_array() && field < entry.size() && field < cell.size(); ++field)
            cell[field] = amountOf(entry[field]);
        _history.push_back(cell);
    }
}

// Sets count from 1, so set 5 means four completed ones. The position, the active flag and the
// deadline are not touched; chooseDescription comes last because it reads both the seed and the
// set number.
void EndGameLoopModel::restoreSet(int32_t seed, int32_t set) {
    _seed = seed;
    _completeSets = std::max(0, set - 1);
    _history.clear();
    chooseDescription();
}

// Sets --------------------------------------------------------------------------

void EndGameLoopModel::generateNewSet(bool raiseSet) {
    _isNewSet = true;
    _currentLevel = 1;
    // Listeners still see the old set here.
    dispatch(GameEvent::END_GAME_LOOP_LEVEL_UPDATE);
    // Raised before the seed and the description are made, as both depend on the current set's
    // number. A set replaced because it expired passes false and keeps its number.
    if (raiseSet)
        ++_completeSets;
    _seed = makeSeed(MathUtil::randomInt(100000, 999999, RandomSource::Stream::Seeds), currentSet());
    _history.clear();
    chooseDescription();
}

// Takes the first description that holds the current set and seeds the shared generator. When none
// does, the previous _info stays in use and the miss is logged.
void EndGameLoopModel::chooseDescription() {
    bool found = false;
    const Value& info = ObjectUtil::member(_endGame, "info");
    if (info.is_array()) {
        for (const Value& entry : info) {
            LoopInfoVO description = GenericVO::make<LoopInfoVO>(entry);
            if (description.holdsSet(currentSet())) {
                _info = std::move(description);
                found = true;
                break;
            }
        }
    }
    // The generator takes the seed's unsigned form.
    Rndm::instance().setSeed(static_cast<double>(static_cast<uint32_t>(_seed)));
    if (!found)
        LogUtil::log(LOG_KEY, "Wrong _infoVO", currentSet());
}

// Decodes a new list on each call, so drawLevel can remove levels from it without changing
// _levelPool. A missing pool gives an empty list.
std::vector<int32_t> EndGameLoopModel::pool(std::size_t index) const {
    return FieldCodec<std::vector<int32_t>>::store(ObjectUtil::member(_levelPool, POOL_NAMES[index]), {});
}

void EndGameLoopModel::generateLevel() {
    // The level is found by replaying the set from its start: for position 3, positions 1 and 2
    // are drawn again, which brings the generator and the pools to the state they must have for
    // the third. Without the reset the result would depend on earlier draws.
    Rndm::instance().reset();
    std::vector<std::vector<int32_t>> pools;
    for (std::size_t i = 0; i < POOL_NAMES.size(); ++i)
        pools.push_back(pool(i));
    int32_t level = 0;
    for (int32_t position = 1; position <= _currentLevel; ++position)
        level = drawLevel(position, pools);
    _currentLevelNo = level;
    // Level 0 means that nothing could be drawn; the level object is then null, so users of it
    // have to check.
    _currentLevelVO = level > 0 ? Context::levelsModel().getLevel(level) : nullptr;
    if (!_currentLevelVO)
        LogUtil::log(LOG_KEY, "noPoolLevel", _currentLevel, level);
}

// The level of one position, taking its draws from the generator and its
// level out of its pool's copy. Every position that is not preset takes
// exactly two draws, whatever the data holds, so the positions after a
// faulty one keep their levels.
int32_t EndGameLoopModel::drawLevel(int32_t position, std::vector<std::vector<int32_t>>& pools) {
    if (_info) {
        const std::vector<int32_t>& preset = _info->exactPreset();
        const std::size_t at = static_cast<std::size_t>(position - 1);
        // A 0 in the preset leaves that position to the draw: with {12, 0, 30} position 2 is
        // drawn, as is position 4. A preset level takes no draws and is not removed from the
        // pools.
        if (at < preset.size() && preset[at] != 0)
            return preset[at];
    }
    Rndm& generator = Rndm::instance();
    const Value* difficulty = difficultyFor(position);
    // Without a difficulty an empty value is still passed on, rather than skipping the call, to
    // keep the number of draws the same.
    std::size_t index = static_cast<std::size_t>(MathUtil::chanceQuantityFrom(
        difficulty ? ObjectUtil::member(*difficulty, "difficultyChance") : Value(), &generator));
    // The last pool serves as the fallback. A negative quantity would turn into a huge index in
    // the cast and end up here as well.
    if (index >= pools.size()) {
        LogUtil::log(LOG_KEY, "noDifficultyChance", position);
        index = pools.size() - 1;
    }
    std::vector<int32_t>& drawn = pools[index];
    if (drawn.empty()) {
        // A fresh copy keeps the draws of the set as they are.
        LogUtil::log(LOG_KEY, "poolRanOut", POOL_NAMES[index], position);
        drawn = pool(index);
    }
    // Drawn before the check for an empty pool, so that a position without a level still takes its
    // second draw.
    const double random = generator.random();
    if (drawn.empty()) {
        LogUtil::log(LOG_KEY, "emptyPool", POOL_NAMES[index]);
        return 0;
    }
    // The product is cut to an index, which stays in range as long as the random number is below
    // 1. For {4, 9, 4, 7} and 0.6 it is 2.4, so index 2 and level 4; the erase then removes both
    // 4s and leaves {9, 7}.
    const int32_t picked = drawn[static_cast<std::size_t>(static_cast<double>(drawn.size()) * random)];
    drawn.erase(std::remove(drawn.begin(), drawn.end(), picked), drawn.end());
    return picked;
}

// The first range that holds the position; the last one for a position none
// holds.
const Value* EndGameLoopModel::difficultyFor(int32_t position) const {
    // The returned pointer leads into the data of _info, so it must not be kept once
    // chooseDescription may have replaced that.
    if (!_info || !_info->difficultyProbability().is_array() || _info->difficultyProbability().empty()) {
        LogUtil::log(LOG_KEY, "noDifficultyProbability", position);
        return nullptr;
    }
    const Value& ranges = _info->difficultyProbability();
    for (const Value& entry : ranges) {
        if (MathUtil::inFullRangeArray(position, ObjectUtil::member(entry, "levelsRange")))
            return &entry;
    }
    LogUtil::log(LOG_KEY, "noDifficultyRange", position);
    return &ranges.back();
}

EndGameLoopModel::RewardSegment EndGameLoopModel::getLevelRewardParamsByLevelNo(int32_t position) const {
    // The gift positions cut the set into segments, each ending on its gift, which relies on them
    // being in ascending order. With gifts at 5 and 10, position 7 gives {1, 6, 10, 4}; the last
    // number is end minus start, one less than the levels in the segment. Position 5 still belongs
    // to segment 0.
    std::vector<int32_t> bounds = {0};
    const std::vector<int32_t> gifts = rewardLevels();
    bounds.insert(bounds.end(), gifts.begin(), gifts.end());
    bounds.push_back(LAST_SEGMENT_END);
    RewardSegment segment;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        segment = {static_cast<int32_t>(i), bounds[i] + 1, bounds[i + 1], bounds[i + 1] - (bounds[i] + 1)};
        // A position that no segment holds, such as 0, leaves the loop with the last segment.
        if (bounds[i] < position && position <= bounds[i + 1])
            break;
    }
    return segment;
}

bool EndGameLoopModel::isGiftPosition(int32_t position) const {
    const std::vector<int32_t> gifts = rewardLevels();
    return std::find(gifts.begin(), gifts.end(), position) != gifts.end();
}

// Playing -----------------------------------------------------------------------

void EndGameLoopModel::run() {
    // The server hears of a set once, at its first level; later levels of the same set skip this.
    if (_isNewSet) {
        Context::callsMap().startEndGame(_seed, totalLevels());
        Context::statsController().specialEventsStat("start", false);
    }
    _active = true;
    _isNewSet = false;
    // Stays true until endGame, and keeps setIsMapActive from ending the set under a running
    // level.
    _isSetStarted = true;
}

void EndGameLoopModel::endGame(int32_t levelNo, const std::string& ending) {
    // Cleared at each level end, so an unclaimed gift box from an earlier level can no longer be
    // claimed.
    _levelRewards = nullptr;
    _rewardsClaimed = false;
    if (ending == GameModel::END_SUCCESS) {
        // Worked out before the position moves on. In a set of 10, winning position 10 completes
        // it; the position then becomes 11, which onEndGameLoop takes as the sign to open the next
        // set.
        const bool setComplete = _currentLevel >= totalLevels();
        const std::vector<int32_t> gifts = rewardLevels();
        auto gift = std::find(gifts.begin(), gifts.end(), _currentLevel);
        if (gift != gifts.end()) {
            // Gift positions and rewards are matched by index: with gifts at 5 and 10, position 10
            // takes rewards()[1]. A gift without a reward leaves a null value, which claimRewards
            // skips.
            const std::size_t index = static_cast<std::size_t>(gift - gifts.begin());
            const Value all = rewards();
            _levelRewards = index < all.size() ? all[index] : Value();
            awardGiftBoxStats(index, levelNo);
        }
        const int32_t coins = winCoinReward();
        if (coins > 0) {
            Context::statsController().awardStat("coins", coins, "level_won", "soft", true, false, levelNo);
            // The device's copy: the server pays them with the won position.
            Context::userModel().alterCoins(coins, true);
        }
        // The call and the history cell both need the position that was won, so they come before
        // the increment.
        Context::callsMap().completeEndGame(_currentLevel, _levelRewards, setComplete);
        historyCell()[1] = 1;
        ++_currentLevel;
        dispatch(GameEvent::END_GAME_LOOP_LEVEL_UPDATE);
        if (setComplete) {
            Context::statsController().specialEventsStat("end", true);
            // A completed set that had a deadline ends here, and setExpireTime then brings the
            // countdown to 0. One without a deadline stays active.
            if (_expireTime != NO_DEADLINE) {
                _active = false;
                _expireTime = NO_DEADLINE;
                setExpireTime();
            }
        }
    } else if (ending != GameModel::END_EXIT) {
        // Leaving a level with END_EXIT is neither a win nor a loss, so it skips this branch. Two
        // losses, one of them close, leave a cell with 2 and 1 in its last two fields.
        const bool close = RigSystemManager::getWinIn4MovesFlag();
        HistoryCell& cell = historyCell();
        ++cell[2];
        if (close)
            ++cell[3];
        Context::callsMap().failEndGame(_currentLevel, close);
    }
    // Takes up an expiry that setIsMapActive held back during the level. Saving comes after it, so
    // that the device stores the new set if one was made.
    checkToExpireDo(true);
    updateSO();
    _isSetStarted = false;
}

void EndGameLoopModel::awardGiftBoxStats(std::size_t giftIndex, int32_t levelNo) const {
    if (!_levelRewards.is_object())
        return;
    StatsController& stats = Context::statsController();
    // The boxes are numbered from 1 in the statistics: index 0 is recorded as "endgame_giftbox1".
    const std::string awardType = "endgame_giftbox" + std::to_string(giftIndex + 1);
    for (auto it = _levelRewards.begin(); it != _levelRewards.end(); ++it) {
        if (it.key() == "coins")
            stats.awardStat("coins", amountOf(it.value()), awardType, "hard", true, false, levelNo);
        else if (it.key() == "lives")
            stats.awardStat("unlimitedLives", amountOf(it.value()), awardType, "unlimitedLives", true, false,
                            levelNo);
        else if (it.key() == "helpers")
            for (const Value& helper : helperList(_levelRewards))
                stats.awardStat(helperName(helper), amountOf(ObjectUtil::member(helper, "amount")), awardType,
                                "booster", true, false, levelNo);
    }
}

void EndGameLoopModel::subscribe() {
    // The flag prevents a second listener on a repeated load. Without a dispatcher it stays false,
    // so the next load tries again.
    if (_subscribed)
        return;
    if (auto* bus = Context::dispatcher()) {
        bus->addEventListener(GameEvent::END_GAME_LOOP, this, &EndGameLoopModel::onEndGameLoop);
        _subscribed = true;
    }
}

void EndGameLoopModel::onEndGameLoop(platform::Event&) {
    claimRewards();
    // A new set puts the position back to 1, so hearing the event again does not skip a set.
    if (_currentLevel > totalLevels())
        generateNewSet(true);
}

// The server paid the gift box with the won level; here the device takes
// its copy. Once per level end, however often the claim is heard.
void EndGameLoopModel::claimRewards() {
    if (!_levelRewards.is_object() || _rewardsClaimed)
        return;
    // Set before the crediting, so that a claim arriving while it is under way would not pay
    // twice.
    _rewardsClaimed = true;
    for (auto it = _levelRewards.begin(); it != _levelRewards.end(); ++it) {
        if (it.key() == "coins")
            Context::userModel().alterCoins(amountOf(it.value()), true);
        else if (it.key() == "lives")
            Context::livesModel().getLives();
        else if (it.key() == "helpers")
            for (const Value& helper : helperList(_levelRewards))
                Context::helpersModel().addLocalHelper(helperName(helper),
                                                       amountOf(ObjectUtil::member(helper, "amount")));
    }
}

// Deadline ----------------------------------------------------------------------

void EndGameLoopModel::setExpireTime() {
    _expireTimeOut = 0;
    const int32_t now = serverTime();
    if (_active && _expireTime != NO_DEADLINE && _expireTime > now) {
        // The timer gets one tick for each second left: a deadline of 1000 at server time 940
        // gives 60. The reset brings its count back to 0, which onTick subtracts from the repeat
        // count.
        _expireTimeOut = _expireTime - now;
        if (_timer) {
            _timer->reset();
            _timer->setRepeatCount(_expireTimeOut);
            _timer->start();
        }
    }
    dispatch(GameEvent::END_GAME_LOOP_TIME_UPDATE);
}

void EndGameLoopModel::onTick() {
    // setExpireTime does not stop the timer when the deadline is dropped, so leftover ticks are
    // ignored here.
    if (_expireTimeOut <= 0)
        return;
    // Read from the timer's own count: after 59 of 60 ticks it gives 1. It must be stored before
    // checkToExpireDo, which returns while seconds are left.
    _expireTimeOut = _timer->repeatCount() - _timer->currentCount();
    if (_expireTimeOut <= 0)
        checkToExpireDo(true);
    dispatch(GameEvent::END_GAME_LOOP_TIME_UPDATE);
}

void EndGameLoopModel::requestExpire() {
    if (!_active || allLevelsPassed() || _expireTime != NO_DEADLINE)
        return;
    platform::LifetimeRef alive = _lifetime.ref();
    // The answer may come after the model is destroyed, hence the check before this is used. A
    // failed call leaves the set without a deadline.
    Context::callsMap().setEndGameExpire(levelsLeft(), {[this, alive](const Value& reply) {
                                             if (alive.alive())
                                                 onExpireAnswer(reply);
                                         }},
                                         {[] { LogUtil::log(LOG_KEY, "ErrorSetEndGameExpire"); }});
}

void EndGameLoopModel::onExpireAnswer(const Value& reply) {
    // A reply that is not a positive number means no deadline; the "timed" record is sent in
    // either case.
    const int32_t deadline = ValueKinds::isNumberLike(reply) ? ValueConvert::toInt32(reply) : 0;
    _expireTime = deadline > 0 ? deadline : NO_DEADLINE;
    setExpireTime();
    Context::statsController().specialEventsStat("timed", false);
}

void EndGameLoopModel::checkToExpireRemove() {
    if (!_active || _expireTime == NO_DEADLINE || !allLevelsPassed())
        return;
    _expireTime = NO_DEADLINE;
    setExpireTime();
    Context::callsMap().removeEndGameExpire();
}

void EndGameLoopModel::checkToExpireDo(bool isGenerateNewSet) {
    // The seconds left must be up to date, so callers refresh _expireTimeOut first. A set with no
    // deadline cannot expire, and neither can one when all levels are passed.
    if (!_active || allLevelsPassed() || _expireTime == NO_DEADLINE || _expireTimeOut > 0)
        return;
    // Both fields are cleared before setExpireTime, which would otherwise work with the old
    // deadline. This also makes a second call return at the guard above.
    _active = false;
    _expireTime = NO_DEADLINE;
    setExpireTime();
    Context::callsMap().setEndGameActive(false);
    Context::statsController().specialEventsStat("end", false);
    // Listeners get the level update in both cases, since generateNewSet sends it too. Without a
    // new set, the expired one stays in place as inactive.
    if (isGenerateNewSet)
        generateNewSet(false);
    else
        dispatch(GameEvent::END_GAME_LOOP_LEVEL_UPDATE);
}

void EndGameLoopModel::setIsMapActive(bool active) {
    _isMapActive = active;
    // Before the first load there is no set to count down.
    if (!_timer)
        return;
    if (!active) {
        _timer->stop();
        return;
    }
    // The timer stands still off the map, so this is the value from when it stopped; setExpireTime
    // then counts the time away. With 30 seconds left and 45 spent elsewhere, the deadline passed
    // in between and a new set is made. If it was already 0 before, the set is just closed.
    const int32_t secondsBefore = _expireTimeOut;
    checkToExpireRemove();
    setExpireTime();
    if (!_isSetStarted)
        checkToExpireDo(secondsBefore > 0 && _expireTimeOut <= 0);
}

// State -------------------------------------------------------------------------

void EndGameLoopModel::updateSO() {
    StorageManager& storage = Context::storageManager();
    storage.getUserData()[DEVICE_KEY] = record();
    storage.flushData();
}

// The keys are the ones readRecord and loadData read back, so a change to one side needs the same
// change to the other.
Value EndGameLoopModel::record() const {
    Value history = Value::array();
    for (const HistoryCell& cell : _history)
        history.push_back(Value::array({cell[0], cell[1], cell[2], cell[3]}));
    return {{"current_level", _currentLevel},
            {"complete_sets", _completeSets},
            {"seed", _seed},
            {"history", std::move(history)},
            {"active", _active},
            {"expire", _expireTime}};
}

// Fills the gaps with blank cells: for position 4 and an empty history it adds cells 1 to 4. The
// reference goes stale when the history grows or is cleared.
EndGameLoopModel::HistoryCell& EndGameLoopModel::historyCell() {
    const std::size_t position = static_cast<std::size_t>(std::max(1, _currentLevel));
    while (_history.size() < position)
        _history.push_back({static_cast<int32_t>(_history.size()) + 1, 0, 0, 0});
    return _history[position - 1];
}

// Reads without growing the history, unlike historyCell, and returns a blank cell for a position
// not played yet.
EndGameLoopModel::HistoryCell EndGameLoopModel::currentCell() const {
    const std::size_t position = static_cast<std::size_t>(std::max(1, _currentLevel));
    if (position <= _history.size())
        return _history[position - 1];
    return {static_cast<int32_t>(position), 0, 0, 0};
}

// The first two numbers are the losses and close losses at the current position; the other four
// are fixed zeros.
std::vector<int32_t> EndGameLoopModel::attempt() const {
    const HistoryCell cell = currentCell();
    return {cell[2], cell[3], 0, 0, 0, 0};
}

std::vector<int32_t> EndGameLoopModel::rewardLevels() const {
    return _info ? _info->rewardLevels() : std::vector<int32_t>();
}

Value EndGameLoopModel::rewards() const {
    return _info && _info->rewards().is_array() ? _info->rewards() : Value::array();
}

bool EndGameLoopModel::isAvailable() const {
    return _active || allLevelsPassed();
}

bool EndGameLoopModel::showEndGameTutorial() const {
    if (!_showEndGameTutorialForXSets || !isAvailable())
        return false;
    // A setting of 3 shows the tutorial up to set 3, and 0 shows it in each set. The arrow below
    // has no such special case for 0.
    return *_showEndGameTutorialForXSets == 0 || *_showEndGameTutorialForXSets >= currentSet();
}

bool EndGameLoopModel::showEndGameArrow() const {
    return _showEndGameArrowForXSets && isAvailable() && *_showEndGameArrowForXSets >= currentSet();
}

bool EndGameLoopModel::allLevelsPassed() const {
    return Context::gameModel().isAllLevelsPassed();
}

int32_t EndGameLoopModel::serverTime() const {
    const auto& user = Context::userModel().user();
    // Cut to whole seconds, 940.9 to 940, to match the whole-second deadline. Without a user the
    // time is 0, so a positive deadline does not count as passed.
    return user ? ValueConvert::toInt32(std::floor(user->currentTime())) : 0;
}

void EndGameLoopModel::dispatch(const std::string& type) const {
    if (auto* bus = Context::dispatcher()) {
        GameEvent event(type);
        bus->dispatchEvent(event);
    }
}

}  // namespace dromly

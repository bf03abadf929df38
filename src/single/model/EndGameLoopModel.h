#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"
#include "single/model/vos/LoopInfoVO.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace dromly {

class LevelVO;

// The end-game loop: sets of pool levels for players who have passed every
// released level. A set deals its positions one at a time; the level of a
// position is replayed from the set's seed, so it never changes, after a
// restart either. Gift boxes wait at the reward positions, coins come with
// every win, and while newly released levels wait unplayed the server sets a
// deadline on the set.
class EndGameLoopModel {
public:
    // The device key of the loop record.
    static inline const std::string DEVICE_KEY = "egl";
    static constexpr int32_t NO_DEADLINE = -1;
    // The last bound of the gift-box segments: every later position.
    static constexpr int32_t LAST_SEGMENT_END = 9999999;
    // The pools, by difficulty index.
    static inline const std::array<const char*, 3> POOL_NAMES = {"EASY", "MEDIUM", "HARD"};

    // A run of positions that ends at a gift box (but the last, which never
    // ends).
    struct RewardSegment {
        int32_t index = 0;
        int32_t startLevelNo = 0;
        int32_t endLevelNo = 0;
        int32_t delta = 0;
    };
    // [position, won (0 or 1), failed attempts, close attempts].
    using HistoryCell = std::array<int32_t, 4>;

    EndGameLoopModel() = default;
    ~EndGameLoopModel();
    EndGameLoopModel(const EndGameLoopModel&) = delete;
    EndGameLoopModel& operator=(const EndGameLoopModel&) = delete;

    // The seed of a new set: the six digits followed by the set number, read
    // as a number and wrapped into a signed 32-bit integer.
    static int32_t makeSeed(int32_t sixDigits, int32_t set);

    // Keeps the game data's END_GAME and LEVEL_POOL when the document has them.
    void loadGameData(const platform::Value& gameData);
    bool hasGameData() const { return _endGame.is_object(); }
    // Restores the set of the loop record (the start-up reply's or the
    // device's; null: none) or starts a fresh one, then starts the deadline's
    // timer and runs the deadline checks.
    void loadData(const platform::Value& record);

    // Takes a set of that seed and number as current, with its description.
    void restoreSet(int32_t seed, int32_t set);
    // Chooses the level of the current position into `currentLevelVO`.
    void generateLevel();
    // The player starts the current position.
    void run();
    // Applies a loop level's result: the pool level played and its ending.
    void endGame(int32_t levelNo, const std::string& ending);

    // True while a level of a loop set is being prepared or played.
    bool isSetStarted() const { return _isSetStarted; }
    void setIsSetStarted(bool started) { _isSetStarted = started; }
    // The map screen shows (true) or hides (false): the deadline counts down
    // only meanwhile.
    bool isMapActive() const { return _isMapActive; }
    void setIsMapActive(bool active);

    // Writes the loop record to the device.
    void updateSO();
    void checkToExpireRemove();
    void checkToExpireDo(bool isGenerateNewSet = false);
    RewardSegment getLevelRewardParamsByLevelNo(int32_t position) const;
    // The position holds a gift box.
    bool isGiftPosition(int32_t position) const;

    // The current position of the set, from 1.
    int32_t currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int32_t level) { _currentLevel = level; }
    // The completed sets plus one.
    int32_t currentSet() const { return _completeSets + 1; }
    int32_t seed() const { return _seed; }
    // The level chosen for the current position; none before `generateLevel`
    // or when the catalogue lacks the pool's number.
    const std::shared_ptr<const LevelVO>& currentLevelVO() const { return _currentLevelVO; }
    // The pool level number chosen for the current position; 0 for none.
    int32_t currentLevelNo() const { return _currentLevelNo; }
    int32_t totalLevels() const { return _info ? _info->numLevels() : 0; }
    int32_t levelsLeft() const { return totalLevels() - (_currentLevel - 1); }
    std::vector<int32_t> rewardLevels() const;
    platform::Value rewards() const;
    int32_t winCoinReward() const { return _info ? _info->winCoinReward() : 0; }
    // The gift box won by the last level end; null when none.
    const platform::Value& levelRewards() const { return _levelRewards; }
    const std::optional<LoopInfoVO>& info() const { return _info; }
    // The set has been started and has neither expired nor ended under a
    // deadline.
    bool active() const { return _active; }
    // The deadline in server seconds; NO_DEADLINE for none.
    int32_t expireTime() const { return _expireTime; }
    // The seconds left until the deadline; 0 without one.
    int32_t expireTimeOut() const { return _expireTimeOut; }
    // The loop is open to the player: every released level is passed, or a
    // set is active.
    bool isAvailable() const;
    // The player has passed every released level.
    bool allLevelsPassed() const;
    // The current position's history entry, made when missing.
    HistoryCell& historyCell();
    const std::vector<HistoryCell>& history() const { return _history; }
    // [failed attempts, close attempts, 0, 0, 0, 0] of the current position.
    std::vector<int32_t> attempt() const;
    // The failed and the close attempts at the current position.
    int32_t getAttemptsNo() const { return currentCell()[2]; }
    int32_t getCloseNo() const { return currentCell()[3]; }

    // Multiplies a level's reference score during a set. 1 while END_GAME
    // gives no usable factor, so a missing key never zeroes the thresholds.
    double scoreRequireMultiplier() const { return _scoreRequireMultiplier; }
    const std::array<int32_t, 2>& mammothIdleDelayRange() const { return _mammothIdleDelayRange; }
    int32_t autoCloseTime() const { return _autoCloseTime; }
    int32_t iceMeltDelayBeforeGiftBox() const { return _iceMeltDelayBeforeGiftBox; }
    int32_t delayBeforeCloseButtonEnabled() const { return _delayBeforeCloseButtonEnabled; }
    int32_t delayBeforeCloseButtonEnabledWithGiftBox() const {
        return _delayBeforeCloseButtonEnabledWithGiftBox;
    }
    // None: no extra "happy" sounds.
    const std::optional<double>& mammothHappySoundChance() const { return _mammothHappySoundChance; }
    // The map button's tutorial is due: the loop is available and END_GAME
    // shows the tutorial for this set (0 there means every set; without the
    // key, never).
    bool showEndGameTutorial() const;
    // The map button's arrow bounces: available and END_GAME shows it for
    // this set (0 or no key: never).
    bool showEndGameArrow() const;

    // The loop record as the device keeps it.
    platform::Value record() const;

private:
    // The current position's entry as it reads before it is made.
    HistoryCell currentCell() const;
    void readSettings(const platform::Value& endGame);
    void readRecord(const platform::Value& record);
    void generateNewSet(bool raiseSet);
    void chooseDescription();
    int32_t drawLevel(int32_t position, std::vector<std::vector<int32_t>>& pools);
    std::vector<int32_t> pool(std::size_t index) const;
    const platform::Value* difficultyFor(int32_t position) const;
    void awardGiftBoxStats(std::size_t giftIndex, int32_t levelNo) const;
    void onEndGameLoop(platform::Event& event);
    void claimRewards();
    void subscribe();
    void setExpireTime();
    void onTick();
    void requestExpire();
    void onExpireAnswer(const platform::Value& reply);
    int32_t serverTime() const;
    void dispatch(const std::string& type) const;

    platform::Value _endGame;
    platform::Value _levelPool;
    std::optional<LoopInfoVO> _info;

    bool _isSetStarted = false;
    bool _active = false;
    bool _isMapActive = false;
    bool _subscribed = false;
    int32_t _currentLevel = 1;
    int32_t _completeSets = 0;
    int32_t _seed = 0;
    std::vector<HistoryCell> _history;
    std::shared_ptr<const LevelVO> _currentLevelVO;
    int32_t _currentLevelNo = 0;
    platform::Value _levelRewards;
    // The gift box of the last level end has been handed out.
    bool _rewardsClaimed = false;
    int32_t _expireTime = NO_DEADLINE;
    int32_t _expireTimeOut = 0;
    std::unique_ptr<platform::Timer> _timer;

    double _scoreRequireMultiplier = 1;
    std::array<int32_t, 2> _mammothIdleDelayRange = {3, 8};
    int32_t _autoCloseTime = 0;
    int32_t _iceMeltDelayBeforeGiftBox = 0;
    int32_t _delayBeforeCloseButtonEnabled = 0;
    int32_t _delayBeforeCloseButtonEnabledWithGiftBox = 0;
    std::optional<double> _mammothHappySoundChance;
    std::optional<int32_t> _showEndGameTutorialForXSets;
    std::optional<int32_t> _showEndGameArrowForXSets;

    // A set generated and not yet started: the server does not know its
    // seed yet.
    bool _isNewSet = false;

    platform::Lifetime _lifetime;
};

}  // namespace dromly

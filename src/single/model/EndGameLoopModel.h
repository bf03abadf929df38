#pragma once

#include <cstdint>
#include <optional>

#include "platform/value/Value.h"

namespace dromly {

// The end-game loop: sets of pool levels for players who have passed every
// released level. What the level flow asks of it so far: whether a loop
// level is being played, and how much harder its star thresholds are.
class EndGameLoopModel {
public:
    EndGameLoopModel() = default;
    EndGameLoopModel(const EndGameLoopModel&) = delete;
    EndGameLoopModel& operator=(const EndGameLoopModel&) = delete;

    // Keeps the game data's END_GAME when the document has it.
    void loadGameData(const platform::Value& gameData);

    // True while a level of a loop set is being prepared or played.
    bool isSetStarted() const { return _isSetStarted; }
    void setIsSetStarted(bool started) { _isSetStarted = started; }
    // The number of the level within the set being played, from 1.
    int32_t currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int32_t level) { _currentLevel = level; }

    // Multiplies a level's reference score during a set. 1 while END_GAME
    // gives no usable factor, so a missing key never zeroes the thresholds.
    double scoreRequireMultiplier() const { return _scoreRequireMultiplier; }

    // The completed sets plus one.
    int32_t currentSet() const { return _completeSets + 1; }
    // The loop is open to the player: every released level is passed, or
    // a loop is running.
    bool isAvailable() const;
    // The map button's tutorial is due: the loop is available and END_GAME
    // shows the tutorial for this set (0 there means every set; without the
    // key, never).
    bool showEndGameTutorial() const;

    // The map screen is shown: the loop keeps its deadline only meanwhile.
    bool isMapActive() const { return _isMapActive; }
    void setIsMapActive(bool active) { _isMapActive = active; }

private:
    void readTutorialSets(const platform::Value& endGame);

    bool _isSetStarted = false;
    int32_t _currentLevel = 1;
    double _scoreRequireMultiplier = 1;
    std::optional<int32_t> _showEndGameTutorialForXSets;
    int32_t _completeSets = 0;
    bool _active = false;
    bool _isMapActive = false;
};

}  // namespace dromly

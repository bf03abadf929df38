#pragma once

#include <cstdint>
#include <vector>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// One description of the end-game loop's sets: how many positions a set of
// these set numbers has, which of them hold a gift box and what it holds, the
// coins of every won position, and how the level of each position is drawn.
// Built from an `info` entry of the game data's END_GAME; the model changes
// its own copy when it stretches a set.
class LoopInfoVO : public GenericVO {
public:
    // [first, last] set numbers, both included.
    const platform::Value& range() const { return _range; }
    bool holdsSet(int32_t set) const;

    int32_t numLevels() const { return _numLevels; }
    // Ascending positions that hold a gift box; the last is the set's last.
    const std::vector<int32_t>& rewardLevels() const { return _rewardLevels; }
    // Entry i is the gift box of entry i of `rewardLevels`.
    const platform::Value& rewards() const { return _rewards; }
    int32_t winCoinReward() const { return _winCoinReward; }
    // Entry p - 1 is the level position p always plays; 0 or none: drawn.
    const std::vector<int32_t>& exactPreset() const { return _exactPreset; }
    // [{levelsRange, difficultyChance}], by position.
    const platform::Value& difficultyProbability() const { return _difficultyProbability; }

    // A set whose stored position lies beyond its end is stretched to end
    // there, so that the stretched last position holds the last gift box.
    void stretchTo(int32_t lastPosition);

    const Fields& fieldTable() const override;

private:
    platform::Value _range;
    int32_t _numLevels = 0;
    std::vector<int32_t> _rewardLevels;
    platform::Value _rewards;
    int32_t _winCoinReward = 0;
    std::vector<int32_t> _exactPreset;
    platform::Value _difficultyProbability;
};

}  // namespace dromly

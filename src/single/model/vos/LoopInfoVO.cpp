/*
 * Describes a loop of levels: which sets it covers, how long it is and where its rewards fall.
 */
#include "single/model/vos/LoopInfoVO.h"

#include "core/utils/MathUtil.h"

namespace dromly {

bool LoopInfoVO::holdsSet(int32_t set) const {
    return MathUtil::inFullRangeArray(set, _range);
}

// Moves the end of the loop and its final reward together: reward levels 5 and 10 stretched to 12
// become 5 and 12, with 12 levels in all. An empty list gains the last position as its only reward
// level; `_rewards` is left as it is.
void LoopInfoVO::stretchTo(int32_t lastPosition) {
    _numLevels = lastPosition;
    if (_rewardLevels.empty())
        _rewardLevels.push_back(lastPosition);
    else
        _rewardLevels.back() = lastPosition;
}

const GenericVO::Fields& LoopInfoVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("range", &LoopInfoVO::_range)
                                    .add("numLevels", &LoopInfoVO::_numLevels)
                                    .add("rewardLevels", &LoopInfoVO::_rewardLevels)
                                    .add("rewards", &LoopInfoVO::_rewards)
                                    .add("winCoinReward", &LoopInfoVO::_winCoinReward)
                                    .add("exactPreset", &LoopInfoVO::_exactPreset)
                                    .add("difficultyProbability", &LoopInfoVO::_difficultyProbability);
    return table;
}

}  // namespace dromly

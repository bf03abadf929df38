#pragma once

#include <cstdint>

namespace dromly {

// Counts the level's goals while objects leave the board.
class GoalManager {
public:
    // Whether finishing one more object of `type` completes every goal: when
    // it does, the level is as good as won (`isPreWin` of the game model)
    // before the last goal objects arrive. A level without goals is so at
    // the first call; once set, it stays.
    static void checkPreWin(int32_t type);
};

}  // namespace dromly

#pragma once

#include "single/board/runtime/GoalsBarPort.h"

namespace dromly {

// The goals bar of a board without a game screen (the level runner, rule
// tests, a level being built): nothing is shown, and each icon stands where
// the game screen's bar puts it, reckoned from the layout data on the stage
// of the design's size with the board centred on it. A group then leaves the
// board towards the same point, in the same order, as in the game.
class HeadlessGoalsBar : public GoalsBarPort {
public:
    platform::Point goalIconPosition(std::size_t goal) const override;
    void blinkGoal(std::size_t) override {}
    void updateGoalsText() override {}
    void updateGoalsVisual() override {}
};

}  // namespace dromly

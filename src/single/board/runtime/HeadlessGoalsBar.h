#pragma once

#include "single/board/runtime/GoalsBarPort.h"

namespace dromly {

// The goals bar of a board without a game screen (the level runner, rule
// tests, a level being built): every icon sits at one point above the board,
// so the goals count as they do on screen, and nothing is shown.
class HeadlessGoalsBar : public GoalsBarPort {
public:
    static constexpr float ICON_X = 0;
    static constexpr float ICON_Y = -200;

    platform::Point goalIconPosition(std::size_t) const override { return {ICON_X, ICON_Y}; }
    void blinkGoal(std::size_t) override {}
    void updateGoalsText() override {}
    void updateGoalsVisual() override {}
};

}  // namespace dromly

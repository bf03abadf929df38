#pragma once

#include <cstddef>

#include "platform/display/Point.h"

namespace dromly {

// What the board asks of the goals bar. Which goal an object counts for is
// decided by the goal manager from the game model; the bar only gives the
// pixels of that goal's icon and shows what the model holds. The game screen
// puts its bar in place; without one the board runs on HeadlessGoalsBar.
//
// Goals are named by their index in the game model's `tasks`.
class GoalsBarPort {
public:
    GoalsBarPort() = default;
    GoalsBarPort(const GoalsBarPort&) = delete;
    GoalsBarPort& operator=(const GoalsBarPort&) = delete;
    virtual ~GoalsBarPort() = default;

    // The goal's icon, in board pixels: where the objects it counts fly to.
    virtual platform::Point goalIconPosition(std::size_t goal) const = 0;
    // An object for that goal arrived: its icon jumps, with a collect sparkle.
    virtual void blinkGoal(std::size_t goal) = 0;
    // The counters show each goal's `achieved`, a check mark once it is done.
    virtual void updateGoalsText() = 0;
    // The icons of goals whose counter changed jump.
    virtual void updateGoalsVisual() = 0;
};

}  // namespace dromly

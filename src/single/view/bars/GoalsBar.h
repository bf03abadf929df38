#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/board/runtime/GoalsBarPort.h"

namespace dromly {

class LongBar;

// The goals of the level being played, one cell each in a row: the goal's
// icon, what is still to arrive and, once nothing is, a check mark. It holds
// no counts of its own; every refresh reads the game model's tasks. Objects
// collected for a goal fly to its icon, which jumps as they arrive.
class GoalsBar : public platform::Sprite, public GoalsBarPort {
public:
    static inline double BUMP_TIME = 0.5;
    static inline float BUMP_SHIFT = 5;

    explicit GoalsBar(std::weak_ptr<LongBar> strip);

    // The cells anew from the tasks of the level being played.
    void createGoals();

    // The icon's place in board pixels: it follows the strip, so while the
    // boosters page shows, the goals' place is off the stage.
    platform::Point goalIconPosition(std::size_t goal) const override;
    void blinkGoal(std::size_t goal) override;
    void updateGoalsText() override;
    void updateGoalsVisual() override;

    std::size_t goalsCount() const { return _cells.size(); }
    platform::Sprite* cell(std::size_t goal) const { return _cells.at(goal).get(); }
    platform::Image* icon(std::size_t goal) const { return _icons.at(goal).get(); }
    int32_t iconType(std::size_t goal) const { return _iconTypes.at(goal); }
    platform::TextField* countLabel(std::size_t goal) const;
    platform::Image* checkMark(std::size_t goal) const;
    platform::Sprite* goalsGroup() const { return _goalsGroup.get(); }

    void dispose() override;

private:
    void clearGoals();
    void addGoal(std::size_t index, int32_t target, int32_t amount);
    void bump(std::size_t goal);

    std::weak_ptr<LongBar> _strip;
    std::shared_ptr<platform::Sprite> _goalsGroup;
    std::vector<std::shared_ptr<platform::Sprite>> _cells;
    std::vector<std::shared_ptr<platform::Image>> _icons;
    std::vector<int32_t> _iconTypes;
    // Each icon's resting place in its cell, where a jump ends.
    std::vector<platform::Point> _iconHomes;
};

}  // namespace dromly

#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractTaskItemLayeringObject.h"

namespace dromly {

// A coloured crate hiding an obstacle or a bomb. Only groups of its colour
// right beside it and blasts hurt it; once no life is left it leaves for the
// crate goal (and the goal of its colour) and the object it hid grows in its
// cell. With a crate goal open it flies off at once and the contents follow
// a moment later; otherwise it is seen shaking open first. Crates fall.
class AbstractTaskItemMystery : public AbstractTaskItemLayeringObject {
public:
    static inline const std::string IDLE_SEQUENCE = "idle";
    static inline const std::string HIT_SEQUENCE = "hit";
    static inline const std::string HIT_SOUND = "crateMystery";
    static constexpr double IDLE_MIN_TIME = 5;
    static constexpr double IDLE_MAX_TIME = 10;
    // The contents wait for the crate to be on its way to the goals bar.
    static constexpr double REVEAL_DELAY_WITH_GOAL = 0.6;

    std::string animationName() const override;
    std::string idleAnimationName() const override { return IDLE_SEQUENCE; }
    void createChildren() override;
    void onAnimationComplete() override;

    int32_t newObjectTypeOnDispose() const override;
    int32_t createObjectType() override;
    // The revealed object stays on the board.
    bool disposeCreatedObject() const override { return false; }

    // What a crate standing at `y` hides, drawn for a level whose obstacle
    // share is `obstaclePercent` (NaN when the level leaves it out).
    static int32_t drawContents(double obstaclePercent, double y);

protected:
    explicit AbstractTaskItemMystery(int32_t color);
    // The colour of a random crate, drawn among the level's colours.
    static int32_t drawColor();
    int32_t preWinObjectType() const override;
    void incMatchCount() override;

private:
    void finishHit();
    void reveal(const GameObjectPtr& contents) const;

    // The last hit has been seen through (idle ends find it set and stop).
    bool _hitFinished = true;
    bool _hitPlaying = false;
    double _revealDelay = 0;
};

}  // namespace dromly

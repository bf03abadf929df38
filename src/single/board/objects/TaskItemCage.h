#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItemLayeringObject.h"
#include "single/board/objects/Regeneration.h"

namespace dromly {

// A bird cage of two bars. A hit breaks one bar, and a match breaks at most
// one however many of its members touch the cage; once both are gone the
// bird inside flies to the bird goal and the cage leaves. A cage left alone
// for a whole move closes one bar again. Cages fall like cubes.
class TaskItemCage : public RegeneratingTaskItem<AbstractTaskItemLayeringObject> {
public:
    static inline const std::string CLIP = "dy_cage";
    static inline const std::string IDLE_PREFIX = "idle";
    static inline const std::string STATE_PREFIX = "state";
    static inline const std::string OPEN_SOUND = "cageOpen";
    static inline const std::string BIRD_FREE_SOUND = "birdFree";
    static inline const std::string CLOSE_SOUND = "cageClose";
    static constexpr int32_t BARS = 2;
    // Seconds between two idle plays, drawn afresh each time.
    static constexpr double IDLE_MIN_TIME = 5;
    static constexpr double IDLE_MAX_TIME = 10;

    TaskItemCage();

    std::string animationName() const override { return CLIP; }
    std::string idleAnimationName() const override;
    void createChildren() override;
    void onAnimationComplete() override;
    void doRegenerate() override { regenerate(STATE_PREFIX, CLOSE_SOUND); }

    int32_t createObjectType() override;
    // The open cage leaves through the removal, which scores the freed bird.
    bool addToDirtyOnDispose() const override { return true; }

protected:
    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override { return rigValue(); }

private:
    // The last bar sequence has ended (idle ends find it set and stop there).
    bool _animationFinished = true;
};

}  // namespace dromly

#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItemLayeringObject.h"

namespace dromly {

// A stone of up to five layers. Every hit knocks one layer off and sends a
// copy of it, a stone of the type it had before the hit, into the removal;
// the stone's type tells the hits taken (410 whole, 414 with one layer left),
// so only the copy of the last layer counts for the stone goal.
class TaskItemStone5x : public AbstractTaskItemLayeringObject {
public:
    static inline const std::string CLIP = "dy_stone5x";
    static inline const std::string STATE_PREFIX = "state";
    static inline const std::string HIT_SOUND = "stoneHit";
    static constexpr int32_t LAYERS = 5;
    // With no stone goal open the last layer lingers a moment before it goes.
    static constexpr double LAST_LAYER_DELAY = 0.5;

    TaskItemStone5x() : TaskItemStone5x(0) {}

    int32_t objectType() const override;
    std::string animationName() const override { return CLIP; }
    void update() override;
    void onAnimationComplete() override;

    bool wantCreateObject() const override { return true; }
    int32_t createObjectType() override { return objectType() - 1; }

protected:
    // A stone that starts with hits already taken, its score word for the
    // copy it is when it leaves.
    explicit TaskItemStone5x(int32_t hitsTaken, std::string scoreWord = {});
    void incMatchCount() override;
    double getRigValue() const override;
};

}  // namespace dromly

#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// A penguin chick that falls with the cubes and is collected when it reaches
// the bottom of its column. Blasts, the hammer, reshuffles and neighbouring
// matches leave it alone. It is all clip: each of the four wears its own hat
// and now and then plays its idle sequence.
class AbstractToyBabyPenguin : public AbstractToy {
public:
    static inline const std::string SCORE_WORD = "baby_penguin";
    static inline const std::string CLIP_PREFIX = "dy_baby_penguin_";
    static inline const std::string IDLE_SEQUENCE = "idle";
    static inline const std::string COLLECT_SOUND = "collectBabyPenguin";
    // Seconds between two idle plays.
    static constexpr double IDLE_MIN = 10;
    static constexpr double IDLE_MAX = 30;

    std::string assetName() const override { return {}; }
    std::string animationName() const override;
    std::string idleAnimationName() const override { return IDLE_SEQUENCE; }

    void createChildren() override;
    void prepareToCollect() override;

protected:
    // The chick of that number, 1 to 4.
    explicit AbstractToyBabyPenguin(int32_t number);
    // The difficulty overlay shows the value per unit of its multiplier.
    double getRigValue() const override;

private:
    int32_t _number;
};

}  // namespace dromly

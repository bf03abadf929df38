#pragma once

#include <string>

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The bird a broken cage sets free: it flaps on its cell until it rests and
// is collected, and takes its time flying to the goals bar.
class ToyBird : public AbstractToy {
public:
    static inline const std::string CLIP = "dy_bird";
    static inline const std::string IDLE_SEQUENCE = "idle";
    static constexpr double FLIGHT_TIME = 1.2;

    ToyBird();

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return CLIP; }
    std::string idleAnimationName() const override { return IDLE_SEQUENCE; }
    void createChildren() override;
};

}  // namespace dromly

#pragma once

#include <string>

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The snowman two matched snowball halves make; its maker sends it off at
// once, a little slower than a cube unless the maker says otherwise.
class ToySnowman : public AbstractToy {
public:
    static inline const std::string CLIP = "dy_snowball";
    static inline const std::string FINISHED_LABEL = "idle3";
    static constexpr double FLIGHT_TIME = 1;

    ToySnowman();

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return CLIP; }
    void createChildren() override;
};

}  // namespace dromly

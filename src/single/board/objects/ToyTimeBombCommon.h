#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The time-bomb cubes' goal token.
class ToyTimeBombCommon : public AbstractToy {
public:
    ToyTimeBombCommon();
};

}  // namespace dromly

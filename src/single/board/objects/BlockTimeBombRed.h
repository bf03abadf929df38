#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// The red time-bomb cube.
class BlockTimeBombRed : public AbstractBlockTimeBomb {
public:
    BlockTimeBombRed();
};

}  // namespace dromly

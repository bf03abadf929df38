#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// The purple time-bomb cube.
class BlockTimeBombPurple : public AbstractBlockTimeBomb {
public:
    BlockTimeBombPurple();
};

}  // namespace dromly

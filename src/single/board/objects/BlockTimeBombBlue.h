#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// The blue time-bomb cube.
class BlockTimeBombBlue : public AbstractBlockTimeBomb {
public:
    BlockTimeBombBlue();
};

}  // namespace dromly

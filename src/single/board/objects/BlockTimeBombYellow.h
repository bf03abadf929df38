#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// The yellow time-bomb cube.
class BlockTimeBombYellow : public AbstractBlockTimeBomb {
public:
    BlockTimeBombYellow();
};

}  // namespace dromly

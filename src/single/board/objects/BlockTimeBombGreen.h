#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// The green time-bomb cube.
class BlockTimeBombGreen : public AbstractBlockTimeBomb {
public:
    BlockTimeBombGreen();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractBlockTimeBomb.h"

namespace dromly {

// A time-bomb cube of a colour of the level, drawn when it is made.
class BlockTimeBombRandom : public AbstractBlockTimeBomb {
public:
    BlockTimeBombRandom();
};

}  // namespace dromly

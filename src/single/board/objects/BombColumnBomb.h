#pragma once

#include "single/board/objects/AbstractBomb.h"

namespace dromly {

// Clears its column: the bomb of the red penguin.
class BombColumnBomb : public AbstractBomb {
public:
    BombColumnBomb();
};

}  // namespace dromly

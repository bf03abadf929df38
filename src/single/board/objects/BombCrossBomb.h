#pragma once

#include "single/board/objects/AbstractBomb.h"

namespace dromly {

// Clears its row and its column: the bomb of the yellow penguin.
class BombCrossBomb : public AbstractBomb {
public:
    BombCrossBomb();
};

}  // namespace dromly

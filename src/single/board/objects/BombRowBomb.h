#pragma once

#include "single/board/objects/AbstractBomb.h"

namespace dromly {

// Clears its row: the bomb of the blue penguin.
class BombRowBomb : public AbstractBomb {
public:
    BombRowBomb();
};

}  // namespace dromly

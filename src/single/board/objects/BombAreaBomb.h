#pragma once

#include "single/board/objects/AbstractBomb.h"

namespace dromly {

// Clears the cells around it: the bomb of the green penguin.
class BombAreaBomb : public AbstractBomb {
public:
    BombAreaBomb();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// A chameleon cube that starts in a colour of the level, drawn when it is made.
class BlockChameleonRandom : public AbstractBlockChameleon {
public:
    BlockChameleonRandom();
};

}  // namespace dromly

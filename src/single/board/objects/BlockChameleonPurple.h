#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// The chameleon cube that starts purple.
class BlockChameleonPurple : public AbstractBlockChameleon {
public:
    BlockChameleonPurple();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// The chameleon cube that starts blue.
class BlockChameleonBlue : public AbstractBlockChameleon {
public:
    BlockChameleonBlue();
};

}  // namespace dromly

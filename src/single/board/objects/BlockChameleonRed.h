#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// The chameleon cube that starts red.
class BlockChameleonRed : public AbstractBlockChameleon {
public:
    BlockChameleonRed();
};

}  // namespace dromly

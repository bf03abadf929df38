#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// The chameleon cube that starts yellow.
class BlockChameleonYellow : public AbstractBlockChameleon {
public:
    BlockChameleonYellow();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractBlockChameleon.h"

namespace dromly {

// The chameleon cube that starts green.
class BlockChameleonGreen : public AbstractBlockChameleon {
public:
    BlockChameleonGreen();
};

}  // namespace dromly

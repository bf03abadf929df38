#pragma once

#include "single/view/game/objects/AbstractBlock.h"

namespace dromly {

// The blue cube.
class BlockBlue : public AbstractBlock {
public:
    BlockBlue();
};

}  // namespace dromly

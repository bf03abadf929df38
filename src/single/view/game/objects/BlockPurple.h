#pragma once

#include "single/view/game/objects/AbstractBlock.h"

namespace dromly {

// The purple cube.
class BlockPurple : public AbstractBlock {
public:
    BlockPurple();
};

}  // namespace dromly

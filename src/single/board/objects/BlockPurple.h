#pragma once

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// The purple cube.
class BlockPurple : public AbstractBlock {
public:
    BlockPurple();
};

}  // namespace dromly

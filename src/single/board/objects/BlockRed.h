#pragma once

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// The red cube.
class BlockRed : public AbstractBlock {
public:
    BlockRed();
};

}  // namespace dromly

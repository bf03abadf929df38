#pragma once

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// The green cube.
class BlockGreen : public AbstractBlock {
public:
    BlockGreen();
};

}  // namespace dromly

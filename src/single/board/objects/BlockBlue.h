#pragma once

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// The blue cube.
class BlockBlue : public AbstractBlock {
public:
    BlockBlue();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// The yellow cube.
class BlockYellow : public AbstractBlock {
public:
    BlockYellow();
};

}  // namespace dromly

#pragma once

#include "single/view/game/objects/AbstractBlock.h"

namespace dromly {

// The yellow cube.
class BlockYellow : public AbstractBlock {
public:
    BlockYellow();
};

}  // namespace dromly

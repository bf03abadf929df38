#pragma once

#include <cstdint>

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// A cube of one of the level's colours, drawn when it is made; from then on
// it is a plain cube of that colour in every respect (its type is the colour).
class BlockRandom : public AbstractBlock {
public:
    BlockRandom();

private:
    static int32_t drawColor();
};

}  // namespace dromly

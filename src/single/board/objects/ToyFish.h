#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The fish a basket leaves behind, collected where it rests.
class ToyFish : public AbstractToy {
public:
    ToyFish();
};

}  // namespace dromly

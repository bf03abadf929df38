#pragma once

#include "single/board/objects/AbstractToyBabyPenguin.h"

namespace dromly {

// The baby penguin in a red bobble hat.
class ToyBabyPenguin1 : public AbstractToyBabyPenguin {
public:
    ToyBabyPenguin1();
};

}  // namespace dromly

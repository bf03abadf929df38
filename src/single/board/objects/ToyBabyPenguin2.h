#pragma once

#include "single/board/objects/AbstractToyBabyPenguin.h"

namespace dromly {

// The baby penguin in a yellow beanie.
class ToyBabyPenguin2 : public AbstractToyBabyPenguin {
public:
    ToyBabyPenguin2();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractToyBabyPenguin.h"

namespace dromly {

// The baby penguin in a blue earflap hat.
class ToyBabyPenguin4 : public AbstractToyBabyPenguin {
public:
    ToyBabyPenguin4();
};

}  // namespace dromly

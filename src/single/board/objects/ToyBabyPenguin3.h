#pragma once

#include "single/board/objects/AbstractToyBabyPenguin.h"

namespace dromly {

// The baby penguin in a green cap.
class ToyBabyPenguin3 : public AbstractToyBabyPenguin {
public:
    ToyBabyPenguin3();
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// An ice cream from the ice-cream machine, sent off by its maker.
class ToyIceCream : public AbstractToy {
public:
    ToyIceCream();
};

}  // namespace dromly

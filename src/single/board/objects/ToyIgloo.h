#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// What the igloo leaves behind: an igloo token, collected where it rests.
class ToyIgloo : public AbstractToy {
public:
    ToyIgloo();
};

}  // namespace dromly

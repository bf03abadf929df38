#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// What the second igloo leaves behind: a small igloo, collected where it rests.
class ToyIgloo2 : public AbstractToy {
public:
    ToyIgloo2();
};

}  // namespace dromly

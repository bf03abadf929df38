#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The mystery crates' goal token.
class ToyMysteryCrateCommon : public AbstractToy {
public:
    ToyMysteryCrateCommon();
};

}  // namespace dromly

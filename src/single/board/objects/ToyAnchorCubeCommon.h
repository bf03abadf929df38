#pragma once

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The anchor an anchored cube leaves behind, collected where it rests.
class ToyAnchorCubeCommon : public AbstractToy {
public:
    ToyAnchorCubeCommon();
};

}  // namespace dromly

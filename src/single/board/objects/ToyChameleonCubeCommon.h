#pragma once

#include <string>

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// Stands for the chameleon cubes in the goals: it has no look of its own on
// the board, and the goals bar shows the goal's icon for it.
class ToyChameleonCubeCommon : public AbstractToy {
public:
    ToyChameleonCubeCommon();

    std::string assetName() const override { return {}; }
};

}  // namespace dromly

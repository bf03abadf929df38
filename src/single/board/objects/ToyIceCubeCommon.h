#pragma once

#include <string>

#include "single/board/objects/AbstractToy.h"

namespace dromly {

// The ice cube a broken ice block leaves behind, collected where it rests.
class ToyIceCubeCommon : public AbstractToy {
public:
    static inline const std::string PICTURE = "dy_ice_cube";

    ToyIceCubeCommon();

    std::string assetName() const override { return PICTURE; }
};

}  // namespace dromly

#pragma once

#include <string>

#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// A mark kind as an object of its own, for the goals bar to show as the
// icon of the goal that counts it.
class AbstractMark : public AbstractGameObject {
public:
    static inline const std::string ASSET_PREFIX = "dy_mark";

    std::string assetName() const override;
    std::string animationAtlasName() const override { return AbstractBlock::BUNDLE; }

protected:
    AbstractMark() = default;
};

}  // namespace dromly

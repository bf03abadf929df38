#pragma once

#include <string>

#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The layer under a cell that goes when its cell is cleared. It never
// occupies a cell: the registry keeps it in a list of its own and finds it by
// cell, and it lies on the characters layer, over the objects, as a
// translucent slab.
class BlockJelly : public AbstractGameObject {
public:
    static inline const std::string SCORE_WORD = "jelly";
    static inline const std::string REST_SEQUENCE = "state1";
    // Played by the removal as the jelly goes.
    static inline const std::string BREAK_SEQUENCE = "state2";

    BlockJelly();

    std::string assetName() const override;
    // The slab is also the main clip, so that its break can play.
    std::string animationName() const override { return assetName(); }
    std::string finalAnimationName() const override { return BREAK_SEQUENCE; }
    std::string animationAtlasName() const override { return AbstractBlock::BUNDLE; }
    void createChildren() override;
};

}  // namespace dromly

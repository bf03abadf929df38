#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/objects/OilSpread.h"

namespace dromly {

// A blob of oil filling a cell (plain, or holding a jewel). A match of any
// colour next to it or a blast over it hits it, and such a hit anywhere keeps
// all oil from spreading that move; in a move without one, one oil object
// of the board spreads into a neighbouring cell. Fixed in its cell.
class AbstractTaskItemOil : public AbstractTaskItem {
public:
    static inline const std::string CLIP = "dy_oil_breaking";
    static inline const std::string FINAL_SEQUENCE = "state1";
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string POP_SOUND = "oilPop";
    // The drop leaves the blob's centre; the new blob grows in after it.
    static constexpr OilSpread::Timing SPREAD_TIMING{40, 40, 0.3, 0, 0.2};

    std::string animationName() const override { return CLIP; }
    std::string finalAnimationName() const override { return FINAL_SEQUENCE; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;

    int32_t createdSpreadObjectType() const override;
    bool isRandomSpread() const override { return true; }
    bool canSpread() const override { return true; }
    bool canSpreadOnBombs() const override { return true; }
    bool canSpreadOnEmptyBlocks() const override { return true; }

    void onMatchNear() override;
    void onBeforeExplode() override;

protected:
    AbstractTaskItemOil(int32_t type, const std::string& scoreEventName);
    void doFinishTurn() override;
    // The hand-off after a hit that counted: with no life left the blob
    // leaves through the removal, otherwise it stays.
    void handOffHit();
    // The blob leaves the way the match that hit it asks.
    void takeMatchRemoval();
};

}  // namespace dromly

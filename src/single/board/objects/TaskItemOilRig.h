#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/objects/OilSpread.h"

namespace dromly {

// A fixed oil tower. It pumps oil into a neighbouring cell like a blob does,
// but only in a move where no blob could; matches and blasts leave it
// standing, and only the hammer takes it down.
class TaskItemOilRig : public AbstractTaskItem {
public:
    static inline const std::string CLIP = "dy_oil_rig";
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string IDLE_SEQUENCE = "idle";
    static inline const std::string SPREADING_SEQUENCE = "spreading";
    // Seconds between two idle plays, drawn afresh each time.
    static constexpr double IDLE_MIN_TIME = 25;
    static constexpr double IDLE_MAX_TIME = 35;
    // The drop leaves the rig's top as its pump comes down.
    static constexpr OilSpread::Timing SPREAD_TIMING{40, 0, 0.4, 0.5, 0.7};

    TaskItemOilRig();

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    std::string idleAnimationName() const override { return IDLE_SEQUENCE; }
    void createChildren() override;

    int32_t createdSpreadObjectType() const override;
    bool isRandomSpread() const override { return true; }
    bool isSpreadGenerator() const override { return true; }
    bool canSpread() const override { return true; }
    bool canSpreadOnBombs() const override { return true; }
    bool canSpreadOnEmptyBlocks() const override { return true; }

    // Nothing on the board hurts it.
    void onMatchNear() override {}
    void onMatchOn() override {}
    void onExplode() override {}
    void onBeforeExplode() override {}

protected:
    void doFinishTurn() override;
};

}  // namespace dromly

#pragma once

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The end-of-move step every oil producer shares: at most one oil object
// spreads in a move, none in a move that hit oil, and none that is new this
// move. The new oil grows into its cell while a drop of oil flies to it from
// the spreader.
class OilSpread {
public:
    static constexpr double GROW_TIME = 0.5;

    struct Timing {
        // Where the drop leaves, from the spreader's corner.
        double dropFromX;
        double dropFromY;
        double dropTime;
        double dropDelay;
        double growDelay;
    };

    // The new oil, or none when this spreader did not spread.
    static GameObjectPtr step(AbstractGameObject& spreader, const Timing& timing);
    // A hit or a blast on its way to an oil object: nothing spreads this move.
    static void markHit();
};

}  // namespace dromly

#pragma once

#include <cstdint>
#include <optional>

#include "platform/value/Value.h"

namespace dromly {

// A difficulty level and the two rates it gives the cube colours that no
// open goal needs: the first and the second colour found free get them,
// either may be none. Level 0 tunes nothing.
struct RigLevelRates {
    int32_t level = 0;
    std::optional<int32_t> first;
    std::optional<int32_t> second;
};

// The difficulty levels' tables and how a level divides the spawn rates.
//
// Mode "regular" climbs from level 1 to 6 the further the player is behind
// the estimate, a step at a time past a kick; mode "easy" picks 10 to 12 by
// where the player stands against the estimate (13 on levels of one or two
// colours, which have no colours to spare).
class RigLevels {
public:
    // The level for being `behind` percentage points behind: 0 below the
    // kick (not a number reaches no row).
    static RigLevelRates regular(double behind, double kick, double step);
    // The level that the moves bought during the attempt hold.
    static RigLevelRates locked();
    // The level for a lead of `percent` points on a level of `colors` colours.
    static RigLevelRates easy(double percent, int32_t colors);
    // The level whose charge an easy level of 1 to 5 colours takes.
    static int32_t easyChargeLevel(double percent);

    // Divides the spawn-rate list ({rate, objectType} per colour) in place:
    // shuffled, so that which free colours turn rare is drawn anew; the
    // colours without an open goal amount take the first rate, then the
    // second; back in colour order, every colour still without a rate
    // shares what is left of 100 equally, truncated.
    static void divide(platform::Value& rates, const RigLevelRates& level);
};

}  // namespace dromly

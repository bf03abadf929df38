#pragma once

#include "platform/value/Value.h"

namespace dromly {

// The scrolling level map of houses in zones.
class Map3 {
public:
    // Map creatures are built and played.
    static inline bool ENABLE_ANIMATIONS = false;
    // The game data's MAPDATA tables of the same names, set by the loading
    // chain: which zone picture each level range shows, and where the boss
    // houses stand.
    static inline platform::Value LEVELPH2ZONEMAP;
    static inline platform::Value BOSSPLACEHOLDERS;
};

}  // namespace dromly

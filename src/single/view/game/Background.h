#pragma once

#include "platform/value/Value.h"

namespace dromly {

// The picture behind the board of a level.
class Background {
public:
    // The game data's BACKGROUNDS table: which picture each level shows.
    static inline platform::Value BACKGROUNDS;
};

}  // namespace dromly

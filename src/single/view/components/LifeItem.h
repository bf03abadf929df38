#pragma once

#include "platform/value/Value.h"

namespace dromly {

// A lives offer of the store.
class LifeItem {
public:
    // The game data's LIVES_PACKAGES table.
    static inline platform::Value LIVES_PACKAGES;
};

}  // namespace dromly

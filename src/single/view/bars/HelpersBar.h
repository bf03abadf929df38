#pragma once

#include "platform/display/Sprite.h"

namespace dromly {

// The in-game boosters on the strip's second page. Its booster cells come
// with the boosters bar itself; here it is refreshed at each level start,
// centred on its page and switched off after a win.
class HelpersBar : public platform::Sprite {
public:
    // The boosters the player may use in this level, shown anew.
    void updateHelpers() {}
};

}  // namespace dromly

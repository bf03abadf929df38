#pragma once

#include "platform/display/Sprite.h"

namespace dromly {

// The two layers above the board that the rules draw on, at the board's
// origin (positions on them are board pixels): souls and debris fly on the
// debris layer; objects leaving the board and the breaking of obstacles are
// drawn on the overlay layer above it. The game screen makes them and hands
// them over here when it builds its layers, and takes them back when it goes;
// a board without a screen has none, and what would be drawn there is not.
class EffectLayers {
public:
    static inline platform::SpritePtr gameDebrisLayer;
    static inline platform::SpritePtr gameOverlayLayer;
};

}  // namespace dromly

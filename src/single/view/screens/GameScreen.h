#pragma once

#include "platform/display/Sprite.h"

namespace dromly {

// The screen around the board. Each switch builds its bar when on (the
// current-level bar only in the browser build).
class GameScreen {
public:
    static inline bool ENABLE_COINS = false;
    static inline bool ENABLE_CASH = true;
    static inline bool ENABLE_EXPERIENCE = false;
    static inline bool ENABLE_LIVES = true;
    static inline bool ENABLE_TOTAL_SCORE = false;
    static inline bool ENABLE_CURRENT_LEVEL = true;
    static inline bool ENABLE_TARGET = false;

    // Above the board and at its origin, so positions on them are board
    // pixels; touches pass through. Souls and debris fly on the debris layer;
    // objects leaving the board and the effects of breaking obstacles are
    // drawn on the overlay layer, above it. None until the screen is built.
    static inline platform::SpritePtr gameDebrisLayer;
    static inline platform::SpritePtr gameOverlayLayer;
};

}  // namespace dromly

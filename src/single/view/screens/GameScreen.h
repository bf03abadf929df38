#pragma once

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
};

}  // namespace dromly

#pragma once

namespace dromly {

// The row of buttons on the level map.
class ButtonsBar {
public:
    static inline bool ENABLE_GIFTS = true;
    static inline bool ENABLE_STORY = true;
    // Also lets the daily bonus pop up by itself.
    static inline bool ENABLE_DAILY_BONUS = true;
    static inline bool ENABLE_MORE_GAMES = true;
};

}  // namespace dromly

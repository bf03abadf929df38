#pragma once

namespace dromly {

// The level map screen and its bars. Each switch builds its part when on.
class MapScreen {
public:
    // The coins bar with the advert coins bar.
    static inline bool ENABLE_COINS = true;
    static inline bool ENABLE_CASH = true;
    static inline bool ENABLE_EXPERIENCE = false;
    static inline bool ENABLE_TOTAL_SCORE = false;
    static inline bool ENABLE_PROFILE = false;
    static inline bool ENABLE_PERMANENT_HELPERS = false;
    static inline bool ENABLE_SCROLL_BUTTONS = false;
};

}  // namespace dromly

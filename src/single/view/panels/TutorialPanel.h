#pragma once

#include <cstdint>

namespace dromly {

// The tutorial overlay.
class TutorialPanel {
public:
    // Frames per second of the close icon's animation.
    static inline int32_t DEFAULT_CLOSE_ICON_FPS = 2;
};

}  // namespace dromly

#pragma once

#include <cstdint>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace dromly {

// The logical stage in design units, and (with the alignment and placement
// operations) where things go on it. The shell writes the size on every
// resize; until then it is the design stage of 768 by 1024.
class AlignUtil {
public:
    static inline int32_t STAGE_WIDTH = 768;
    static inline int32_t STAGE_HEIGHT = 1024;

    // Whole-numbered fields: fractions are cut.
    static void setStageSize(double width, double height);

    // Halves are kept.
    static platform::Point screenCenter();
    static platform::Point screenSize();
    // A new rectangle on every call.
    static platform::Rectangle stageRect();
};

}  // namespace dromly

#pragma once

#include <cstdint>

namespace dromly {

// A glow or a drop shadow a text style asks of its text field. The renderer's
// filter objects are made from these; a glow leaves distance and angle at 0.
struct TextFilter {
    enum class Kind { Glow, DropShadow };

    Kind kind = Kind::Glow;
    uint32_t color = 0;
    double alpha = 1;
    double blurX = 0;
    double blurY = 0;
    double strength = 0;
    int32_t quality = 1;
    double distance = 0;
    int32_t angle = 0;  // degrees

    bool operator==(const TextFilter&) const = default;
};

}  // namespace dromly

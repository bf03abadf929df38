/*
 * Turns a distance and an angle into the offsets that shift a glow into a shadow.
 */
#include "platform/display/DropShadowFilter.h"

#include <cmath>
#include <numbers>

namespace platform {

DropShadowFilter::DropShadowFilter(float distance, float angle, unsigned color, float alpha, float blur,
                                   float strength, int quality)
    : GlowFilter(color, alpha, blur, strength, quality), _distance(distance), _angle(angle) {}

float DropShadowFilter::offsetX() const {
    // Converts degrees to radians first; distance 4 at 45 degrees gives about 2.83 on both axes.
    return _distance * std::cos(_angle * std::numbers::pi_v<float> / 180);
}

float DropShadowFilter::offsetY() const {
    return _distance * std::sin(_angle * std::numbers::pi_v<float> / 180);
}

}  // namespace platform

/*
 * Keeps a glow's settings within range, counts their changes so that drawings kept from older
 * settings go stale, and widens the blur's padding by the halo's offset.
 */
#include "platform/display/GlowFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {

GlowFilter::GlowFilter(unsigned color, float alpha, float blur, float strength, int quality)
    : BlurFilter(blur, blur, quality),
      _color(color & 0xffffff),
      _alpha(std::clamp(alpha, 0.0f, 1.0f)),
      _strength(std::max(strength, 0.0f)) {}

void GlowFilter::setAlpha(float v) {
    _alpha = std::clamp(v, 0.0f, 1.0f);
    changed();
}

void GlowFilter::setStrength(float v) {
    _strength = std::max(v, 0.0f);
    changed();
}

FilterPadding GlowFilter::padding() const {
    FilterPadding p = BlurFilter::padding();
    // Only the side the halo moves towards grows: an x offset of -2.5 adds 3 points on the left.
    float dx = std::ceil(std::fabs(offsetX())), dy = std::ceil(std::fabs(offsetY()));
    (offsetX() < 0 ? p.left : p.right) += dx;
    (offsetY() < 0 ? p.top : p.bottom) += dy;
    return p;
}

}  // namespace platform

/*
 * Clamps the blur's settings as they come in and derives from them how far the blurred picture
 * spreads past its source, which padding() hands on for the four sides.
 */
#include "platform/display/BlurFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Variances add up over the passes, so the spread grows with the square root of quality. A blur of
// 4 at quality 4 gives ceil(3 * 2 * 2) = 12 points.
float reach(float blur, int quality) {
    // Three standard deviations hold all but a trace of a Gaussian.
    return std::ceil(3 * (blur / 2) * std::sqrt(static_cast<float>(quality)));
}

}  // namespace

BlurFilter::BlurFilter(float blurX, float blurY, int quality)
    : _blurX(std::max(blurX, 0.0f)), _blurY(std::max(blurY, 0.0f)), _quality(std::clamp(quality, 1, 16)) {}

void BlurFilter::setBlurX(float v) {
    _blurX = std::max(v, 0.0f);
    changed();
}
void BlurFilter::setBlurY(float v) {
    _blurY = std::max(v, 0.0f);
    changed();
}
void BlurFilter::setQuality(int v) {
    _quality = std::clamp(v, 1, 16);
    changed();
}

float BlurFilter::reachX() const {
    return reach(_blurX, _quality);
}

float BlurFilter::reachY() const {
    return reach(_blurY, _quality);
}

FilterPadding BlurFilter::padding() const {
    float x = reachX(), y = reachY();
    return {x, x, y, y};
}

}  // namespace platform

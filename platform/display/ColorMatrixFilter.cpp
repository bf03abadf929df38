/*
 * Builds colour adjustments as small matrices and folds each into the one matrix the filter holds.
 * Every adjustment goes through concat(), so they add up in the order of the calls, and only
 * reset() or setMatrix() starts afresh. transform() works out the result for a single colour on
 * the CPU.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ColorMatrixFilter::reset() {
    _values = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    changed();
}

void ColorMatrixFilter::concat(const Values& o) {
    // Both are 5x5 matrices with an implied last row 0 0 0 0 1; the result
    // is o * this.
    Values r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float sum = col == 4 ? o[row * 5 + 4] : 0;
            for (int k = 0; k < 4; ++k)
                sum += o[row * 5 + k] * _values[k * 5 + col];
            r[row * 5 + col] = sum;
        }
    }
    // Stored only now because the loops read _values throughout; writing in place would mix new
    // rows into later sums.
    _values = r;
    changed();
}

void ColorMatrixFilter::adjustSaturation(float saturation) {
    float s = saturation + 1;
    float inv = 1 - s;
    float r = inv * LUMA_R, g = inv * LUMA_G, b = inv * LUMA_B;
    concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(float brightness) {
    float o = brightness * 255;
    concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustContrast(float contrast) {
    float s = contrast + 1;
    // The offset keeps 128 fixed: a contrast of 1 gives s = 2 and o = -128, so 128 stays 128 while
    // 192 becomes 256.
    float o = 128 * (1 - s);
    concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::invert() {
    concat({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

std::array<std::uint8_t, 4> ColorMatrixFilter::transform(std::array<std::uint8_t, 4> in) const {
    std::array<std::uint8_t, 4> out{};
    for (int row = 0; row < 4; ++row) {
        float sum = _values[row * 5 + 4];
        for (int k = 0; k < 4; ++k)
            sum += _values[row * 5 + k] * in[k];
        // Clamped before the cast, since a sum outside 0..255 would not fit the byte.
        out[row] = static_cast<std::uint8_t>(std::lround(std::clamp(sum, 0.0f, 255.0f)));
    }
    return out;
}

}  // namespace platform

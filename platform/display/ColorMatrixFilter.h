#pragma once

#include <array>
#include <cstdint>

#include "platform/display/FragmentFilter.h"

namespace platform {

// A 4x5 matrix on straight (not premultiplied) colour: each output channel
// is a sum of the four input channels (0..255) plus an offset (0..255),
// row by row red, green, blue, alpha. Adjustments concatenate onto what
// the matrix already does.
class ColorMatrixFilter : public FragmentFilter {
public:
    using Values = std::array<float, 20>;

    // Luminance weights for desaturating.
    static inline const float LUMA_R = 0.299f;
    static inline const float LUMA_G = 0.587f;
    static inline const float LUMA_B = 0.114f;

    ColorMatrixFilter() { reset(); }
    explicit ColorMatrixFilter(const Values& values) : _values(values) {}

    const Values& matrix() const { return _values; }
    void setMatrix(const Values& values) {
        _values = values;
        changed();
    }
    void reset();
    // Applies another matrix after this one.
    void concat(const Values& other);

    // -1 (grey) .. 0 (unchanged) .. 1 (twice as saturated).
    void adjustSaturation(float saturation);
    // -1 (black) .. 0 .. 1 (white): an offset to red, green and blue.
    void adjustBrightness(float brightness);
    // -1 (flat grey) .. 0 .. 1 (hard).
    void adjustContrast(float contrast);
    void invert();

    // The matrix applied to one straight RGBA colour, as the GPU applies it.
    std::array<std::uint8_t, 4> transform(std::array<std::uint8_t, 4> rgba) const;

private:
    Values _values{};
};

using ColorMatrixFilterPtr = std::shared_ptr<ColorMatrixFilter>;

}  // namespace platform

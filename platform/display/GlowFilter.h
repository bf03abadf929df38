#pragma once

#include "platform/display/BlurFilter.h"

namespace platform {

// A blurred halo of one colour behind the object, following its alpha.
// Strength multiplies the halo's alpha before it is clamped, so a strong
// glow stays solid further out.
class GlowFilter : public BlurFilter {
public:
    GlowFilter(unsigned color = 0xffff00, float alpha = 1, float blur = 3, float strength = 1,
               int quality = 1);

    unsigned color() const { return _color; }
    void setColor(unsigned rgb) {
        _color = rgb & 0xffffff;
        changed();
    }
    float alpha() const { return _alpha; }
    void setAlpha(float v);
    float strength() const { return _strength; }
    void setStrength(float v);

    // Where the halo sits relative to the object, in points (none for a glow).
    virtual float offsetX() const { return 0; }
    virtual float offsetY() const { return 0; }
    FilterPadding padding() const override;

private:
    unsigned _color;
    float _alpha;
    float _strength;
};

using GlowFilterPtr = std::shared_ptr<GlowFilter>;

}  // namespace platform

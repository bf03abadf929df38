#pragma once

#include "platform/display/GlowFilter.h"

namespace platform {

// A glow moved away from the object: the angle is in degrees, clockwise
// from the right (45 falls to the lower right).
class DropShadowFilter : public GlowFilter {
public:
    DropShadowFilter(float distance = 4, float angle = 45, unsigned color = 0x000000, float alpha = 0.5f,
                     float blur = 1, float strength = 1, int quality = 1);

    float distance() const { return _distance; }
    void setDistance(float v) {
        _distance = v;
        changed();
    }
    float angle() const { return _angle; }
    void setAngle(float degrees) {
        _angle = degrees;
        changed();
    }

    float offsetX() const override;
    float offsetY() const override;

private:
    float _distance;
    float _angle;
};

using DropShadowFilterPtr = std::shared_ptr<DropShadowFilter>;

}  // namespace platform

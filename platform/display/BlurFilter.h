#pragma once

#include "platform/display/FragmentFilter.h"

namespace platform {

// A Gaussian blur, horizontal and vertical apart. A blur of b points has a
// standard deviation of b/2; each further pass of quality blurs the result
// again.
class BlurFilter : public FragmentFilter {
public:
    BlurFilter(float blurX = 1, float blurY = 1, int quality = 1);

    float blurX() const { return _blurX; }
    void setBlurX(float v);
    float blurY() const { return _blurY; }
    void setBlurY(float v);
    int quality() const { return _quality; }
    void setQuality(int v);

    // The reach of the blur in points along each axis.
    float reachX() const;
    float reachY() const;
    FilterPadding padding() const override;

private:
    float _blurX;
    float _blurY;
    int _quality;
};

using BlurFilterPtr = std::shared_ptr<BlurFilter>;

}  // namespace platform

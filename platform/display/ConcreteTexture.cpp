#include "platform/display/ConcreteTexture.h"

#include <algorithm>

namespace platform {

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, float scale, bool premultipliedAlpha,
                                 bool mipMapping, bool repeat)
    : _id(++_lastId),
      _pixelWidth(std::max(pixelWidth, 0)),
      _pixelHeight(std::max(pixelHeight, 0)),
      _scale(scale > 0 ? scale : 1),
      _premultipliedAlpha(premultipliedAlpha),
      _mipMapping(mipMapping),
      _repeat(repeat) {}

}  // namespace platform

/*
 * Gives each texture handle its own rising id and corrects unusable sizes and scales, then puts
 * off decoding its pixels until someone asks for them.
 */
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

const std::shared_ptr<const ConcreteTexture::Pixels>& ConcreteTexture::sourcePixels() const {
    if (!_sourcePixels && _pixelSource) {
        // The source is moved out before it runs, so it is called once only: after a failure later
        // calls return null without trying again.
        PixelSource source = std::move(_pixelSource);
        _pixelSource = nullptr;
        if (std::optional<Pixels> decoded = source())
            _sourcePixels = std::make_shared<const Pixels>(std::move(*decoded));
    }
    return _sourcePixels;
}

}  // namespace platform

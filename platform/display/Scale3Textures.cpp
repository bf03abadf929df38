/*
 * Holds a texture and two part sizes forced to fit its length, leaving the third part to be
 * derived on demand.
 */
#include "platform/display/Scale3Textures.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Scale3Textures::Scale3Textures(TexturePtr texture, float firstRegionSize, float secondRegionSize,
                               Direction direction)
    : _texture(std::move(texture)), _direction(direction) {
    if (!_texture)
        throw std::invalid_argument("Scale3Textures: no texture");
    float full = direction == Direction::Horizontal ? _texture->width() : _texture->height();
    _first = std::clamp(firstRegionSize, 0.0f, full);
    // Limited to what the first part left, so the third cannot go negative: sizes 70 and 50 on a
    // length of 100 become 70 and 30, with 0 left.
    _second = std::clamp(secondRegionSize, 0.0f, full - _first);
}

float Scale3Textures::thirdRegionSize() const {
    float full = _direction == Direction::Horizontal ? _texture->width() : _texture->height();
    return full - _first - _second;
}

}  // namespace platform

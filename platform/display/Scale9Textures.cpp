#include "platform/display/Scale9Textures.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Scale9Textures::Scale9Textures(TexturePtr texture, const Rectangle& grid) : _texture(std::move(texture)) {
    if (!_texture)
        throw std::invalid_argument("Scale9Textures: no texture");
    // A grid that pokes out of the texture is held inside it.
    float w = _texture->width(), h = _texture->height();
    float x = std::clamp(grid.x, 0.0f, w), y = std::clamp(grid.y, 0.0f, h);
    _grid = Rectangle(x, y, std::clamp(grid.width, 0.0f, w - x), std::clamp(grid.height, 0.0f, h - y));
}

}  // namespace platform

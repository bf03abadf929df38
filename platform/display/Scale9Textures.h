#pragma once

#include <memory>

#include "platform/display/Texture.h"

namespace platform {

// A texture with the rectangle of its stretchable centre, in the texture's
// points; what lies around it are the corners and edges.
class Scale9Textures {
public:
    Scale9Textures(TexturePtr texture, const Rectangle& grid);

    const TexturePtr& texture() const { return _texture; }
    const Rectangle& grid() const { return _grid; }
    float left() const { return _grid.x; }
    float top() const { return _grid.y; }
    float right() const { return _texture->width() - _grid.right(); }
    float bottom() const { return _texture->height() - _grid.bottom(); }

private:
    TexturePtr _texture;
    Rectangle _grid;
};

using Scale9TexturesPtr = std::shared_ptr<Scale9Textures>;

}  // namespace platform

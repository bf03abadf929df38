#pragma once

#include <memory>

#include "platform/display/Texture.h"

namespace platform {

// A texture cut into three along one direction: a fixed first part, a
// stretchable middle of the given size, and a fixed last part.
class Scale3Textures {
public:
    enum class Direction { Horizontal, Vertical };

    Scale3Textures(TexturePtr texture, float firstRegionSize, float secondRegionSize,
                   Direction direction = Direction::Horizontal);

    const TexturePtr& texture() const { return _texture; }
    float firstRegionSize() const { return _first; }
    float secondRegionSize() const { return _second; }
    // What is left after the first two along the direction.
    float thirdRegionSize() const;
    Direction direction() const { return _direction; }

private:
    TexturePtr _texture;
    float _first;
    float _second;
    Direction _direction;
};

using Scale3TexturesPtr = std::shared_ptr<Scale3Textures>;

}  // namespace platform

#pragma once

#include <string>

#include "platform/display/Texture.h"

namespace dromly {

// Hands out textures by name: what views need of the asset manager. A name
// that is not loaded gives none.
class TextureSource {
public:
    virtual ~TextureSource() = default;
    virtual platform::TexturePtr getTexture(const std::string& name) = 0;
};

}  // namespace dromly

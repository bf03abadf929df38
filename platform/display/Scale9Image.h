#pragma once

#include "platform/display/Scale9Textures.h"
#include "platform/display/SlicedImage.h"

namespace platform {

// A nine-slice image: corners keep their size, edges stretch along one
// axis, the centre along both.
class Scale9Image : public SlicedImage {
public:
    explicit Scale9Image(Scale9TexturesPtr textures);

    const Scale9TexturesPtr& textures() const { return _textures; }
    // Swapping keeps the size.
    void setTextures(Scale9TexturesPtr textures);

protected:
    const TexturePtr& gridTexture() const override { return _textures->texture(); }
    Axis columns() const override;
    Axis rows() const override;

private:
    Scale9TexturesPtr _textures;
};

using Scale9ImagePtr = std::shared_ptr<Scale9Image>;

}  // namespace platform

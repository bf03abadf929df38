#pragma once

#include "platform/display/Scale3Textures.h"
#include "platform/display/SlicedImage.h"

namespace platform {

// A three-slice image: along its direction the two ends keep their size
// (scaled with the cross size, so they keep their shape) and the middle
// stretches; across it the whole image stretches.
class Scale3Image : public SlicedImage {
public:
    explicit Scale3Image(Scale3TexturesPtr textures);

    const Scale3TexturesPtr& textures() const { return _textures; }
    void setTextures(Scale3TexturesPtr textures);

protected:
    const TexturePtr& gridTexture() const override { return _textures->texture(); }
    Axis columns() const override;
    Axis rows() const override;

private:
    Axis along(float size, float full, float cross, float fullCross) const;

    Scale3TexturesPtr _textures;
};

using Scale3ImagePtr = std::shared_ptr<Scale3Image>;

}  // namespace platform

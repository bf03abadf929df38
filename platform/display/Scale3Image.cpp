/*
 * Supplies the grid that SlicedImage draws: three cells along the textures' direction and one
 * stretched cell across it. Both axes are worked out from the current size when asked for, so
 * nothing needs refreshing after a resize.
 */
#include "platform/display/Scale3Image.h"

#include <stdexcept>

namespace platform {

Scale3Image::Scale3Image(Scale3TexturesPtr textures) : _textures(std::move(textures)) {
    if (!_textures)
        throw std::invalid_argument("Scale3Image: no textures");
    initSize();
}

void Scale3Image::setTextures(Scale3TexturesPtr textures) {
    // Null is ignored, which keeps _textures set as the other methods require; the size stays as
    // it was.
    if (textures)
        _textures = std::move(textures);
}

SlicedImage::Axis Scale3Image::along(float size, float full, float cross, float fullCross) const {
    // A 90 by 30 texture with ends of 30, shown at 200 by 60, has k = 2: ends of 60 and a middle
    // of 80. The full length is scaled too, so the cut stays at 60 / 180 = 30 / 90 of the texture.
    float k = fullCross > 0 ? cross / fullCross : 1;
    Axis axis =
        threeCells(size, full * k, _textures->firstRegionSize() * k, _textures->thirdRegionSize() * k);
    return axis;
}

SlicedImage::Axis Scale3Image::columns() const {
    const Texture& t = *_textures->texture();
    if (_textures->direction() == Scale3Textures::Direction::Horizontal) {
        return along(imageWidth(), t.width(), imageHeight(), t.height());
    }
    return oneCell(imageWidth());
}

SlicedImage::Axis Scale3Image::rows() const {
    const Texture& t = *_textures->texture();
    if (_textures->direction() == Scale3Textures::Direction::Vertical) {
        return along(imageHeight(), t.height(), imageWidth(), t.width());
    }
    return oneCell(imageHeight());
}

}  // namespace platform

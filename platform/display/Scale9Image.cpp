/*
 * Supplies SlicedImage with three cells on both axes, the fixed ends being the margins around the
 * grid.
 */
#include "platform/display/Scale9Image.h"

#include <stdexcept>

namespace platform {

Scale9Image::Scale9Image(Scale9TexturesPtr textures) : _textures(std::move(textures)) {
    if (!_textures)
        throw std::invalid_argument("Scale9Image: no textures");
    initSize();
}

void Scale9Image::setTextures(Scale9TexturesPtr textures) {
    // Null leaves the old textures in place, since the axes read them unchecked.
    if (textures)
        _textures = std::move(textures);
}

SlicedImage::Axis Scale9Image::columns() const {
    // right() is a margin, not a coordinate: a grid from 20 to 70 in a width of 100 gives ends of
    // 20 and 30.
    return threeCells(imageWidth(), _textures->texture()->width(), _textures->left(), _textures->right());
}

SlicedImage::Axis Scale9Image::rows() const {
    return threeCells(imageHeight(), _textures->texture()->height(), _textures->top(), _textures->bottom());
}

}  // namespace platform

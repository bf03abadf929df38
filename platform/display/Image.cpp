/*
 * Shows a texture on a quad; construction and a swap of texture both go through updatePositions,
 * which lets Quad place the corners and then refits them for a trimmed texture.
 */
#include "platform/display/Image.h"

#include <stdexcept>

namespace platform {

namespace {

const Texture& required(const TexturePtr& texture) {
    if (!texture)
        throw std::invalid_argument("Image: no texture");
    return *texture;
}

}  // namespace

Image::Image(TexturePtr texture)
    // Both sizes are checked: a constructor's arguments are worked out in no set order.
    : Quad(required(texture).width(), required(texture).height()), _texture(std::move(texture)) {
    // While Quad is being constructed, a virtual call cannot reach this class's updatePositions,
    // so trimmed corners are placed here.
    updatePositions();
}

void Image::setTexture(TexturePtr texture) {
    // Null is refused here and in the constructor, because readjustSize reads _texture unchecked.
    if (!texture || texture == _texture)
        return;
    _texture = std::move(texture);
    updatePositions();
}

void Image::readjustSize() {
    setSize(_texture->width(), _texture->height());
}

void Image::updatePositions() {
    Quad::updatePositions();
    if (!_texture || !_texture->frame())
        return;
    // Place the trimmed region where it sat in the untrimmed frame.
    const Rectangle& frame = *_texture->frame();
    const Rectangle& region = _texture->region();
    float sx = frame.width > 0 ? quadWidth() / frame.width : 1;
    float sy = frame.height > 0 ? quadHeight() / frame.height : 1;
    // With frame x -10 and width 100, region width 60 and quad width 200, sx is 2, so left is 20
    // and right 140.
    float left = -frame.x * sx, top = -frame.y * sy;
    float right = left + region.width * sx, bottom = top + region.height * sy;
    QuadCorners& c = corners();
    c.position[0] = {left, top};
    c.position[1] = {right, top};
    c.position[2] = {left, bottom};
    c.position[3] = {right, bottom};
}

void Image::render(Painter& painter) {
    painter.drawQuad(corners(), _texture.get(), _smoothing);
}

}  // namespace platform

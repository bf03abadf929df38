/*
 * Fills a box with copies of one texture, laid out from the top left corner row by row. The box
 * takes its first size from the texture; later texture or scale changes leave it alone. The
 * constructor refuses a null texture and setTexture ignores one, so render uses _texture
 * unchecked.
 */
#include "platform/display/TiledImage.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Painter.h"

namespace platform {

TiledImage::TiledImage(TexturePtr texture, float tileScale) : _texture(std::move(texture)), _tileScale(1) {
    if (!_texture)
        throw std::invalid_argument("TiledImage: no texture");
    // A scale of zero or less is ignored here, which leaves the initial 1 in place.
    setTileScale(tileScale);
    _width = _texture->width();
    _height = _texture->height();
}

void TiledImage::setTexture(TexturePtr texture) {
    if (texture)
        _texture = std::move(texture);
}

void TiledImage::setTileScale(float scale) {
    if (scale > 0)
        _tileScale = scale;
}

void TiledImage::setSize(float width, float height) {
    _width = std::max(width, 0.0f);
    _height = std::max(height, 0.0f);
}

Rectangle TiledImage::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0, 0, _width, _height}, targetSpace);
}

void TiledImage::render(Painter& painter) {
    float tw = _texture->region().width * _tileScale;
    float th = _texture->region().height * _tileScale;
    // A step of zero would keep the loops below from ever advancing.
    if (tw <= 0 || th <= 0)
        return;
    QuadCorners q;
    for (unsigned& c : q.color)
        c = _color;
    for (float y = 0; y < _height; y += th) {
        float h = std::min(th, _height - y);
        for (float x = 0; x < _width; x += tw) {
            float w = std::min(tw, _width - x);
            // The last tile is cut, not squeezed: with tw 32 and _width 80 the third tile starts
            // at 64, w is 16 and u is 0.5.
            float u = w / tw, v = h / th;
            q.position[0] = {x, y};
            q.position[1] = {x + w, y};
            q.position[2] = {x, y + h};
            q.position[3] = {x + w, y + h};
            q.texCoords[0] = {0, 0};
            q.texCoords[1] = {u, 0};
            q.texCoords[2] = {0, v};
            q.texCoords[3] = {u, v};
            painter.drawQuad(q, _texture.get(), _smoothing);
        }
    }
}

}  // namespace platform

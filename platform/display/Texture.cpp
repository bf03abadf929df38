/*
 * Makes textures as regions that share one root, so cutting a part out copies no pixels and the
 * root lives as long as a texture using it.
 */
#include "platform/display/Texture.h"

#include <cmath>

namespace platform {

TexturePtr Texture::empty(float width, float height, float scale, bool premultipliedAlpha, bool mipMapping,
                          bool repeat) {
    // Rounds up so a fractional size still fits: 10.3 points at scale 2 need 21 pixels.
    int pw = static_cast<int>(std::ceil(width * scale));
    int ph = static_cast<int>(std::ceil(height * scale));
    return fromConcrete(
        std::make_shared<ConcreteTexture>(pw, ph, scale, premultipliedAlpha, mipMapping, repeat));
}

TexturePtr Texture::fromConcrete(std::shared_ptr<ConcreteTexture> root) {
    Rectangle whole(0, 0, root->width(), root->height());
    return std::make_shared<Texture>(std::move(root), whole, std::nullopt);
}

TexturePtr Texture::fromTexture(const TexturePtr& parent, const Rectangle& region,
                                std::optional<Rectangle> frame) {
    // Offsets are added up front, so a part of a part refers straight to the root: 20 inside a
    // parent at 100 becomes 120.
    Rectangle inRoot(parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height);
    return std::make_shared<Texture>(parent->_root, inRoot, frame);
}

Texture::Texture(std::shared_ptr<ConcreteTexture> root, const Rectangle& region,
                 std::optional<Rectangle> frame)
    : _root(std::move(root)), _region(region), _frame(frame) {}

Point Texture::rootTexCoords(const Point& local) const {
    float rw = _root->width(), rh = _root->height();
    if (rw <= 0 || rh <= 0)
        return local;
    // For a region at 64, 32 wide, in a root 128 wide, 0.5 becomes (64 + 16) / 128 = 0.625.
    return {(_region.x + local.x * _region.width) / rw, (_region.y + local.y * _region.height) / rh};
}

}  // namespace platform

#pragma once

#include <memory>
#include <optional>

#include "platform/display/ConcreteTexture.h"
#include "platform/display/Rectangle.h"

namespace platform {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// A region of a concrete texture, in points. An atlas entry that was
// trimmed keeps its untrimmed size as its frame: the frame's x and y are
// the (negative) offsets of the region inside it.
class Texture {
public:
    // A whole texture of that size in points; no pixels are needed.
    static TexturePtr empty(float width, float height, float scale = 1, bool premultipliedAlpha = true,
                            bool mipMapping = false, bool repeat = false);
    static TexturePtr fromConcrete(std::shared_ptr<ConcreteTexture> root);
    // A part of another texture; the region is in that texture's points.
    static TexturePtr fromTexture(const TexturePtr& parent, const Rectangle& region,
                                  std::optional<Rectangle> frame = std::nullopt);

    Texture(std::shared_ptr<ConcreteTexture> root, const Rectangle& region, std::optional<Rectangle> frame);

    const std::shared_ptr<ConcreteTexture>& root() const { return _root; }
    // The region within the root, in points.
    const Rectangle& region() const { return _region; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    // The size the texture shows at: the frame's when it has one.
    float width() const { return _frame ? _frame->width : _region.width; }
    float height() const { return _frame ? _frame->height : _region.height; }
    float scale() const { return _root->scale(); }
    bool premultipliedAlpha() const { return _root->premultipliedAlpha(); }
    bool repeat() const { return _root->repeat(); }

    // Coordinates 0..1 across this texture mapped to coordinates across the root.
    Point rootTexCoords(const Point& local) const;

private:
    std::shared_ptr<ConcreteTexture> _root;
    Rectangle _region;
    std::optional<Rectangle> _frame;
};

}  // namespace platform

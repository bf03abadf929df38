#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The plain container views are made of; it can clip its drawing and its
// touches to a rectangle of its own space.
class Sprite : public DisplayObjectContainer {
public:
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect) { _clipRect = rect; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
    void render(Painter& painter) override;

private:
    std::optional<Rectangle> _clipRect;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform

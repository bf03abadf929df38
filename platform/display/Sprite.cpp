/*
 * Applies an optional clip rectangle, held in the sprite's own space, to the container's bounds,
 * hit testing and drawing; without one, the container's own results stand.
 */
#include "platform/display/Sprite.h"

#include "platform/display/Painter.h"

namespace platform {

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    Rectangle bounds = DisplayObjectContainer::getBounds(targetSpace);
    if (!_clipRect)
        return bounds;
    return bounds.intersection(transformedBounds(*_clipRect, targetSpace));
}

DisplayObject* Sprite::hitTest(const Point& local, bool forTouch) {
    if (_clipRect && !_clipRect->containsPoint(local))
        return nullptr;
    return DisplayObjectContainer::hitTest(local, forTouch);
}

void Sprite::render(Painter& painter) {
    if (!_clipRect) {
        DisplayObjectContainer::render(painter);
        return;
    }
    // A failed push skips popClip too, so pops stay matched to the pushes that succeeded.
    if (!painter.pushClip(*_clipRect))
        return;  // nothing of it can show
    DisplayObjectContainer::render(painter);
    painter.popClip();
}

}  // namespace platform

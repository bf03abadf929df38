/*
 * Runs a frame in a fixed order: touches, then enter-frame listeners, then the juggler. It also
 * maps window pixels to logical units through the viewport, and limits hit tests to the logical
 * area.
 */
#include "platform/display/Stage.h"

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/SpareList.h"

namespace platform {

Stage::Stage(float width, float height)
    : _stageWidth(width), _stageHeight(height), _viewPort(0, 0, width, height), _touchProcessor(*this) {}

void Stage::setStageSize(float width, float height) {
    _stageWidth = width;
    _stageHeight = height;
}

float Stage::contentScaleFactor() const {
    return _stageWidth > 0 ? _viewPort.width / _stageWidth : 1;
}

Point Stage::windowToStage(const Point& window) const {
    // With a stage 400 wide shown in a viewport at x 100, 800 wide, sx is 0.5, so window x 300
    // maps to (300 - 100) * 0.5 = 100. An empty size on either side falls back to a factor of 1.
    float sx = _stageWidth > 0 && _viewPort.width > 0 ? _stageWidth / _viewPort.width : 1;
    float sy = _stageHeight > 0 && _viewPort.height > 0 ? _stageHeight / _viewPort.height : 1;
    return {(window.x - _viewPort.x) * sx, (window.y - _viewPort.y) * sy};
}

void Stage::advanceTime(double seconds) {
    _touchProcessor.advanceTime(seconds);
    SpareList<DisplayObjectPtr> all;
    // The loop walks a collected list, so a listener may add or remove children without changing
    // what is being iterated.
    collect(*all);
    EnterFrameEvent event(seconds);
    for (const auto& object : *all) {
        // A listener earlier in the frame may have taken it off the stage.
        if (object->hasEventListener(Event::ENTER_FRAME) && object->stage() == this)
            object->dispatchEvent(event);
    }
    _juggler.advanceTime(seconds);
}

DisplayObject* Stage::hitTest(const Point& local, bool forTouch) {
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    if (!Rectangle(0, 0, _stageWidth, _stageHeight).containsPoint(local))
        return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local, forTouch);
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0, 0, _stageWidth, _stageHeight}, targetSpace);
}

}  // namespace platform

/*
 * Holds the window's state and the overlay list, and announces changes of size and display state.
 * Values are stored before the event goes out, so a listener reads the new ones. The display state
 * changes in two ways: setFullScreen also asks the window, fullScreenChanged only follows it.
 */
#include "platform/display/NativeStage.h"

#include <algorithm>

#include "platform/display/Event.h"

namespace platform {

NativeStage::NativeStage(int width, int height)
    : _width(width), _height(height), _fullScreenWidth(width), _fullScreenHeight(height) {}

void NativeStage::setStageSize(int width, int height) {
    if (width == _width && height == _height)
        return;
    _width = width;
    _height = height;
    dispatchEventWith(Event::RESIZE);
}

void NativeStage::setFullScreenSize(int width, int height) {
    _fullScreenWidth = width;
    _fullScreenHeight = height;
}

void NativeStage::setFullScreen(bool on) {
    if (on == _fullScreen)
        return;
    // Set before the request: if the window answers at once through fullScreenChanged(on), the
    // state already matches and that call sends no second event.
    _fullScreen = on;
    if (_fullScreenRequest)
        _fullScreenRequest(on);
    dispatchEventWith(FULL_SCREEN);
}

void NativeStage::fullScreenChanged(bool on) {
    if (on == _fullScreen)
        return;
    _fullScreen = on;
    dispatchEventWith(FULL_SCREEN);
}

void NativeStage::mouseDown(float x, float y) {
    dispatchEventWith(MOUSE_DOWN, false, Value{{"x", x}, {"y", y}});
}

void NativeStage::addChild(const NativeOverlayPtr& overlay) {
    // Null is kept out because the painter reads each child's content unchecked.
    if (!overlay)
        return;
    removeChild(overlay);
    _children.push_back(overlay);
}

void NativeStage::removeChild(const NativeOverlayPtr& overlay) {
    _children.erase(std::remove(_children.begin(), _children.end(), overlay), _children.end());
}

bool NativeStage::contains(const NativeOverlayPtr& overlay) const {
    return getChildIndex(overlay) >= 0;
}

int NativeStage::getChildIndex(const NativeOverlayPtr& overlay) const {
    auto it = std::find(_children.begin(), _children.end(), overlay);
    return it == _children.end() ? -1 : static_cast<int>(it - _children.begin());
}

}  // namespace platform

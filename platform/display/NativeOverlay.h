#pragma once

#include <memory>
#include <string>

namespace platform {

class DisplayObject;

// A picture on the runtime's own display list, drawn above everything the
// stage draws: a splash, a side bar. It keeps its natural size and is placed
// and scaled like any display object.
class NativeOverlay {
public:
    NativeOverlay(std::string name, float naturalWidth, float naturalHeight)
        : _name(std::move(name)), _naturalWidth(naturalWidth), _naturalHeight(naturalHeight) {}

    const std::string& name() const { return _name; }
    float naturalWidth() const { return _naturalWidth; }
    float naturalHeight() const { return _naturalHeight; }

    float x() const { return _x; }
    float y() const { return _y; }
    void setX(float x) { _x = x; }
    void setY(float y) { _y = y; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float s) { _scaleX = s; }
    void setScaleY(float s) { _scaleY = s; }
    float width() const { return _naturalWidth * _scaleX; }
    float height() const { return _naturalHeight * _scaleY; }
    void setWidth(float w) { _scaleX = _naturalWidth > 0 ? w / _naturalWidth : 0; }
    void setHeight(float h) { _scaleY = _naturalHeight > 0 ? h / _naturalHeight : 0; }
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool on) { _smoothing = on; }

    // What the overlay shows, laid out in the runtime's pixels from the
    // overlay's own top left; none shows nothing.
    const std::shared_ptr<DisplayObject>& content() const { return _content; }
    void setContent(std::shared_ptr<DisplayObject> content) { _content = std::move(content); }

private:
    std::string _name;
    float _naturalWidth;
    float _naturalHeight;
    float _x = 0;
    float _y = 0;
    float _scaleX = 1;
    float _scaleY = 1;
    bool _smoothing = false;
    std::shared_ptr<DisplayObject> _content;
};

using NativeOverlayPtr = std::shared_ptr<NativeOverlay>;

}  // namespace platform

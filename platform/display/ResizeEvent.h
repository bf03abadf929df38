#pragma once

#include "platform/display/Event.h"

namespace platform {

// Sent on the stage when the window (the pixel viewport) changes size.
class ResizeEvent : public Event {
public:
    ResizeEvent(int width, int height) : Event(RESIZE), _width(width), _height(height) {}
    int width() const { return _width; }
    int height() const { return _height; }

private:
    int _width;
    int _height;
};

}  // namespace platform

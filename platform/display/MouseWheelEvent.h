#pragma once

#include "platform/display/Event.h"
#include "platform/display/Point.h"

namespace platform {

// A turn of the mouse wheel, sent on the stage (the application window) with
// the pointer's stage position; a positive delta turns away from the user.
class MouseWheelEvent : public Event {
public:
    static inline const std::string MOUSE_WHEEL = "mouseWheel";

    MouseWheelEvent(Point stagePosition, float delta)
        : Event(MOUSE_WHEEL), _stagePosition(stagePosition), _delta(delta) {}
    float stageX() const { return _stagePosition.x; }
    float stageY() const { return _stagePosition.y; }
    float delta() const { return _delta; }

private:
    Point _stagePosition;
    float _delta;
};

}  // namespace platform

#pragma once

#include "platform/display/Event.h"

namespace platform {

// Sent to every object on the stage that listens for it, once per frame.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), _passedTime(passedTime) {}
    double passedTime() const { return _passedTime; }

private:
    double _passedTime;
};

}  // namespace platform

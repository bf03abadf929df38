#pragma once

#include <optional>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Touch.h"

namespace platform {

// Sent (bubbling) to the targets of the touches that changed; it carries
// every touch currently known. An object that a hovering pointer has just
// left gets one of these in which no touch is over it.
class TouchEvent : public Event {
public:
    static inline const std::string TOUCH = "touch";

    TouchEvent(std::vector<Touch> touches, bool shiftKey = false, bool ctrlKey = false)
        : Event(TOUCH, true), _touches(std::move(touches)), _shiftKey(shiftKey), _ctrlKey(ctrlKey) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The touches over the object or below it, optionally of one phase.
    std::vector<Touch> getTouches(const DisplayObject& target,
                                  std::optional<TouchPhase> phase = std::nullopt) const;
    // The first such touch (or the one with that id).
    std::optional<Touch> getTouch(const DisplayObject& target, std::optional<TouchPhase> phase = std::nullopt,
                                  int id = -1) const;
    bool interactsWith(const DisplayObject& target) const;
    bool shiftKey() const { return _shiftKey; }
    bool ctrlKey() const { return _ctrlKey; }

private:
    std::vector<Touch> _touches;
    bool _shiftKey;
    bool _ctrlKey;
};

}  // namespace platform

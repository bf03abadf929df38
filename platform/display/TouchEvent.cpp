/*
 * Answers which of the carried touches lie on an object or its descendants, by filtering the list
 * through Touch::isTouching. Results are copies, so they outlive the event.
 */
#include "platform/display/TouchEvent.h"

namespace platform {

std::vector<Touch> TouchEvent::getTouches(const DisplayObject& target,
                                          std::optional<TouchPhase> phase) const {
    std::vector<Touch> result;
    for (const Touch& t : _touches) {
        if ((!phase || t.phase() == *phase) && t.isTouching(target))
            result.push_back(t);
    }
    return result;
}

std::optional<Touch> TouchEvent::getTouch(const DisplayObject& target, std::optional<TouchPhase> phase,
                                          int id) const {
    for (const Touch& t : _touches) {
        // A negative id, the default, accepts any touch; without a phase every phase matches, and
        // list order decides which touch wins.
        if ((!phase || t.phase() == *phase) && (id < 0 || t.id() == id) && t.isTouching(target))
            return t;
    }
    return std::nullopt;
}

bool TouchEvent::interactsWith(const DisplayObject& target) const {
    for (const Touch& t : _touches) {
        if (t.isTouching(target))
            return true;
    }
    return false;
}

}  // namespace platform

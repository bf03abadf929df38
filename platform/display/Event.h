#pragma once

#include <memory>
#include <string>

#include "platform/value/Value.h"

namespace platform {

class EventDispatcher;

// A notice sent through an EventDispatcher. Subclasses carry more detail
// (touches, passed time); listeners reach them with dynamic_cast.
class Event {
public:
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string TRIGGERED = "triggered";
    static inline const std::string CHANGE = "change";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string RESIZE = "resize";
    static inline const std::string SCROLL = "scroll";
    static inline const std::string CONTEXT3D_CREATE = "context3DCreate";

    explicit Event(std::string type, bool bubbles = false, Value data = nullptr)
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const Value& data() const { return _data; }
    void setData(Value data) { _data = std::move(data); }

    // The object the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // Stops delivery to further objects on the bubbling path; the listeners of
    // the current object still run.
    void stopPropagation() { _stopsPropagation = true; }
    // Stops delivery at once, including the rest of the current object's listeners.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

private:
    friend class EventDispatcher;
    friend class TouchProcessor;
    std::string _type;
    bool _bubbles;
    Value _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

}  // namespace platform

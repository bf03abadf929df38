#pragma once

#include <memory>

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

namespace platform {

class DisplayObject;

// One finger or the mouse pointer, in stage coordinates. A touch that began
// on an object keeps that object as its target until it ends.
class Touch {
public:
    explicit Touch(int id) : _id(id) {}

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    float globalX() const { return _globalX; }
    float globalY() const { return _globalY; }
    float previousGlobalX() const { return _previousGlobalX; }
    float previousGlobalY() const { return _previousGlobalY; }
    int tapCount() const { return _tapCount; }
    double timestamp() const { return _timestamp; }
    // None when the object is gone or the touch is over nothing.
    std::shared_ptr<DisplayObject> target() const { return _target.lock(); }

    // Positions and movement seen from any display space.
    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
    Point getMovement(const DisplayObject& space) const;
    // Whether the target is the object or lies below it.
    bool isTouching(const DisplayObject& object) const;

    void setPosition(float x, float y);
    void setPhase(TouchPhase phase) { _phase = phase; }
    void setTarget(const std::shared_ptr<DisplayObject>& target) { _target = target; }
    void setTapCount(int count) { _tapCount = count; }
    void setTimestamp(double t) { _timestamp = t; }

private:
    int _id;
    TouchPhase _phase = TouchPhase::Hover;
    float _globalX = 0, _globalY = 0, _previousGlobalX = 0, _previousGlobalY = 0;
    int _tapCount = 0;
    double _timestamp = 0;
    std::weak_ptr<DisplayObject> _target;
};

}  // namespace platform

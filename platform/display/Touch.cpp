/*
 * Converts a touch's stage positions into an object's space and tests its target against the
 * display tree.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

Point Touch::getLocation(const DisplayObject& space) const {
    return space.globalToLocal({_globalX, _globalY});
}

Point Touch::getPreviousLocation(const DisplayObject& space) const {
    return space.globalToLocal({_previousGlobalX, _previousGlobalY});
}

Point Touch::getMovement(const DisplayObject& space) const {
    // Both points are converted before subtracting, so the space's own offset cancels out.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject& object) const {
    // The lock keeps the target alive during the walk up its parents.
    auto target = _target.lock();
    if (!target)
        return false;
    for (const DisplayObject* o = target.get(); o; o = o->parent()) {
        if (o == &object)
            return true;
    }
    return false;
}

// Each call shifts the current position into the previous one, even when the position is
// unchanged.
void Touch::setPosition(float x, float y) {
    _previousGlobalX = _globalX;
    _previousGlobalY = _globalY;
    _globalX = x;
    _globalY = y;
}

}  // namespace platform

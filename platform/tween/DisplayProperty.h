/*
 * Builds `TweenProperty` values for a display object, each tying together a name, the getter, the
 * setter and the value asked for. The functions keep no state and do not move the object
 * themselves; they only pass these parts to `TweenProperty::of`.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/tween/TweenProperty.h"

namespace platform {

// The tween properties of a display object, by the names tweens take each
// other's properties over by.
class DisplayProperty {
public:
    // The name decides which properties count as the same in a takeover, so each must differ from
    // the others here and match any other place that tweens the same property.
    static TweenProperty x(DisplayObject& object, double value) {
        return TweenProperty::of(object, "x", &DisplayObject::x, &DisplayObject::setX, value);
    }
    static TweenProperty y(DisplayObject& object, double value) {
        return TweenProperty::of(object, "y", &DisplayObject::y, &DisplayObject::setY, value);
    }
    static TweenProperty scaleX(DisplayObject& object, double value) {
        return TweenProperty::of(object, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, value);
    }
    static TweenProperty scaleY(DisplayObject& object, double value) {
        return TweenProperty::of(object, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, value);
    }
    static TweenProperty alpha(DisplayObject& object, double value) {
        return TweenProperty::of(object, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, value);
    }
    static TweenProperty rotation(DisplayObject& object, double value) {
        return TweenProperty::of(object, "rotation", &DisplayObject::rotation, &DisplayObject::setRotation,
                                 value);
    }
};

}  // namespace platform

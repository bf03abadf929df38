/*
 * Forwards position and size to the display object if there is one, and otherwise to the
 * rectangle, which is either the caller's or the box's own copy. Setters on an empty box do
 * nothing, while getters on it read the default copy.
 */
#include "core/utils/AlignBox.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace dromly {

// Has a value exactly when isBox() is true, which the aligners rely on when they dereference it.
// An object's bounds may start away from its x and y.
std::optional<platform::Rectangle> AlignBox::bounds() const {
    if (_object)
        return _object->getBounds(_object->parent());
    if (_isRectangle)
        return rectangle();
    return std::nullopt;
}

float AlignBox::x() const {
    return _object ? _object->x() : rectangle().x;
}

float AlignBox::y() const {
    return _object ? _object->y() : rectangle().y;
}

float AlignBox::width() const {
    return _object ? _object->width() : rectangle().width;
}

float AlignBox::height() const {
    return _object ? _object->height() : rectangle().height;
}

void AlignBox::setX(float x) {
    if (_object) {
        _object->setX(x);
    } else if (_isRectangle) {
        rectangle().x = x;
    }
}

void AlignBox::setY(float y) {
    if (_object) {
        _object->setY(y);
    } else if (_isRectangle) {
        rectangle().y = y;
    }
}

void AlignBox::setWidth(float width) {
    if (_object) {
        _object->setWidth(width);
    } else if (_isRectangle) {
        rectangle().width = width;
    }
}

void AlignBox::setHeight(float height) {
    if (_object) {
        _object->setHeight(height);
    } else if (_isRectangle) {
        rectangle().height = height;
    }
}

}  // namespace dromly

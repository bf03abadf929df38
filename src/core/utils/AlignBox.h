#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/display/Rectangle.h"

namespace platform {
class DisplayObject;
}

namespace dromly {

// What the aligners take as a source or a target: a display object (its
// bounds in its parent's space) or a rectangle (itself). A rectangle given as
// a value is read only; moving it changes a copy.
class AlignBox {
public:
    AlignBox() = default;
    AlignBox(std::nullptr_t) {}
    AlignBox(platform::DisplayObject* object) : _object(object) {}
    AlignBox(platform::DisplayObject& object) : _object(&object) {}
    template <class T>
    requires std::derived_from<T, platform::DisplayObject> AlignBox(const std::shared_ptr<T>& object)
        : _object(object.get()) {}
    AlignBox(platform::Rectangle* rectangle) : _rectangle(rectangle), _isRectangle(rectangle != nullptr) {}
    AlignBox(platform::Rectangle& rectangle) : _rectangle(&rectangle), _isRectangle(true) {}
    AlignBox(const platform::Rectangle& rectangle) : _copy(rectangle), _isRectangle(true) {}

    bool isBox() const { return _object || _isRectangle; }
    platform::DisplayObject* object() const { return _object; }
    std::optional<platform::Rectangle> bounds() const;

    // The position and size themselves (for a display object its x, y,
    // width and height).
    float x() const;
    float y() const;
    float width() const;
    float height() const;
    void setX(float x);
    void setY(float y);
    // A display object is resized by its scale (sliced images by their own size).
    void setWidth(float width);
    void setHeight(float height);

private:
    const platform::Rectangle& rectangle() const { return _rectangle ? *_rectangle : _copy; }
    platform::Rectangle& rectangle() { return _rectangle ? *_rectangle : _copy; }

    platform::DisplayObject* _object = nullptr;
    platform::Rectangle* _rectangle = nullptr;
    platform::Rectangle _copy;
    bool _isRectangle = false;
};

}  // namespace dromly

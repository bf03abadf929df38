#pragma once

#include <memory>
#include <string>

#include "platform/display/BlendMode.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/signal/Lifetime.h"

namespace platform {

struct FilteredDraw;

class DisplayObjectContainer;
class Painter;
class Stage;

// A node of the display tree. Display objects are shared-owned (make them
// with std::make_shared): a container holds its children, everything else
// holds them weakly or shares them.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    float x() const { return _x; }
    void setX(float v);
    float y() const { return _y; }
    void setY(float v);
    float pivotX() const { return _pivotX; }
    void setPivotX(float v);
    float pivotY() const { return _pivotY; }
    void setPivotY(float v);
    float scaleX() const { return _scaleX; }
    void setScaleX(float v);
    float scaleY() const { return _scaleY; }
    void setScaleY(float v);
    void setScale(float v) { setScaleX(v), setScaleY(v); }
    float skewX() const { return _skewX; }
    void setSkewX(float v);
    float skewY() const { return _skewY; }
    void setSkewY(float v);
    // Radians, kept within -pi..pi.
    float rotation() const { return _rotation; }
    void setRotation(float v);
    float alpha() const { return _alpha; }
    void setAlpha(float v);
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode v) { _blendMode = v; }
    // A filter draws the object through a texture (none: drawn directly).
    const FragmentFilterPtr& filter() const { return _filter; }
    void setFilter(FragmentFilterPtr filter) { _filter = std::move(filter); }
    // The filters drawing applies, in order: the object's filter here.
    FragmentFilterList drawFilters() const;
    // The same, added to a list the caller keeps.
    virtual void appendDrawFilters(FragmentFilterList& filters) const;
    // The object's last drawing through its filters, kept by the draw pass:
    // drawn alike again it stays the same drawing, so a renderer can show
    // what it made of it without running the filters again.
    const std::shared_ptr<const FilteredDraw>& lastFilteredDraw() const { return _lastFilteredDraw; }
    void setLastFilteredDraw(std::shared_ptr<const FilteredDraw> drawing) {
        _lastFilteredDraw = std::move(drawing);
    }
    const std::string& name() const { return _name; }
    void setName(std::string v) { _name = std::move(v); }

    // Size of the bounds in the parent's space; setting one rescales.
    float width() const;
    virtual void setWidth(float v);
    float height() const;
    virtual void setHeight(float v);
    // Puts the pivot at the centre of the object's own bounds.
    void alignPivot();

    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor, and the stage when that is one.
    DisplayObject* base() const;
    Stage* stage() const;
    void removeFromParent(bool dispose = false);

    // From local space to the parent's space.
    const Matrix& transformationMatrix() const;
    // Sets position, scale, skew and rotation from a matrix.
    void setTransformationMatrix(const Matrix& m);
    // From local space to the target's space (none = the root's space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in the target's space (none = the root's space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The object under a point of local space, for touches: invisible or
    // untouchable objects are never hit.
    virtual DisplayObject* hitTest(const Point& local, bool forTouch = false);

    virtual void render(Painter& painter) = 0;

    // Ends the lifetime (tweens and delayed calls on it lapse), detaches the
    // object and drops its listeners. Safe to call again.
    virtual void dispose();
    bool disposed() const { return _disposed; }
    LifetimeRef lifetime() const { return _lifetime.ref(); }

    std::shared_ptr<DisplayObject> sharedFromThis();

protected:
    EventDispatcher* bubbleParent() const override;
    // Whether drawing can be skipped entirely.
    bool hasVisibleArea() const { return _visible && _alpha > 0 && _scaleX != 0 && _scaleY != 0; }
    // The box of a local rectangle seen from the target space.
    Rectangle transformedBounds(const Rectangle& local, const DisplayObject* targetSpace) const;

private:
    friend class DisplayObjectContainer;
    void markMoved() { _matrixDirty = true; }

    DisplayObjectContainer* _parent = nullptr;
    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0;
    float _scaleX = 1, _scaleY = 1, _skewX = 0, _skewY = 0, _rotation = 0;
    float _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    bool _useHandCursor = false;
    BlendMode _blendMode = BlendMode::Auto;
    FragmentFilterPtr _filter;
    std::shared_ptr<const FilteredDraw> _lastFilteredDraw;
    std::string _name;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = true;
    Lifetime _lifetime;
    bool _disposed = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform

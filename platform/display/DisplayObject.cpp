/*
 * Keeps an object's placement as separate parts (position, pivot, scale, skew and rotation) and
 * turns them into a matrix only when one is needed. The setters of those parts mark the matrix
 * stale, and transformationMatrix() rebuilds it on the next ask. Conversions between spaces
 * multiply these matrices along the parent chain. setTransformationMatrix() goes the other way and
 * splits a matrix into parts.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

// Steps by full turns, so 3pi/2 becomes -pi/2, the same direction.
float normalAngle(float a) {
    constexpr float pi = std::numbers::pi_v<float>;
    while (a < -pi)
        a += 2 * pi;
    while (a > pi)
        a -= 2 * pi;
    return a;
}

// The matrix from an object's space to the space of its topmost ancestor.
Matrix toRoot(const DisplayObject* o) {
    Matrix m;
    for (; o; o = o->parent())
        m.concat(o->transformationMatrix());
    return m;
}

}  // namespace

void DisplayObject::setX(float v) {
    _x = v;
    markMoved();
}
void DisplayObject::setY(float v) {
    _y = v;
    markMoved();
}
void DisplayObject::setPivotX(float v) {
    _pivotX = v;
    markMoved();
}
void DisplayObject::setPivotY(float v) {
    _pivotY = v;
    markMoved();
}
void DisplayObject::setScaleX(float v) {
    _scaleX = v;
    markMoved();
}
void DisplayObject::setScaleY(float v) {
    _scaleY = v;
    markMoved();
}
void DisplayObject::setSkewX(float v) {
    _skewX = normalAngle(v);
    markMoved();
}
void DisplayObject::setSkewY(float v) {
    _skewY = normalAngle(v);
    markMoved();
}
void DisplayObject::setRotation(float v) {
    _rotation = normalAngle(v);
    markMoved();
}
void DisplayObject::setAlpha(float v) {
    _alpha = std::clamp(v, 0.0f, 1.0f);
}

float DisplayObject::width() const {
    return getBounds(_parent).width;
}

void DisplayObject::setWidth(float v) {
    // Measure unscaled first, so an object of zero width keeps its scale.
    setScaleX(1);
    float actual = width();
    // The bounds at scale 1 are the divisor: an unrotated object 50 wide there gets scale 2 for a
    // width of 100.
    if (actual != 0)
        setScaleX(v / actual);
}

float DisplayObject::height() const {
    return getBounds(_parent).height;
}

void DisplayObject::setHeight(float v) {
    setScaleY(1);
    float actual = height();
    if (actual != 0)
        setScaleY(v / actual);
}

// Position is left alone, so the centre lands where the old pivot was. An unscaled, unrotated 100
// by 40 object with bounds and pivot at 0,0 shifts 50 left and 20 up.
void DisplayObject::alignPivot() {
    Rectangle b = getBounds(this);
    setPivotX(b.x + b.width / 2);
    setPivotY(b.y + b.height / 2);
}

DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return const_cast<DisplayObject*>(o);
}

Stage* DisplayObject::stage() const {
    // Null when the topmost ancestor is not a stage, as for an object not yet added to one.
    return dynamic_cast<Stage*>(base());
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (!_matrixDirty)
        return _matrix;
    _matrixDirty = false;
    Matrix m;
    // Without skew both axes turn by the same angle, so one cosine and one sine serve for all four
    // entries.
    if (_skewX == 0 && _skewY == 0) {
        float cs = std::cos(_rotation), sn = std::sin(_rotation);
        m = Matrix(_scaleX * cs, _scaleX * sn, -_scaleY * sn, _scaleY * cs, 0, 0);
    } else {
        m = Matrix(_scaleX * std::cos(_skewY + _rotation), _scaleX * std::sin(_skewY + _rotation),
                   -_scaleY * std::sin(_skewX + _rotation), _scaleY * std::cos(_skewX + _rotation), 0, 0);
    }
    // The pivot is the point of local space that lands on (x, y).
    m.tx = _x - _pivotX * m.a - _pivotY * m.c;
    // With x = 100, pivotX = 10, scaleX = 2 and no rotation, tx is 80, and the local point 10
    // lands on 2 * 10 + 80 = 100.
    m.ty = _y - _pivotX * m.b - _pivotY * m.d;
    _matrix = m;
    return _matrix;
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    constexpr float quarter = std::numbers::pi_v<float> / 4;
    // The matrix's translation already contains any pivot, so a pivot kept here would be
    // subtracted a second time.
    _pivotX = _pivotY = 0;
    _x = m.tx;
    _y = m.ty;
    _skewX = std::atan(-m.c / m.d);
    _skewY = std::atan(m.b / m.a);
    // When c and d are both 0 the quotient is NaN. The angle then becomes 0 and the scale below
    // comes out as 0.
    if (!std::isfinite(_skewX))
        _skewX = 0;
    if (!std::isfinite(_skewY))
        _skewY = 0;
    // Divide by whichever of cos and sin is further from zero.
    _scaleY = (_skewX > -quarter && _skewX < quarter) ? m.d / std::cos(_skewX) : -m.c / std::sin(_skewX);
    _scaleX = (_skewY > -quarter && _skewY < quarter) ? m.a / std::cos(_skewY) : m.b / std::sin(_skewY);
    // Equal skews are a plain rotation. A quarter turn (a = 0, b = 1, c = -1, d = 0) gives pi/2
    // for both, scales of 1 taken from the sines, and ends as rotation pi/2.
    if (std::fabs(_skewX - _skewY) < 0.0001f) {
        _rotation = _skewX;
        _skewX = _skewY = 0;
    } else {
        _rotation = 0;
    }
    markMoved();
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this)
        return Matrix();
    if (targetSpace == _parent && _parent)
        return transformationMatrix();
    // Goes up to the root, then back down through the inverse of the target's path. Both paths
    // must end at the same root, whose own matrix then cancels out.
    Matrix m = toRoot(this);
    if (targetSpace) {
        Matrix back = toRoot(targetSpace);
        back.invert();
        m.concat(back);
    }
    return m;
}

Rectangle DisplayObject::transformedBounds(const Rectangle& local, const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    // All four corners are needed, since under rotation or skew any of them can be the outermost:
    // a 10 by 10 square turned by 45 degrees needs a box about 14.1 wide.
    Point corners[4] = {m.transformPoint(local.topLeft()), m.transformPoint({local.right(), local.y}),
                        m.transformPoint({local.x, local.bottom()}), m.transformPoint(local.bottomRight())};
    return Rectangle::around(corners, 4);
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    Matrix m = getTransformationMatrix(nullptr);
    m.invert();
    return m.transformPoint(global);
}

// The point is tested against the box of the object's own bounds, not its drawn shape. Visibility
// and touchability count only for touches.
DisplayObject* DisplayObject::hitTest(const Point& local, bool forTouch) {
    if (forTouch && (!_visible || !_touchable))
        return nullptr;
    return getBounds(this).containsPoint(local) ? this : nullptr;
}

FragmentFilterList DisplayObject::drawFilters() const {
    FragmentFilterList filters;
    appendDrawFilters(filters);
    return filters;
}

void DisplayObject::appendDrawFilters(FragmentFilterList& filters) const {
    if (_filter)
        filters.push_back(_filter);
}

void DisplayObject::dispose() {
    if (_disposed)
        return;
    // Set first, so a nested call returns early. Listeners go last and can still hear events sent
    // while the object leaves its parent.
    _disposed = true;
    _lifetime.end();
    removeFromParent();
    removeEventListeners();
}

// A shared_ptr must already own the object, so this cannot be used in a constructor.
std::shared_ptr<DisplayObject> DisplayObject::sharedFromThis() {
    return std::static_pointer_cast<DisplayObject>(shared_from_this());
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

}  // namespace platform

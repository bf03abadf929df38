/*
 * Moves and scales one content object inside a viewport in answer to touches, the wheel and direct
 * calls. Drags, throws, pinches, wheel turns and scrolls share one path: work out the wanted
 * top-left bounds, let adjustPosition() limit them, then turn them back into a position that
 * allows for pivot and scale. Zooming also passes through adjustZoom(), which must run before the
 * position is limited because it changes the content's size. A touch runs through press(), drag()
 * and release(), which share the start point and the last movement. Listeners learn of the result
 * through CHANGE and COMPLETE, and of a reached top or bottom edge through a ScreenEvent.
 */
#include "core/ui/TouchSheet.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/Event.h"
#include "platform/display/MouseWheelEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

float roundHalfUp(float value) {
    return static_cast<float>(MathUtil::roundHalfUp(value));
}

// Distance below which a release sets the content in place instead of settling.
constexpr float SETTLE_DISTANCE = 10;
// A throw carries the content ten times its last movement.
constexpr float THROW_FACTOR = 10;

}  // namespace

TouchSheet::TouchSheet(platform::DisplayObjectPtr contents, const platform::Rectangle& viewport,
                       int32_t scrollerTolerance, double zoomTolerance, bool clip)
    : _contents(std::move(contents)),
      _viewport(viewport),
      _scrollerTolerance(scrollerTolerance),
      _zoomTolerance(zoomTolerance),
      _clip(clip) {
    // Rounding must come before any other listener sees the new position.
    addEventListener(platform::Event::CHANGE, this, &TouchSheet::onOwnChange);
    addEventListener(platform::TouchEvent::TOUCH, this, &TouchSheet::onTouch);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &TouchSheet::onAddedToStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &TouchSheet::onRemovedFromStage);
    // The window's wheel reaches the display tree on the stage.
    _stageListeners.add(platform::MouseWheelEvent::MOUSE_WHEEL,
                        platform::EventListener(this, &TouchSheet::onWheel));
    if (_contents)
        addChild(_contents);
    applyClip();
}

void TouchSheet::setContents(platform::DisplayObjectPtr contents) {
    // The old content may have been given to another parent meanwhile, so it is removed only while
    // it is still a child of this sheet.
    if (_contents && _contents->parent() == this)
        removeChild(_contents.get());
    _contents = std::move(contents);
    if (_contents)
        addChild(_contents);
}

void TouchSheet::setViewport(const platform::Rectangle& viewport) {
    _viewport = viewport;
    applyClip();
    // The old zoom and position were fitted to the former viewport, so the content is fitted again
    // from the start.
    zoomOutAndReset();
}

void TouchSheet::applyClip() {
    if (_clip)
        setClipRect(_viewport);
}

void TouchSheet::setEnabled(bool enabled) {
    // CHANGE goes out before the flag is stored, so a listener that asks enabled() still gets the
    // former value.
    dispatchEventWith(platform::Event::CHANGE);
    _enabled = enabled;
}

// The position marks the pivot, not the corner, so the scaled pivot is taken off. With x 100,
// pivot 20 and scale 2 the left edge is at 60. Without contents the bounds are a default
// rectangle.
platform::Rectangle TouchSheet::contentBounds() const {
    if (!_contents)
        return {};
    return {_contents->x() - _contents->pivotX() * _contents->scaleX(),
            _contents->y() - _contents->pivotY() * _contents->scaleY(), _contents->width(),
            _contents->height()};
}

// The inverse of the corner sum in contentBounds(): a left edge of 60 with pivot 20 and scale 2
// gives x 100 again. The contents must not be null.
platform::Point TouchSheet::positionFor(const platform::Point& topLeft) const {
    return {topLeft.x + _contents->pivotX() * _contents->scaleX(),
            topLeft.y + _contents->pivotY() * _contents->scaleY()};
}

void TouchSheet::placeContent(const platform::Point& topLeft) {
    platform::Point position = positionFor(topLeft);
    _contents->setX(position.x);
    _contents->setY(position.y);
}

// Limits the bounds in place and leaves the content itself alone. The tolerance t is the gap
// allowed between a content edge and the viewport edge: with a viewport from 0 to 100 and t 10, a
// left edge at 25 is pulled back to 10. For content too small to meet both limits, the right edge
// wins over the left, and the bottom over the top unless report is set.
int32_t TouchSheet::adjustPosition(platform::Rectangle& bounds, float t, bool report) const {
    // The bounding point may not come a whole unit or more below the top edge.
    float k = std::trunc(bounds.y + _boundingPoint.y);
    if (k > 0)
        bounds.y -= k;
    if (bounds.left() > _viewport.left() + t)
        bounds.x = _viewport.left() + t;
    if (bounds.right() < _viewport.right() - t)
        bounds.x = _viewport.right() - t - bounds.width;
    // The comparison includes equality, so content that merely rests on the limit counts as having
    // reached the edge. With report set the top is answered first and the bottom is not looked at.
    if (roundHalfUp(bounds.top()) >= _viewport.top() + t) {
        bounds.y = _viewport.top() + t;
        if (report)
            return 1;
    }
    if (roundHalfUp(bounds.bottom()) <= _viewport.bottom() - t) {
        bounds.y = _viewport.bottom() - t - bounds.height;
        if (report)
            return -1;
    }
    return 0;
}

// Limits the scale by the content's shorter side and copies it to the other axis, which keeps the
// proportions. The lower limit is applied last, so it wins where the two conflict.
void TouchSheet::adjustZoom() {
    if (!_contents)
        return;
    auto z = static_cast<float>(_zoomTolerance);
    auto t2 = static_cast<float>(2 * _scrollerTolerance);
    float most = 1 + z;
    if (_contents->height() > _contents->width()) {
        if (_contents->scaleX() > most)
            _contents->setScaleX(most);
        float width = _contents->width();
        // The least width depends on the present width. With a viewport 200 wide, scroller
        // tolerance 5, zoom tolerance 0.1 and a width of 150, it is 200 - 10 - 15 = 175, so the
        // content is widened to 175.
        float least = _viewport.width - t2 - width * z;
        if (width < least)
            _contents->setWidth(least);
        _contents->setScaleY(_contents->scaleX());
    } else {
        if (_contents->scaleY() > most)
            _contents->setScaleY(most);
        float height = _contents->height();
        float least = _viewport.height - t2 - height * z;
        if (height < least)
            _contents->setHeight(least);
        _contents->setScaleX(_contents->scaleY());
    }
}

void TouchSheet::onOwnChange(platform::Event&) {
    if (ROUND_COORDINATES && _contents) {
        _contents->setX(roundHalfUp(_contents->x()));
        _contents->setY(roundHalfUp(_contents->y()));
    }
}

void TouchSheet::onTouch(platform::TouchEvent& event) {
    if (!_enabled || !_contents)
        return;
    std::vector<platform::Touch> touches;
    // Hovering pointers are left out, so they don't count as fingers when one touch is told from
    // two. Three or more touches do nothing.
    for (const platform::Touch& touch : event.getTouches(*this)) {
        if (touch.phase() != platform::TouchPhase::Hover)
            touches.push_back(touch);
    }
    if (touches.size() == 2) {
        if (!_lockZoom)
            pinch(touches[0], touches[1]);
        return;
    }
    if (touches.size() != 1)
        return;
    const platform::Touch& touch = touches.front();
    switch (touch.phase()) {
        case platform::TouchPhase::Began:
            press(touch);
            break;
        case platform::TouchPhase::Moved:
            // SCROLL is sent for each move, even one still too short for drag() to shift the
            // content.
            dispatchEventWith(platform::Event::SCROLL);
            drag(touch);
            break;
        case platform::TouchPhase::Ended:
            release();
            break;
        default:
            break;
    }
}

void TouchSheet::press(const platform::Touch& touch) {
    _dragging = false;
    // Measured in the sheet's space, which stays still while the content moves under the finger.
    _initialTouchPos = touch.getLocation(*this);
    _initialPos = contentBounds().topLeft();
}

void TouchSheet::drag(const platform::Touch& touch) {
    // onWheel() clears the start point, so after a wheel zoom further moves are ignored until the
    // next press.
    if (!_initialTouchPos || !_contents)
        return;
    platform::Point at = touch.getLocation(*this);
    platform::Point moved = at - *_initialTouchPos;
    if (!_dragging && moved.length() > MIN_DRAG_DISTANCE)
        _dragging = true;
    if (!_dragging)
        return;
    _lastThrow = touch.getMovement(*this);
    platform::Rectangle bounds = contentBounds();
    // The position is worked out from the press each time, not added up step by step, so movement
    // cut off at an edge does not build up an error.
    bounds.x = _initialPos.x + moved.x;
    bounds.y = _initialPos.y + moved.y;
    // A drag may pull the content twice the tolerance away from an edge; release() then uses a
    // tolerance of one unit more than the plain value.
    adjustPosition(bounds, static_cast<float>(2 * _scrollerTolerance), false);
    placeContent(bounds.topLeft());
    dispatchEventWith(platform::Event::CHANGE);
}

// Also runs after a tap without a drag, when there is no last movement and only the edge rules
// apply. A last movement of 6, 0 is longer than the default minimum of 5 and aims the content 60
// further on.
void TouchSheet::release() {
    platform::Rectangle bounds = contentBounds();
    if (_lastThrow) {
        if (_lastThrow->length() > MIN_THROW_DISTANCE) {
            bounds.x += THROW_FACTOR * _lastThrow->x;
            bounds.y += THROW_FACTOR * _lastThrow->y;
        }
        _lastThrow.reset();
    }
    int32_t code = adjustPosition(bounds, static_cast<float>(_scrollerTolerance + 1), true);
    if (code != 0 && _contents->height() > 0) {
        // The owner deals with the edge; the content stays where the drag left it.
        reportEdge(code);
        return;
    }
    platform::Point target = positionFor(bounds.topLeft());
    platform::Point now{_contents->x(), _contents->y()};
    // For a far target the tween's end sends CHANGE and COMPLETE; for a near one, or without a
    // tweener, both are sent below at once.
    if (platform::Point::distance(target, now) > SETTLE_DISTANCE && AlignUtil::TWEENER) {
        tweenContentTo(target, THROW_INERTIA_DELAY, true);
        return;
    }
    _contents->setX(target.x);
    _contents->setY(target.y);
    dispatchEventWith(platform::Event::CHANGE);
    dispatchEventWith(platform::Event::COMPLETE);
}

// Both the contents and AlignUtil::TWEENER must exist; the callers check them. Pass thenComplete
// as false when the caller sends COMPLETE itself, as scroll() does.
void TouchSheet::tweenContentTo(const platform::Point& position, double duration, bool thenComplete) {
    platform::DisplayObject& content = *_contents;
    platform::TweenVars vars;
    vars.ease = platform::Easing::quadOut;
    vars.owner = lifetime();
    // onOwnChange() rounds only on CHANGE, which comes at the end of the tween, so the steps
    // between are rounded here.
    if (ROUND_COORDINATES) {
        vars.onUpdate = [&content] {
            content.setX(roundHalfUp(content.x()));
            content.setY(roundHalfUp(content.y()));
        };
    }
    vars.onComplete = [this, thenComplete] {
        dispatchEventWith(platform::Event::CHANGE);
        if (thenComplete)
            dispatchEventWith(platform::Event::COMPLETE);
    };
    using DO = platform::DisplayObject;
    AlignUtil::TWEENER->to(content, duration,
                           {platform::TweenProperty::of(content, "x", &DO::x, &DO::setX, position.x),
                            platform::TweenProperty::of(content, "y", &DO::y, &DO::setY, position.y)},
                           std::move(vars));
}

bool TouchSheet::contentTweening() const {
    return _contents && AlignUtil::TWEENER &&
           AlignUtil::TWEENER->isTweening(static_cast<const platform::DisplayObject*>(_contents.get()));
}

void TouchSheet::pinch(const platform::Touch& a, const platform::Touch& b) {
    // The previous points are read in the content's own space while its old transform still holds.
    // Making their middle the pivot and placing it at the fingers' present middle keeps the same
    // spot of the content under the fingers.
    platform::Point previousA = a.getPreviousLocation(*_contents),
                    previousB = b.getPreviousLocation(*_contents);
    platform::Point currentA = a.getLocation(*this), currentB = b.getLocation(*this);
    platform::Point pivot = (previousA + previousB) * 0.5f;
    platform::Point position = (currentA + currentB) * 0.5f;
    // Measure the ratio in sheet units before the pivot moves.
    float before = platform::Point::distance(a.getPreviousLocation(*this), b.getPreviousLocation(*this));
    float after = platform::Point::distance(currentA, currentB);
    _contents->setPivotX(pivot.x);
    _contents->setPivotY(pivot.y);
    _contents->setX(position.x);
    _contents->setY(position.y);
    auto t = static_cast<float>(_scrollerTolerance);
    platform::Rectangle bounds = contentBounds();
    adjustPosition(bounds, t, false);
    placeContent(bounds.topLeft());
    // Two fingers pressed on one spot give no ratio: no zoom, only the pan.
    float ratio = before > 0 ? after / before : 1;
    // Only a tenth of the change in finger distance is applied: a ratio of 1.5 scales by 1.05.
    _contents->setScaleX(_contents->scaleX() * (0.1f * ratio + 0.9f));
    _contents->setScaleY(_contents->scaleX());
    adjustZoom();
    // The new scale has changed the size, so the bounds are read and limited a second time.
    bounds = contentBounds();
    adjustPosition(bounds, t, false);
    placeContent(bounds.topLeft());
    dispatchEventWith(platform::Event::CHANGE);
}

void TouchSheet::onWheel(platform::MouseWheelEvent& event) {
    if (!_enabled || !_contents)
        return;
    platform::Stage* stage = this->stage();
    if (!stage)
        return;
    platform::Point at{event.stageX(), event.stageY()};
    // The hit test covers the whole stage, so a wheel turn over something in front of the sheet is
    // not taken as a zoom.
    platform::DisplayObject* top = stage->hitTest(at, true);
    if (!top || (top != this && !contains(top)))
        return;
    if (contentTweening() || _lockZoom)
        return;
    _initialTouchPos.reset();
    platform::Point local = globalToLocal(at);
    if (!hitTest(local, true))
        return;
    // The content point under the pointer becomes the pivot and is placed at the pointer, so it
    // stays there while the scale changes. A delta of 10 scales by 1.1, one of -10 by 0.9.
    platform::Point pivot = AlignUtil::localToLocal(this, _contents.get(), local);
    _contents->setPivotX(pivot.x);
    _contents->setPivotY(pivot.y);
    _contents->setX(local.x);
    _contents->setY(local.y);
    float factor = 1 + event.delta() / 100;
    _contents->setScaleX(_contents->scaleX() * factor);
    _contents->setScaleY(_contents->scaleY() * factor);
    adjustZoom();
    platform::Rectangle bounds = contentBounds();
    adjustPosition(bounds, static_cast<float>(_scrollerTolerance), false);
    placeContent(bounds.topLeft());
    dispatchEventWith(platform::Event::CHANGE);
}

void TouchSheet::scroll(const platform::Point& delta, bool tweened, bool directCall) {
    if (!_enabled || !_scrollEnabled || !_contents)
        return;
    platform::Rectangle bounds = contentBounds();
    bounds.x += delta.x;
    bounds.y += delta.y;
    int32_t code = adjustPosition(bounds, static_cast<float>(_scrollerTolerance), true);
    if (directCall && code != 0 && _contents->height() > 0) {
        // The sheet is disabled before the edge is reported, so a listener may enable it again
        // while handling the event. Unlike in release(), the content still moves to the limited
        // position.
        setEnabled(false);
        reportEdge(code);
    }
    platform::Point target = positionFor(bounds.topLeft());
    if (tweened && AlignUtil::TWEENER) {
        tweenContentTo(target, SCROLL_TWEEN_DURATION, false);
    } else {
        _contents->setX(target.x);
        _contents->setY(target.y);
    }
    // COMPLETE does not wait for a tweened scroll; the tween's end sends only another CHANGE.
    dispatchEventWith(platform::Event::COMPLETE);
    dispatchEventWith(platform::Event::CHANGE);
}

void TouchSheet::reportEdge(int32_t code) {
    ScreenEvent event(ScreenEvent::CONTENT_BOUNDS_ADJUSTED, platform::Value{{"vBoundsCode", code}});
    dispatchEvent(event);
}

void TouchSheet::autoZoom(const platform::Point& position, bool tweened) {
    zoomOutAndReset();
    if (_lockZoom && _contents) {
        // Brings the given content point to the middle of the viewport, as far as the edge rules
        // allow. For x 300, scale 0.5 and a viewport 200 wide the shift is -150 + 100 = -50, which
        // shows the point at 100. directCall is false, so an edge is neither reported nor disables
        // the sheet.
        scroll({-position.x * _contents->scaleX() + _viewport.width / 2,
                -position.y * _contents->scaleY() + _viewport.height / 2},
               tweened, false);
    }
    dispatchEventWith(platform::Event::CHANGE);
}

void TouchSheet::zoomOutAndReset() {
    if (!_contents)
        return;
    // With the pivot cleared, position 0, 0 below means the content's top-left corner.
    _contents->setPivotX(0);
    _contents->setPivotY(0);
    // The shorter side fills the viewport and the longer one follows in proportion: content of 400
    // by 800 in a viewport of 200 by 300 becomes 200 by 400 and can scroll vertically.
    if (_contents->height() > _contents->width()) {
        _contents->setWidth(_viewport.width);
        _contents->setScaleY(_contents->scaleX());
    } else {
        _contents->setHeight(_viewport.height);
        _contents->setScaleX(_contents->scaleY());
    }
    _contents->setX(0);
    _contents->setY(0);
    dispatchEventWith(platform::Event::CHANGE);
}

void TouchSheet::moveToTop() {
    if (_contents)
        _contents->setY(0);
}

void TouchSheet::moveToBottom() {
    // Written without a CHANGE, as in moveToTop(), so listeners are not told and no rounding takes
    // place.
    if (_contents)
        _contents->setY(_viewport.bottom() - _contents->height());
}

// Answers 0 at the left or top end and 1 at the right or bottom end. Content 500 high with its top
// at -150, in a viewport from 0 to 200, gives 150 / 300 = 0.5. An axis where both sizes are equal
// has nothing to scroll and gives NaN, which must be tested with std::isnan because it equals
// nothing.
platform::Point TouchSheet::scrollPos() const {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    platform::Rectangle bounds = contentBounds();
    float spanX = bounds.width - _viewport.width, spanY = bounds.height - _viewport.height;
    return {spanX == 0 ? NaN : (_viewport.left() - bounds.left()) / spanX,
            spanY == 0 ? NaN : (_viewport.top() - bounds.top()) / spanY};
}

void TouchSheet::onAddedToStage(platform::Event&) {
    _stageListeners.attachTo(stage());
}

void TouchSheet::onRemovedFromStage(platform::Event&) {
    // Wheel events arrive through the stage, so the listener is held only while the sheet is on
    // one.
    _stageListeners.detach();
}

void TouchSheet::dispose() {
    // A second call returns here, so the teardown runs once.
    if (disposed())
        return;
    _stageListeners.detach();
    removeEventListener(platform::TouchEvent::TOUCH, this, &TouchSheet::onTouch);
    removeEventListener(platform::Event::CHANGE, this, &TouchSheet::onOwnChange);
    platform::Sprite::dispose();
    _contents.reset();
}

}  // namespace dromly

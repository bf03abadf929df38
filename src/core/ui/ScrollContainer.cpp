/*
 * Scrolls a content sprite behind a clip rectangle by giving it a negative y. Drags, wheel steps,
 * layout changes and the position setter all go through scrollTo, which clamps the position, moves
 * the content and then places the thumb to match. Touches arrive on the container itself, while
 * the wheel is heard on the stage and only for as long as the container stands there. The thumb's
 * alpha is driven apart from its placement: movement by hand shows it, and a delayed tween fades
 * it.
 */
#include "core/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "core/utils/AlignUtil.h"
#include "platform/display/Event.h"
#include "platform/display/MouseWheelEvent.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tweener.h"

namespace dromly {

ScrollContainer::ScrollContainer(float viewWidth, float viewHeight)
    : _viewWidth(viewWidth), _viewHeight(viewHeight) {
    addChild(_content);
    setClipRect(platform::Rectangle(0, 0, _viewWidth, _viewHeight));
    addEventListener(platform::TouchEvent::TOUCH, this, &ScrollContainer::onTouch);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &ScrollContainer::onStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &ScrollContainer::onStage);
    // The window's wheel reaches the display tree on the stage.
    _stageListeners.add(platform::MouseWheelEvent::MOUSE_WHEEL,
                        platform::EventListener(this, &ScrollContainer::onWheel));
}

void ScrollContainer::addContent(const platform::DisplayObjectPtr& child) {
    _content->addChild(child);
    // The new child may lengthen the content, so the thumb's size and place are worked out again.
    updateLayout();
}

void ScrollContainer::setViewSize(float width, float height) {
    _viewWidth = width;
    _viewHeight = height;
    setClipRect(platform::Rectangle(0, 0, _viewWidth, _viewHeight));
    // A taller window lowers the largest position: with 500 units of content, growing from 200 to
    // 300 cuts it from 300 to 200, and a position of 250 becomes 200.
    updateLayout();
}

void ScrollContainer::setThumbTextures(platform::Scale3TexturesPtr textures) {
    if (_thumb) {
        removeChild(_thumb.get(), true);
        _thumb.reset();
    }
    if (!textures)
        return;
    _thumb = std::make_shared<platform::Scale3Image>(std::move(textures));
    _thumb->setTouchable(false);
    // Starts invisible; only a drag or the wheel raises the alpha.
    _thumb->setAlpha(0);
    addChild(_thumb);
    placeThumb();
}

bool ScrollContainer::thumbShown() const {
    return _thumb && _thumb->visible() && _thumb->alpha() > 0;
}

double ScrollContainer::maxVerticalScrollPosition() const {
    // The content counts from the window's top, so room left above its first
    // child is part of it.
    platform::Rectangle bounds = _content->getBounds(_content.get());
    // Content without children counts as 0 high, whatever its bounds report. A bottom at 500 in a
    // window of 200 gives a largest position of 300.
    double bottom = _content->numChildren() == 0 ? 0 : bounds.bottom();
    return std::max(0.0, bottom - _viewHeight);
}

void ScrollContainer::setVerticalScrollPosition(double position) {
    scrollTo(position);
}

void ScrollContainer::scrollTo(double position) {
    _position = std::clamp(position, 0.0, maxVerticalScrollPosition());
    _content->setY(static_cast<float>(-_position));
    placeThumb();
}

void ScrollContainer::updateLayout() {
    scrollTo(_position);
}

// The thumb is as much of the window's height as the window shows of the
// content, never shorter than its two ends, and travels the window's height.
void ScrollContainer::placeThumb() {
    if (!_thumb)
        return;
    const double most = maxVerticalScrollPosition();
    _thumb->setVisible(most > 0);
    // Leaving here also keeps the division by `most` below from dividing by zero.
    if (most <= 0)
        return;
    const platform::Scale3Textures& cut = *_thumb->textures();
    const double ends = cut.firstRegionSize() + cut.thirdRegionSize();
    const double contentHeight = most + _viewHeight;
    // A window of 200 over content of 800 gives a thumb of 200 * 200 / 800 = 50. At position 300
    // of 600 its y is (200 - 50) * 300 / 600 = 75. std::clamp requires the two ends together to be
    // no taller than the window.
    const double height = std::clamp(_viewHeight * _viewHeight / contentHeight, ends, double(_viewHeight));
    const float width = cut.texture()->width();
    _thumb->setSize(width, static_cast<float>(height));
    _thumb->setX(_viewWidth - width - THUMB_MARGIN);
    _thumb->setY(static_cast<float>((_viewHeight - height) * _position / most));
}

void ScrollContainer::showThumb() {
    if (!_thumb)
        return;
    // A fade still waiting or running would lower the alpha again after it is set to 1.
    if (AlignUtil::TWEENER)
        AlignUtil::TWEENER->killTweensOf(static_cast<const void*>(_thumb.get()));
    _thumb->setAlpha(1);
}

void ScrollContainer::hideThumbLater() {
    if (!_thumb)
        return;
    platform::Tweener* tweener = AlignUtil::TWEENER;
    // With no tweener to run the fade, the thumb disappears at once.
    if (!tweener) {
        _thumb->setAlpha(0);
        return;
    }
    using DO = platform::DisplayObject;
    platform::TweenVars vars;
    vars.delay = HIDE_THUMB_DELAY;
    tweener->to(*_thumb, HIDE_THUMB_DURATION,
                {platform::TweenProperty::of(*_thumb, "alpha", &DO::alpha, &DO::setAlpha, 0)},
                std::move(vars));
}

// One finger drags at a time; the content follows it once it moved further
// than a tap would, so a row under a finger that only taps stays where it is.
void ScrollContainer::onTouch(platform::TouchEvent& event) {
    if (!_touchId) {
        auto began = event.getTouch(*this, platform::TouchPhase::Began);
        if (!began)
            return;
        _touchId = began->id();
        // Measured in the container's space, not the content's, so scrolling does not change the
        // finger's own coordinate.
        _touchStartY = globalToLocal({began->globalX(), began->globalY()}).y;
        _positionAtStart = _position;
        _dragging = false;
        return;
    }
    auto touch = event.getTouch(*this, std::nullopt, *_touchId);
    if (!touch)
        return;
    const float y = globalToLocal({touch->globalX(), touch->globalY()}).y;
    if (touch->phase() == platform::TouchPhase::Moved) {
        // With a threshold of 6, a move of 6 does not start a drag but one of 7 does. Content that
        // fits the window never starts one.
        if (!_dragging && std::fabs(y - _touchStartY) > MIN_DRAG_DISTANCE && canScroll()) {
            _dragging = true;
            showThumb();
        }
        // Worked out from the start of the touch rather than step by step: starting at position
        // 50, a finger going from y 100 to 70 gives 50 - (70 - 100) = 80. A finger that ran past
        // an end must come back that far before the content moves again.
        if (_dragging)
            scrollTo(_positionAtStart - (y - _touchStartY));
    } else if (touch->phase() == platform::TouchPhase::Ended) {
        if (_dragging)
            hideThumbLater();
        _touchId.reset();
        _dragging = false;
    }
}

void ScrollContainer::onWheel(platform::MouseWheelEvent& event) {
    platform::Stage* stage = this->stage();
    if (!stage || !canScroll())
        return;
    // The stage hears every wheel turn, so the hit test picks out those whose topmost object under
    // the pointer is this container or lies inside it.
    platform::DisplayObject* top = stage->hitTest({event.stageX(), event.stageY()}, true);
    if (!top || (top != this && !contains(top)))
        return;
    showThumb();
    // A positive delta lowers the position, towards the top: a delta of 1 moves 40 units at the
    // default step.
    scrollTo(_position - event.delta() * WHEEL_STEP);
    hideThumbLater();
}

void ScrollContainer::onStage(platform::Event& event) {
    _stageListeners.attachTo(event.type() == platform::Event::ADDED_TO_STAGE ? stage() : nullptr);
    if (event.type() == platform::Event::REMOVED_FROM_STAGE) {
        // The end of a touch under way might not arrive here any more, and a kept id would block
        // the next touch from starting.
        _touchId.reset();
        _dragging = false;
    }
}

void ScrollContainer::dispose() {
    if (disposed())
        return;
    _stageListeners.detach();
    // Ends a pending fade before the thumb it works on is disposed.
    if (_thumb && AlignUtil::TWEENER)
        AlignUtil::TWEENER->killTweensOf(static_cast<const void*>(_thumb.get()));
    removeEventListener(platform::TouchEvent::TOUCH, this, &ScrollContainer::onTouch);
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &ScrollContainer::onStage);
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, this, &ScrollContainer::onStage);
    platform::Sprite::dispose();
}

}  // namespace dromly

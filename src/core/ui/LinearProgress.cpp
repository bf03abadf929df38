/*
 * Turns a value into a fraction of its limits and cuts the meter picture to it. Direct changes,
 * tween steps and position queries all pass through showValue, which clamps, stores and draws. A
 * tween runs on a separate record and not on _value, and its update callback copies the newest
 * record into showValue. The meter must be placed at full size before the first cut, because
 * placing reads its size.
 */
#include "core/ui/LinearProgress.h"

#include <algorithm>
#include <cmath>

#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

platform::ImagePtr imageOf(platform::TexturePtr texture) {
    if (!texture) {
        LogUtil::log("LinearProgress", "missing texture");
        return nullptr;
    }
    return std::make_shared<platform::Image>(std::move(texture));
}

}  // namespace

LinearProgress::LinearProgress(platform::TexturePtr barTexture, platform::TexturePtr meterTexture,
                               platform::Point meterPos, bool tweened, std::string axis, bool invertDirection)
    : _bar(imageOf(std::move(barTexture))),
      _meter(imageOf(std::move(meterTexture))),
      _axis(std::move(axis)),
      _inverted(invertDirection),
      _tweened(tweened) {
    // A package short of its pictures still gives a bar: it shows what it has.
    if (_bar)
        addChild(_bar);
    if (_meter)
        placeMeter(meterPos);
    // Comes after placeMeter, which would read a width or height of 0 from a meter already cut to
    // nothing.
    showValue(0);
}

void LinearProgress::placeMeter(platform::Point meterPos) {
    addChild(_meter);
    _meter->setX(meterPos.x);
    _meter->setY(meterPos.y);
    // The fixed edge is the pivot, so scaling the meter leaves that edge in place.
    if (_axis == VERTICAL_SCALE && !_inverted) {
        // The pivot moves to the bottom edge and y moves down by the same height, so the picture
        // stays put. At y 10 with height 50 it spans 10 to 60; cut to 0.4 it spans 40 to 60.
        _meter->setPivotY(_meter->quadHeight());
        _meter->setY(_meter->height() + meterPos.y);
    } else if (_axis == HORIZONTAL_SCALE && _inverted) {
        _meter->setPivotX(_meter->quadWidth());
        _meter->setX(_meter->width() + meterPos.x);
    }
}

void LinearProgress::setValue(double value) {
    if (_tweened)
        startTween(value);
    else
        showValue(value);
}

void LinearProgress::setInitialValue(double value) {
    showValue(value);
}

void LinearProgress::setLimits(double min, double max, double defaultCurrent) {
    // The limits go in first because showValue clamps to them: limits 10 and 20 with the default 0
    // show 10.
    _minValue = min;
    _maxValue = max;
    showValue(defaultCurrent);
}

// The upper bound is never taken below the lower one, as std::clamp is undefined for reversed
// bounds. Limits 10 and 30 with value 25 give the fraction 0.75.
void LinearProgress::showValue(double value) {
    // Not a number would poison the meter's scale and texture coordinates.
    _value = std::isnan(value) ? _minValue : std::clamp(value, _minValue, std::max(_minValue, _maxValue));
    double range = _maxValue - _minValue;
    // Equal limits have no fraction: such a bar shows empty.
    double fraction = range > 0 ? (_value - _minValue) / range : 0;
    cutMeter(fraction);
}

void LinearProgress::cutMeter(double fraction) {
    if (!_meter)
        return;
    float f = static_cast<float>(fraction);
    // Scale and texture coordinates change by the same fraction, and only at the two corners of
    // the moving edge. At 0.25 an upright meter has a quarter of its height and its top corners at
    // 0.75, so it shows the bottom quarter of the picture unsqueezed.
    if (_axis == VERTICAL_SCALE) {
        _meter->setScaleY(f);
        if (_inverted) {
            _meter->setTexCoords(2, {0, f});
            _meter->setTexCoords(3, {1, f});
        } else {
            _meter->setTexCoords(0, {0, 1 - f});
            _meter->setTexCoords(1, {1, 1 - f});
        }
    } else {
        _meter->setScaleX(f);
        if (_inverted) {
            _meter->setTexCoords(0, {1 - f, 0});
            _meter->setTexCoords(2, {1 - f, 1});
        } else {
            _meter->setTexCoords(1, {f, 0});
            _meter->setTexCoords(3, {f, 1});
        }
    }
}

void LinearProgress::startTween(double target) {
    platform::Tweener* tweener = AlignUtil::TWEENER;
    // Clamped here as well, or a tween towards 5 with an upper limit of 1 would spend most of its
    // time beyond a bar that already looks full.
    double goal =
        std::isnan(target) ? _minValue : std::clamp(target, _minValue, std::max(_minValue, _maxValue));
    if (!tweener) {
        LogUtil::log("LinearProgress", "no tweener, value shown at once");
        showValue(goal);
        return;
    }
    // Starts from the value now shown, so a change in mid-tween goes on from there without a jump.
    // The callback below shares ownership, because the tweener gets only a raw pointer.
    auto record = std::make_shared<TweenRecord>(TweenRecord{_value});
    _record = record;
    platform::TweenVars vars;
    vars.ease = platform::Easing::quadOut;
    vars.owner = lifetime();
    // Every running tween shows the newest record, so the display follows the
    // last change while each tween's steps still report.
    vars.onUpdate = [this, record] {
        if (_record)
            showValue(_record->value);
        if (_tweenUpdate)
            _tweenUpdate();
    };
    tweener->to(record.get(), TWEEN_DURATION,
                {platform::TweenProperty::of(*record, &TweenRecord::value, goal)}, std::move(vars));
}

platform::Point LinearProgress::getValuePosition(double value) {
    if (!_meter)
        return {0, 0};
    // Measures by really showing the asked value, then puts the old one back before any further
    // return. The tween callback is not run.
    double previous = _value;
    showValue(value);
    platform::Point end{_meter->x(), _meter->y()};
    // The meter's position is its fixed edge, so the moving end lies one cut length away: x 10 and
    // width 50 give 60, or 160 for an inverted meter fixed at 210.
    if (_axis == VERTICAL_SCALE)
        end.y += _inverted ? _meter->height() : -_meter->height();
    else
        end.x += _inverted ? -_meter->width() : _meter->width();
    showValue(previous);
    if (!parent())
        return {0, 0};
    return AlignUtil::localToLocal(this, parent(), end);
}

// The fixed edge in this bar's own coordinates, whereas getValuePosition answers in the parent's.
platform::Point LinearProgress::originPosition() const {
    return _meter ? platform::Point{_meter->x(), _meter->y()} : platform::Point{0, 0};
}

void LinearProgress::destroy() {
    if (_record && AlignUtil::TWEENER)
        AlignUtil::TWEENER->killTweensOf(_record.get());
    // With no record left, a step of an earlier tween no longer touches the display.
    _record.reset();
    for (platform::ImagePtr* image : {&_bar, &_meter}) {
        if (*image)
            (*image)->removeFromParent(true);
        image->reset();
    }
}

}  // namespace dromly

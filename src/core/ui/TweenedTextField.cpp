/*
 * Shows an integer in a text field and counts it towards a new value with the shared
 * AlignUtil::TWEENER. A count tweens _currentValue through its getter and setter, and each tween
 * update calls updateText, which formats the number, writes it to the field and plays the count
 * sound. Without a tweener the goal is shown at once and completion runs inside the call.
 */
#include "core/ui/TweenedTextField.h"

#include <cmath>

#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/tween/Tweener.h"

namespace dromly {

// A duration of 0 selects the default of the delay type. Any type other than VARIABLE_DELAY counts
// as fixed.
TweenedTextField::TweenedTextField(std::shared_ptr<platform::TextField> target, const std::string& delayType,
                                   double duration, Transform transform, Complete complete)
    : _target(std::move(target)),
      _delayType(delayType),
      _duration(duration != 0                 ? duration
                : delayType == VARIABLE_DELAY ? VARIABLE_TWEEN_DURATION
                                              : FIXED_TWEEN_DURATION),
      _transform(std::move(transform)),
      _complete(std::move(complete)) {}

TweenedTextField::~TweenedTextField() {
    dispose();
}

std::shared_ptr<platform::Tween> TweenedTextField::setQueuedText(double value) {
    int32_t goal = ValueConvert::toInt32(value);
    platform::Tweener* tweener = AlignUtil::TWEENER;
    platform::TweenVars vars;
    vars.owner = _lifetime.ref();
    vars.onComplete = [this] {
        if (_complete)
            _complete();
    };
    if (!tweener) {
        LogUtil::log("TweenedTextField", "no tweener, count shown at once");
        // An unchanged number is not redrawn and makes no sound, but completion below still runs.
        if (goal != _currentValue) {
            _currentValue = goal;
            updateText();
        }
        vars.onComplete();
        return nullptr;
    }
    // Nothing to count: an empty tween of no length still gives the caller a handle and carries
    // onComplete.
    if (goal == _currentValue)
        return tweener->to(this, 0, {}, std::move(vars));
    // With a variable delay, going from 100 to 350 at 0.003 takes 250 * 0.003 = 0.75 seconds.
    // Subtracting as doubles keeps far apart values from overflowing int32_t.
    double seconds =
        _delayType == VARIABLE_DELAY
            ? _duration * std::fabs(static_cast<double>(goal) - static_cast<double>(_currentValue))
            : _duration;
    vars.ease = _easing ? _easing : platform::Ease(platform::Easing::linear);
    vars.onUpdate = [this] { updateText(); };
    return tweener->to(this, seconds,
                       {platform::TweenProperty::of(*this, "currentValue", &TweenedTextField::currentValue,
                                                    &TweenedTextField::setCurrentValue, goal)},
                       std::move(vars));
}

void TweenedTextField::setInitialText(double value) {
    _currentValue = ValueConvert::toInt32(value);
    updateText();
}

// Writes the field directly instead of through updateText, so no sound plays. The next count
// starts from 0.
void TweenedTextField::clear() {
    if (_target)
        _target->setText("");
    _currentValue = 0;
}

void TweenedTextField::setSound(std::string countSound, SoundPlayer soundManager) {
    _countSound = std::move(countSound);
    _soundManager = std::move(soundManager);
}

void TweenedTextField::updateText() {
    if (_target)
        _target->setText(_transform ? _transform(_currentValue) : std::to_string(_currentValue));
    if (!_countSound.empty() && _soundManager)
        _soundManager(_countSound);
}

// Running tweens hold this object by plain pointer, so they are killed before anything they use is
// released.
void TweenedTextField::dispose() {
    if (AlignUtil::TWEENER)
        AlignUtil::TWEENER->killTweensOf(this);
    _lifetime.end();
    _target.reset();
    _transform = {};
    _complete = {};
    _easing = {};
    _soundManager = {};
}

}  // namespace dromly

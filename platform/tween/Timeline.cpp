/*
 * Places steps on a private time axis and moves them by position, so a step takes no time from the
 * root itself. Each way of adding a step ends in insert, which keeps _steps sorted by start time
 * and stretches _end, the timeline's duration. renderCycle then turns the timeline's time into
 * each step's local time, while _childTime remembers the last position so that direction and
 * re-entry can be told.
 */
#include "platform/tween/Timeline.h"

#include <algorithm>

#include "platform/tween/TweenRoot.h"

namespace platform {

Timeline::Timeline(std::weak_ptr<TweenRoot> root, TweenVars vars)
    : Animation(std::move(root), std::move(vars), 0) {}

std::shared_ptr<Tween> Timeline::to(const void* target, double duration,
                                    std::vector<TweenProperty> properties, TweenVars vars) {
    return appendTween(target, duration, std::move(properties), std::move(vars), Tween::Kind::To);
}

std::shared_ptr<Tween> Timeline::from(const void* target, double duration,
                                      std::vector<TweenProperty> properties, TweenVars vars) {
    return appendTween(target, duration, std::move(properties), std::move(vars), Tween::Kind::From);
}

std::shared_ptr<Tween> Timeline::call(std::function<void()> callback) {
    TweenVars vars;
    vars.onComplete = std::move(callback);
    return appendTween(nullptr, 0, {}, std::move(vars), Tween::Kind::To);
}

std::shared_ptr<Tween> Timeline::appendTween(const void* target, double duration,
                                             std::vector<TweenProperty> properties, TweenVars vars,
                                             Tween::Kind kind) {
    vars.paused = false;
    auto tween =
        std::make_shared<Tween>(_root, target, duration, std::move(properties), std::move(vars), kind);
    // Enlisting lets look-ups by target find the step. It is not adopted, because the timeline
    // moves it.
    if (auto root = _root.lock())
        root->enlist(tween);
    append(tween);
    // A "from" step shows its start values at once, as a lone one does.
    if (kind == Tween::Kind::From)
        tween->moveTo(0, Render::Silent);
    return tween;
}

void Timeline::appendDelay(double seconds) {
    _end += std::max(0.0, seconds);
    setDuration(_end);
}

void Timeline::append(const std::shared_ptr<Animation>& step) {
    // With _end at 2 and a step of delay 0.5 and total duration 1, the step starts at 2.5 and _end
    // becomes 3.5.
    if (step)
        insert(step, _end + std::max(0.0, step->delay()));
}

void Timeline::insert(const std::shared_ptr<Animation>& step, double position) {
    // A step already nested is refused, so two playheads never drive it.
    if (!step || step.get() == this || step->_nested)
        return;
    step->_nested = true;
    // shared_from_this needs the timeline to be held by a shared_ptr already, so no step can be
    // added from a constructor.
    step->_parent = std::static_pointer_cast<Timeline>(shared_from_this());
    step->_startTime = std::max(0.0, position);
    // append has already counted the delay into the position; keeping it would make the step wait
    // twice.
    step->_delayLeft = 0;
    step->_paused = false;
    step->_reversed = false;
    // upper_bound puts a step after those with the same start time, so ties keep the order in
    // which they were added.
    const auto at = std::upper_bound(_steps.begin(), _steps.end(), step->_startTime,
                                     [](double time, const auto& other) { return time < other->_startTime; });
    _steps.insert(at, step);
    _end = std::max(_end, step->_startTime + step->totalDuration());
    setDuration(_end);
}

void Timeline::kill() {
    Animation::kill();
    for (auto& step : _steps)
        step->kill();
}

void Timeline::renderCycle(double time, Render mode) {
    const double previous = _childTime;
    _childTime = time;
    // Walk in the direction of travel so that steps on shared properties
    // hand over in order. Steps appended meanwhile wait for the next frame.
    const std::size_t count = _steps.size();
    for (std::size_t i = 0; i < count && !killed(); ++i) {
        // With three steps, going from 4 back to 1 visits indexes 2, 1, 0; an unchanged time
        // counts as forward.
        const std::size_t index = time >= previous ? i : count - 1 - i;
        // The copied pointer keeps the step alive if a callback changes _steps.
        std::shared_ptr<Animation> step = _steps[index];
        renderStep(*step, time, mode);
    }
}

void Timeline::renderStep(Animation& step, double time, Render mode) {
    if (step.killed())
        return;
    const double local = time - step._startTime;
    // A step still ahead is left untouched until reached, so a "to" step does not read its start
    // values early. One that has rendered goes on to the clamp, which puts it back at 0 when the
    // playhead moves before it.
    if (local < -EPSILON && !step._rendered)
        return;
    step.moveTo(std::clamp(local, 0.0, step.totalDuration()), mode);
}

void Timeline::cycleEntered(double entryTime) {
    if (entryTime == _childTime)
        return;
    // Compared before renderCycle overwrites _childTime. A repeat from 3 to 0 gives true, so the
    // steps are moved back silently and then rewound; a jump forward only moves them.
    const bool fromTheTop = entryTime < _childTime;
    renderCycle(entryTime, Render::Silent);
    if (fromTheTop) {
        for (auto& step : _steps)
            step->rewind();
    }
}

void Timeline::rewind() {
    Animation::rewind();
    for (auto& step : _steps)
        step->rewind();
}

}  // namespace platform

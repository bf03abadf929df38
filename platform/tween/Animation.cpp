/*
 * Moves one playhead over all runs of an animation and turns each move into rendering and notices.
 * Frame time enters through `advance`, which uses up the delay, while `seek`, `setTotalTime` and
 * `restart` set a position directly; all of them end in `moveTo`. There `split` and `shown`
 * translate total time into a run and the moment to draw. Callbacks may kill the animation, so
 * `moveTo` looks at `_killed` again after a notice before it goes on.
 */
#include "platform/tween/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/Timeline.h"
#include "platform/tween/TweenRoot.h"

namespace platform {

// `vars` has been moved from by the time the later members are set, so they read `_vars`, which is
// declared before them.
Animation::Animation(std::weak_ptr<TweenRoot> root, TweenVars vars, double duration)
    : _vars(std::move(vars)),
      _root(std::move(root)),
      _duration(std::max(0.0, duration)),
      _delayLeft(std::max(0.0, _vars.delay)),
      _paused(_vars.paused) {
    _vars.repeatDelay = std::max(0.0, _vars.repeatDelay);
}

// Gaps lie only between runs: 2 s with `repeat` 3 and a gap of 0.5 s last 2 * 4 + 0.5 * 3 = 9.5 s.
// Endless repeats of a zero-length cycle count as 0, not infinity.
double Animation::totalDuration() const {
    const double cycle = _duration + _vars.repeatDelay;
    if (_vars.repeat < 0)
        return cycle > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return _duration * (_vars.repeat + 1) + _vars.repeatDelay * _vars.repeat;
}

// A zero-length animation stands at its end from the beginning, so there only the fired completion
// shows that it has run.
bool Animation::finished() const {
    if (_reversed)
        return _time <= 0;
    const double total = totalDuration();
    return _rendered && _time >= total && (total > 0 || _completeFired);
}

bool Animation::isActive() const {
    if (_killed)
        return false;
    if (!_nested)
        return !_paused && _delayLeft <= EPSILON && !finished();
    auto parent = _parent.lock();
    if (!parent || !parent->isActive())
        return false;
    // The end is exclusive, so a zero-length step in a timeline is never active.
    const double at = parent->_childTime - _startTime;
    return at >= -EPSILON && at < totalDuration() - EPSILON;
}

void Animation::attach() {
    if (_nested || _attached || !needsTime())
        return;
    if (auto root = _root.lock())
        root->adopt(shared_from_this());
}

void Animation::play() {
    if (!controllable())
        return;
    _reversed = false;
    _paused = false;
    attach();
}

// With the playhead at 0 a reversed animation already counts as finished, and `attach` then does
// not hand it to the root.
void Animation::reverse() {
    if (!controllable())
        return;
    _reversed = true;
    _paused = false;
    attach();
}

void Animation::resume() {
    if (!controllable())
        return;
    _paused = false;
    attach();
}

void Animation::restart(bool includeDelay) {
    if (!controllable())
        return;
    _reversed = false;
    _paused = false;
    _delayLeft = includeDelay ? std::max(0.0, _vars.delay) : 0.0;
    // `rewind` must follow this move: it clears `_rendered` for zero-length animations, which
    // `moveTo` has just set. Otherwise the next step would find the playhead unchanged and fire
    // nothing.
    moveTo(0, Render::Silent);
    rewind();
    attach();
}

void Animation::seek(double fraction) {
    const double total = totalDuration();
    setTotalTime(fraction * (std::isfinite(total) ? total : _duration));
}

void Animation::setTotalTime(double seconds) {
    if (!controllable())
        return;
    moveTo(seconds, Render::Seek);
    attach();
}

// Only sets the flag; a running `moveTo` or `advance` sees it and stops.
void Animation::kill() {
    _killed = true;
}

void Animation::rewind() {
    _completeFired = false;
    if (totalDuration() <= 0)
        _rendered = false;
}

void Animation::advance(double seconds) {
    if (_killed || _paused)
        return;
    if (!_vars.owner.alive()) {
        kill();
        return;
    }
    if (_reversed) {
        moveTo(_time - seconds, Render::Play);
        return;
    }
    if (_delayLeft > 0) {
        _delayLeft -= seconds;
        if (_delayLeft > EPSILON)
            return;
        // Time beyond the delay goes to the first run: with 0.1 s left, a step of 0.25 s moves the
        // playhead by 0.15 s.
        seconds = std::max(0.0, -_delayLeft);
        _delayLeft = 0;
    }
    moveTo(_time + seconds, Render::Play);
}

// The very end belongs to the last run, not to the start of one more. A time within EPSILON of a
// cycle boundary opens the next run at 0. During a gap the clamp holds the run's end: with 2 s
// runs and 0.5 s gaps, 2.3 s gives run 0 at 2 s.
std::pair<long long, double> Animation::split(double time) const {
    const double cycle = _duration + _vars.repeatDelay;
    const double total = totalDuration();
    if (cycle <= 0)
        return {0, 0.0};
    if (time >= total)
        return {_vars.repeat, _duration};
    const double nearest = std::round(time / cycle);
    long long index;
    double local;
    if (std::abs(time - nearest * cycle) < EPSILON) {
        index = static_cast<long long>(nearest);
        local = 0;
    } else {
        index = static_cast<long long>(std::floor(time / cycle));
        local = time - static_cast<double>(index) * cycle;
    }
    return {index, std::clamp(local, 0.0, _duration)};
}

// With yoyo the odd runs are mirrored: 0.5 s into run 1 of a 2 s animation shows the moment 1.5 s.
double Animation::shown(long long cycle, double local) const {
    return (_vars.yoyo && cycle % 2 != 0) ? _duration - local : local;
}

void Animation::moveTo(double time, Render mode) {
    if (_killed || std::isnan(time))
        return;
    if (!_vars.owner.alive()) {
        kill();
        return;
    }
    const double total = totalDuration();
    time = std::clamp(time, 0.0, total);
    // Snapping to both ends lets the exact comparisons below recognise them.
    if (total - time < EPSILON)
        time = total;
    if (time < EPSILON)
        time = 0;
    const double previous = _time;
    const bool first = !_rendered;
    if (!first && time == previous)
        return;
    _rendered = true;
    if (first)
        init();
    const bool forward = first || time > previous;

    // A zero-length animation can never get past 0, so its first render counts as the start.
    if (mode == Render::Play && forward && previous <= 0 && (time > 0 || total <= 0)) {
        starting();
        notify(_vars.onStart);
        if (_killed)
            return;
    }
    const auto [fromCycle, fromLocal] = split(previous);
    const auto [cycle, local] = split(time);
    // A step over several runs closes only the one it left and gives one `onRepeat`: with 1 s
    // runs, going from 0.5 to 3.5 shows run 0 at its end and then enters run 3.
    if (!first && cycle != fromCycle) {
        // Close the run being left at its edge before entering the next.
        renderCycle(shown(fromCycle, forward ? _duration : 0), mode);
        cycleEntered(shown(cycle, forward ? 0 : _duration));
        if (mode == Render::Play)
            notify(_vars.onRepeat);
        if (_killed)
            return;
    }
    _time = time;
    renderCycle(shown(cycle, local), mode);
    if (_killed || mode == Render::Silent)
        return;
    notify(_vars.onUpdate);
    if (_killed)
        return;
    if (time >= total && (previous < total || (first && total <= 0))) {
        // Set before the callback, so that a `restart` made inside `onComplete` can clear it
        // again.
        _completeFired = true;
        notify(_vars.onComplete);
    } else if (time <= 0 && previous > 0) {
        notify(_vars.onReverseComplete);
    }
}

}  // namespace platform

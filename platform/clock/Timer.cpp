/*
 * Drives a repeating tick with one waiting call at a time. start() schedules the first, and fire()
 * counts it, schedules its successor and only then dispatches the signals. stop() cancels the
 * waiting call but leaves the count alone.
 */
#include "platform/clock/Timer.h"

#include <algorithm>

namespace platform {

namespace {
std::int64_t delayTicks(double delayMs) {
    // At least one tick, so a zero or negative delay still puts each repeat later than the tick
    // before it.
    return std::max<std::int64_t>(1, Clock::ticksFromMilliseconds(delayMs));
}
}  // namespace

Timer::Timer(Clock& clock, double delayMs, int repeatCount)
    : _clock(clock), _delayMs(delayMs), _repeatCount(std::max(0, repeatCount)) {}

Timer::~Timer() {
    _lifetime.end();
    _next.cancel();
}

void Timer::start() {
    if (_running || exhausted())
        return;
    _running = true;
    schedule(_clock.ticks() + delayTicks(_delayMs));
}

void Timer::stop() {
    _running = false;
    _next.cancel();
}

void Timer::reset() {
    stop();
    _currentCount = 0;
}

void Timer::setDelay(double delayMs) {
    _delayMs = delayMs;
    if (!_running)
        return;
    _next.cancel();
    schedule(_clock.ticks() + delayTicks(_delayMs));
}

void Timer::setRepeatCount(int count) {
    _repeatCount = std::max(0, count);
    if (_running && exhausted())
        stop();
}

void Timer::schedule(std::int64_t dueTick) {
    _next = _clock.callAtTick(
        dueTick, [this, dueTick] { fire(dueTick); }, _lifetime.ref());
}

void Timer::fire(std::int64_t dueTick) {
    ++_currentCount;
    const bool last = exhausted();
    if (last) {
        _running = false;
    } else {
        // With a delay of 100 ticks, a call due at 1000 is followed by 1100; if the clock already
        // reads 1250, by 1350.
        std::int64_t next = dueTick + delayTicks(_delayMs);
        if (next <= _clock.ticks())
            next = _clock.ticks() + delayTicks(_delayMs);
        schedule(next);
    }
    // A handler may stop, reset, restart or even destroy the timer; the
    // state above is already final for this tick.
    const LifetimeRef self = _lifetime.ref();
    _onTick.dispatch();
    // self is a local, so it can be asked before any member of a possibly destroyed timer is read.
    if (last && self.alive() && !_running)
        _onComplete.dispatch();
}

}  // namespace platform

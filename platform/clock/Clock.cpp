/*
 * Converts delays to ticks, queues calls and runs those that are due, in order of due tick, while
 * a derived clock decides when time moves.
 */
#include "platform/clock/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::int64_t Clock::ticksFromMilliseconds(double ms) {
    // Far enough for any wait (millions of years) and far from overflow.
    constexpr double LONGEST = static_cast<double>(std::int64_t{1} << 60);
    if (std::isnan(ms) || ms <= 0)
        return 0;
    // 16.67 ms is 1000.2 ticks and rounds to 1000, one frame.
    return std::llround(std::min(ms * TICKS_PER_MILLISECOND, LONGEST));
}

ScheduledCall Clock::callLater(double delayMs, std::function<void()> call, LifetimeRef owner) {
    const std::int64_t delay = std::max<std::int64_t>(1, ticksFromMilliseconds(delayMs));
    return callAtTick(_ticks + delay, std::move(call), std::move(owner));
}

ScheduledCall Clock::callAtTick(std::int64_t tick, std::function<void()> call, LifetimeRef owner) {
    if (!call)
        return {};
    // A tick that is already past becomes the next one.
    const auto key = _queue->add(std::max(tick, _ticks + 1), std::move(call), std::move(owner));
    return ScheduledCall(_queue, key);
}

std::int64_t Clock::nextDueTick(std::int64_t otherwise) const {
    return _queue->nextDue().value_or(otherwise);
}

void Clock::runDue(std::int64_t tick, bool exact) {
    while (true) {
        // Asked anew each round, because a call may itself schedule one that is due by `tick`.
        const auto due = _queue->nextDue();
        if (!due || *due > tick)
            return;
        if (exact)
            _ticks = std::max(_ticks, *due);
        auto entry = _queue->popDue(*due);
        // The entry is already out of the queue, so a call whose owner is gone is dropped for
        // good.
        if (entry && entry->owner.alive())
            entry->call();
    }
}

void Clock::emitFrame(double seconds) {
    ++_frameCount;
    _onFrame.dispatch(seconds);
}

}  // namespace platform

#include "platform/clock/RealClock.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
constexpr std::int64_t NANOSECONDS_PER_MILLISECOND = 1000000;
}

RealClock::RealClock() : RealClock(steadyNanoseconds, systemWallMilliseconds) {}

RealClock::RealClock(MonotonicSource monotonic, WallSource wall)
    : _monotonic(std::move(monotonic)), _wall(std::move(wall)), _originNs(_monotonic()) {}

std::int64_t RealClock::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double RealClock::systemWallMilliseconds() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count()) /
           1000.0;
}

std::int64_t RealClock::readTicks() const {
    const std::int64_t elapsed = std::max<std::int64_t>(0, _monotonic() - _originNs);
    // Split to keep the product far from overflow on long runs.
    const std::int64_t ms = elapsed / NANOSECONDS_PER_MILLISECOND;
    const std::int64_t rest = elapsed % NANOSECONDS_PER_MILLISECOND;
    return ms * TICKS_PER_MILLISECOND + rest * TICKS_PER_MILLISECOND / NANOSECONDS_PER_MILLISECOND;
}

void RealClock::update() {
    // Never backwards, even if the source misbehaves.
    const std::int64_t now = std::max(ticks(), readTicks());
    setTicks(now);
    runDue(now, false);
    if (now < _nextFrameTick)
        return;
    const double seconds = static_cast<double>(now - _lastFrameTick) / (1000.0 * TICKS_PER_MILLISECOND);
    _lastFrameTick = now;
    // Keep the frames on their grid; after a stall, start a fresh one
    // instead of emitting the missed frames in a burst.
    _nextFrameTick += TICKS_PER_FRAME;
    if (_nextFrameTick <= now)
        _nextFrameTick = now + TICKS_PER_FRAME;
    emitFrame(std::min(seconds, MAX_FRAME_SECONDS));
}

double RealClock::millisecondsToNextEvent() const {
    const std::int64_t next = std::min(_nextFrameTick, nextDueTick(_nextFrameTick));
    const std::int64_t left = next - std::max(ticks(), readTicks());
    return left <= 0 ? 0.0 : static_cast<double>(left) / TICKS_PER_MILLISECOND;
}

}  // namespace platform

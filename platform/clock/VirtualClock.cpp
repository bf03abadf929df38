/*
 * Steps time from event to event up to a target tick, taking whichever comes first, a due call or
 * the next frame, and looking again after each since handlers may schedule more.
 */
#include "platform/clock/VirtualClock.h"

#include <algorithm>

namespace platform {

void VirtualClock::advance(double ms) {
    advanceTicks(ticksFromMilliseconds(ms));
}

void VirtualClock::advanceTicks(std::int64_t count) {
    if (count <= 0)
        return;
    const std::int64_t target = ticks() + count;
    constexpr double FRAME_SECONDS = static_cast<double>(TICKS_PER_FRAME) / (1000.0 * TICKS_PER_MILLISECOND);
    while (true) {
        const std::int64_t due = nextDueTick(target + 1);
        const std::int64_t next = std::min(due, _nextFrameTick);
        if (next > target)
            break;
        if (due <= _nextFrameTick) {
            runDue(due, true);
            continue;
        }
        setTicks(_nextFrameTick);
        _nextFrameTick += TICKS_PER_FRAME;
        emitFrame(FRAME_SECONDS);
    }
    setTicks(target);
}

void VirtualClock::advanceFrames(int count) {
    if (count <= 0)
        return;
    // The distance to the wanted frame itself: for a count of 3, two frame periods past the next
    // frame.
    advanceTicks(_nextFrameTick + (count - 1) * TICKS_PER_FRAME - ticks());
}

}  // namespace platform

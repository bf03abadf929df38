#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock/Clock.h"

namespace platform {

// The clock of a real run, read from the system's monotonic clock. The
// application loop calls update() as often as it likes (and may wait up to
// millisecondsToNextEvent() for input in between); the clock runs what fell
// due and starts a frame once a frame period has gone by. It never sleeps.
class RealClock : public Clock {
public:
    // Monotonic nanoseconds, and wall milliseconds since the Unix epoch.
    using MonotonicSource = std::function<std::int64_t()>;
    using WallSource = std::function<double()>;

    // A frame after a long stall (a suspended application, a debugger) is
    // reported as at most this long, so animations resume instead of jumping.
    static inline double MAX_FRAME_SECONDS = 1.0;

    RealClock();
    RealClock(MonotonicSource monotonic, WallSource wall);

    void update();
    // How long the loop may wait before something is due; 0 when overdue.
    double millisecondsToNextEvent() const;

    double wallMilliseconds() const override { return _wall(); }

    static std::int64_t steadyNanoseconds();
    static double systemWallMilliseconds();

private:
    std::int64_t readTicks() const;

    MonotonicSource _monotonic;
    WallSource _wall;
    std::int64_t _originNs;
    std::int64_t _lastFrameTick = 0;
    std::int64_t _nextFrameTick = TICKS_PER_FRAME;
};

}  // namespace platform

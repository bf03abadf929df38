#pragma once

#include "platform/clock/Clock.h"

namespace platform {

// A clock that moves only when told to: tests and bots step it by hand, and
// every scheduled call and frame happens at its exact moment on the way.
// Nothing waits for real time.
class VirtualClock : public Clock {
public:
    // 2024-01-01T00:00:00Z: a fixed, recognisable start for wall time.
    static inline constexpr double DEFAULT_WALL_START_MS = 1704067200000.0;

    explicit VirtualClock(double wallStartMs = DEFAULT_WALL_START_MS) : _wallStartMs(wallStartMs) {}

    // Lets `ms` pass. Calls fall due and frames begin in time order, each
    // with the clock reading its own moment; a call due on a frame's tick
    // runs before that frame.
    void advance(double ms);
    void advanceTicks(std::int64_t ticks);
    // Lets time pass until `count` more frames have been emitted.
    void advanceFrames(int count = 1);

    double wallMilliseconds() const override { return _wallStartMs + milliseconds(); }
    // Moves wall time (as a user changing the device's date would) without
    // touching the running counter.
    void setWallMilliseconds(double ms) { _wallStartMs = ms - milliseconds(); }

private:
    double _wallStartMs;
    std::int64_t _nextFrameTick = TICKS_PER_FRAME;
};

}  // namespace platform

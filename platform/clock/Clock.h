#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock/ScheduleQueue.h"
#include "platform/clock/ScheduledCall.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"

namespace platform {

// The one clock of the application: the runtime's millisecond counter, wall
// time, calls scheduled in milliseconds, and the display frame, 60 times a
// second, that advances tweens, animations and the display tree.
//
// Time is counted in whole ticks of 1/60 ms, so that both a frame
// (1000 ticks) and any whole number of milliseconds are exact: a 500 ms
// timer and thirty frames end on the very same tick.
class Clock {
public:
    static inline constexpr int FRAMES_PER_SECOND = 60;
    static inline constexpr std::int64_t TICKS_PER_MILLISECOND = 60;
    static inline constexpr std::int64_t TICKS_PER_FRAME = 1000 * TICKS_PER_MILLISECOND / FRAMES_PER_SECOND;

    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Milliseconds since the clock began (the runtime's own counter: it keeps
    // running while the application is suspended).
    double milliseconds() const { return static_cast<double>(_ticks) / TICKS_PER_MILLISECOND; }
    double seconds() const { return milliseconds() / 1000.0; }
    std::int64_t ticks() const { return _ticks; }
    // Frames emitted so far.
    std::int64_t frameCount() const { return _frameCount; }

    // Milliseconds since the Unix epoch.
    virtual double wallMilliseconds() const = 0;

    // Emitted once per display frame with the seconds since the previous one.
    Signal<double>& onFrame() { return _onFrame; }

    // Runs the call once, `delayMs` from now (at least one tick: a call never
    // runs inside the step that scheduled it). It lapses unheard when its
    // owner is disposed first.
    ScheduledCall callLater(double delayMs, std::function<void()> call, LifetimeRef owner = {});
    // Same, at an absolute tick of this clock.
    ScheduledCall callAtTick(std::int64_t tick, std::function<void()> call, LifetimeRef owner = {});
    std::size_t numScheduled() const { return _queue->size(); }

    static std::int64_t ticksFromMilliseconds(double ms);

protected:
    Clock() = default;

    std::int64_t nextDueTick(std::int64_t otherwise) const;
    // Runs every call due at or before `tick`. With `exact` the clock reads
    // each call's own due time while it runs (the virtual clock); otherwise
    // it already reads `tick` (the real clock, which learns of time late).
    void runDue(std::int64_t tick, bool exact);
    void setTicks(std::int64_t tick) { _ticks = tick; }
    void emitFrame(double seconds);

private:
    std::shared_ptr<ScheduleQueue> _queue = std::make_shared<ScheduleQueue>();
    Signal<double> _onFrame;
    std::int64_t _ticks = 0;
    std::int64_t _frameCount = 0;
};

}  // namespace platform

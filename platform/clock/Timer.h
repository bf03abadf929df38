#pragma once

#include <cstdint>

#include "platform/clock/Clock.h"
#include "platform/clock/ScheduledCall.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"

namespace platform {

// A timer on a clock that ticks every `delay` milliseconds, `repeatCount`
// times (0: for ever), created stopped. Ticks land on exact multiples of the
// delay from the start; a real clock that learns of a tick late fires it
// once and goes on from there rather than replaying the missed ticks. The
// clock must outlive the timer.
class Timer {
public:
    Timer(Clock& clock, double delayMs, int repeatCount = 0);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Starts ticking from now; does nothing while running or once every
    // repetition has ticked (until reset).
    void start();
    // Stops ticking; the count is kept, so start() goes on with the rest.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool running() const { return _running; }
    int currentCount() const { return _currentCount; }
    double delay() const { return _delayMs; }
    int repeatCount() const { return _repeatCount; }
    // While running, a new delay restarts the wait from now.
    void setDelay(double delayMs);
    // A count already reached stops a running timer.
    void setRepeatCount(int count);

    Signal<>& onTick() { return _onTick; }
    // After the last tick of a timer with a repeat count.
    Signal<>& onComplete() { return _onComplete; }

private:
    void schedule(std::int64_t dueTick);
    void fire(std::int64_t dueTick);
    bool exhausted() const { return _repeatCount > 0 && _currentCount >= _repeatCount; }

    Clock& _clock;
    double _delayMs;
    int _repeatCount;
    int _currentCount = 0;
    bool _running = false;
    ScheduledCall _next;
    Signal<> _onTick;
    Signal<> _onComplete;
    Lifetime _lifetime;
};

}  // namespace platform

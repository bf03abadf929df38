#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Timer;
}  // namespace platform

namespace dromly {

// A countdown's one-second interval that measures the time since its
// previous tick on the clock's running counter, so seconds spent while the
// application was suspended still count when the late tick comes. Each tick
// hands over the whole seconds since the previous one, halves rounded up;
// the first tick counts 1. It ticks from construction until destruction.
class SecondTicker {
public:
    using OnTick = std::function<void(int32_t elapsedSeconds)>;

    SecondTicker(platform::Clock& clock, OnTick onTick);
    ~SecondTicker();
    SecondTicker(const SecondTicker&) = delete;
    SecondTicker& operator=(const SecondTicker&) = delete;

    // The whole seconds from `previousMs` to `nowMs`, halves rounded up.
    static int32_t wholeSecondsBetween(double previousMs, double nowMs);

private:
    void tick();

    platform::Clock& _clock;
    OnTick _onTick;
    std::unique_ptr<platform::Timer> _timer;
    std::optional<double> _previousMs;
};

}  // namespace dromly

/*
 * Turns the ticks of a 1000 ms timer into elapsed whole seconds, measured from the clock and
 * passed to the callback.
 */
#include "core/utils/SecondTicker.h"

#include <cmath>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"

namespace dromly {

SecondTicker::SecondTicker(platform::Clock& clock, OnTick onTick)
    : _clock(clock), _onTick(std::move(onTick)), _timer(std::make_unique<platform::Timer>(clock, 1000)) {
    _timer->onTick().add([this] { tick(); });
    _timer->start();
}

// Defined here, where Timer is a complete type, as unique_ptr needs to delete it.
SecondTicker::~SecondTicker() = default;

int32_t SecondTicker::wholeSecondsBetween(double previousMs, double nowMs) {
    // A gap of 2600 ms gives floor(3.1), so 3.
    return static_cast<int32_t>(std::floor((nowMs - previousMs) / 1000.0 + 0.5));
}

void SecondTicker::tick() {
    const double now = _clock.milliseconds();
    const int32_t elapsed = _previousMs ? wholeSecondsBetween(*_previousMs, now) : 1;
    _previousMs = now;
    if (_onTick)
        _onTick(elapsed);
}

}  // namespace dromly

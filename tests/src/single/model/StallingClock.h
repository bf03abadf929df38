#pragma once

#include <cstdint>

#include "platform/clock/Clock.h"

namespace dromly::testing {

// A clock that learns of time late, as the device's clock does after the
// application was suspended: a call overdue fires once, reading the new time.
class StallingClock : public platform::Clock {
public:
    void jump(double ms) {
        const std::int64_t target = ticks() + ticksFromMilliseconds(ms);
        setTicks(target);
        runDue(target, false);
    }
    double wallMilliseconds() const override { return 0; }
};

}  // namespace dromly::testing

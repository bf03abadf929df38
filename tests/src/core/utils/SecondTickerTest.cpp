/*
 * Checks a ticker that calls back about once a second with the number of whole seconds passed. A
 * virtual clock shows the regular rhythm, and a real clock fed by a hand-moved time source shows
 * what one late tick reports. The ticker runs from its construction to its destruction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "core/utils/SecondTicker.h"
#include "platform/clock/RealClock.h"
#include "platform/clock/VirtualClock.h"

namespace dromly {
namespace {

// A real clock on a hand-moved source: a late tick, as after a suspension,
// comes once with the clock already reading the late time.
struct ScriptedTime {
    std::int64_t ns = 0;
    void passMs(double ms) { ns += static_cast<std::int64_t>(ms * 1e6); }
};

TEST(SecondTicker, TheFirstTickCountsOneSecondAndEveryNextTheWholeSecondsSince) {
    platform::VirtualClock clock;
    clock.advance(12345);  // the ticker counts from its own start, not the clock's
    std::vector<int32_t> ticks;
    SecondTicker ticker(clock, [&](int32_t elapsed) { ticks.push_back(elapsed); });
    clock.advance(999);
    EXPECT_TRUE(ticks.empty());
    // 999 + 3001 ms make 4000 ms, so four ticks are due, each counting one second.
    clock.advance(3001);
    EXPECT_EQ(ticks, (std::vector<int32_t>{1, 1, 1, 1}));
}

struct LateTick {
    double gapMs;
    int32_t elapsed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the namespace of LateTick.
void PrintTo(const LateTick& tick, std::ostream* out) {
    *out << tick.gapMs << " ms";
}

class SecondTickerLate : public ::testing::TestWithParam<LateTick> {};

TEST_P(SecondTickerLate, ALateTickCountsTheGapRoundedHalvesUp) {
    ScriptedTime time;
    platform::RealClock clock([&] { return time.ns; }, [] { return 0.0; });
    std::vector<int32_t> ticks;
    SecondTicker ticker(clock, [&](int32_t elapsed) { ticks.push_back(elapsed); });
    time.passMs(1000);
    clock.update();
    ASSERT_EQ(ticks, std::vector<int32_t>{1});
    // Moving the source does nothing by itself; the ticker hears of it at the next update. A gap
    // of 3400 ms counts 3 seconds and 3500 ms counts 4.
    time.passMs(GetParam().gapMs);
    clock.update();
    ASSERT_EQ(ticks.size(), 2u) << "one late tick, not a burst";
    EXPECT_EQ(ticks[1], GetParam().elapsed);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SecondTickerLate,
                         ::testing::Values(LateTick{3400, 3}, LateTick{3500, 4}, LateTick{2500, 3},
                                           LateTick{1499, 1}, LateTick{7200000, 7200}));

TEST(SecondTicker, StopsTickingWhenDestroyed) {
    platform::VirtualClock clock;
    int ticks = 0;
    {
        // The inner scope ends the ticker's life while the clock goes on, so the count has to stay
        // at 2.
        SecondTicker ticker(clock, [&](int32_t) { ++ticks; });
        clock.advance(2000);
    }
    clock.advance(5000);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace dromly

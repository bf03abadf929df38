/*
 * Checks how the real clock turns readings of a time source into milliseconds, frames and timer
 * ticks. Most tests move a FakeTime by hand and then call update(), since the clock takes notice
 * of the new time only there. The last test uses the system's own sources and so checks bounds
 * instead of exact values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock/RealClock.h"
#include "platform/clock/Timer.h"

namespace platform {
namespace {

// The real clock's logic, driven by a hand-moved source instead of the
// system's: nothing waits.
struct FakeTime {
    // Starts away from zero to show that the clock counts from its construction: 10 ms later it
    // reads 10.
    std::int64_t ns = 123456789;
    double wall = 1.7e12;
    void passMs(double ms) { ns += static_cast<std::int64_t>(ms * 1e6); }
};

TEST(RealClock, ReadsItsSourceAndStartsAFrameOncePerPeriod) {
    FakeTime time;
    RealClock clock([&] { return time.ns; }, [&] { return time.wall; });
    std::vector<double> frames;
    clock.onFrame().add([&](double s) { frames.push_back(s); });
    time.passMs(10);
    clock.update();
    EXPECT_EQ(clock.milliseconds(), 10);
    EXPECT_TRUE(frames.empty());
    EXPECT_NEAR(clock.millisecondsToNextEvent(), 1000.0 / 60 - 10, 1e-9);
    time.passMs(10);
    clock.update();
    ASSERT_EQ(frames.size(), 1u);
    // A frame is given the real time since the one before, here 0 to 20 ms, and not a nominal
    // 1/60.
    EXPECT_DOUBLE_EQ(frames[0], 0.020);
    time.passMs(14);  // 34 ms: the second frame's slot began at 33.3
    clock.update();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[1], 0.014);
    EXPECT_EQ(clock.wallMilliseconds(), 1.7e12);
}

TEST(RealClock, AStallGivesOneCappedFrameAndNoBurstOfTicks) {
    FakeTime time;
    RealClock clock([&] { return time.ns; }, [&] { return time.wall; });
    Timer timer(clock, 100);
    int ticks = 0, frames = 0;
    double frameSeconds = 0;
    timer.onTick().add([&] { ++ticks; });
    clock.onFrame().add([&](double s) {
        ++frames;
        frameSeconds = s;
    });
    timer.start();
    time.passMs(5000);
    clock.update();
    // Fifty periods of 100 ms went by in the stall, but they collapse into one tick.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(frameSeconds, RealClock::MAX_FRAME_SECONDS);
    time.passMs(100);
    clock.update();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(frames, 2);
}

TEST(RealClock, NeverRunsBackwards) {
    FakeTime time;
    RealClock clock([&] { return time.ns; }, [&] { return time.wall; });
    time.passMs(100);
    clock.update();
    time.passMs(-50);
    // The source now stands at 50 ms, and the clock holds the 100 it had already reached.
    clock.update();
    EXPECT_EQ(clock.milliseconds(), 100);
}

TEST(RealClock, SystemSourcesMoveForward) {
    RealClock clock;
    const double before = clock.milliseconds();
    clock.update();
    EXPECT_GE(clock.milliseconds(), before);
    EXPECT_GT(clock.wallMilliseconds(), 1.5e12);
}

}  // namespace
}  // namespace platform

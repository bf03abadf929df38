/*
 * Runs timers on a virtual clock and compares the exact moments of their ticks and completions.
 * TickLog hooks both signals of a timer and notes the clock's time at each. The tests then stop,
 * reset, reconfigure or destroy timers, some from inside their own handlers, and check what still
 * fires.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clock/Timer.h"
#include "platform/clock/VirtualClock.h"

namespace platform {
namespace {

// Steps the clock one display frame at a time, as the game does.
void runFrames(VirtualClock& clock, int frames) {
    for (int i = 0; i < frames; ++i)
        clock.advanceFrames(1);
}

// The handlers keep this and the clock by reference, so the log and the clock have to outlive any
// firing of the watched timer.
struct TickLog {
    std::vector<double> ticks;
    std::vector<double> completes;
    void watch(Timer& timer, Clock& clock) {
        timer.onTick().add([this, &clock] { ticks.push_back(clock.milliseconds()); });
        timer.onComplete().add([this, &clock] { completes.push_back(clock.milliseconds()); });
    }
};

TEST(Timer, RepeatingTimerWithACountFiresAtExactTimesAndStops) {
    VirtualClock clock;
    Timer timer(clock, 500, 3);
    TickLog log;
    log.watch(timer, clock);
    EXPECT_FALSE(timer.running());
    timer.start();
    runFrames(clock, 180);  // three seconds
    EXPECT_EQ(log.ticks, (std::vector<double>{500, 1000, 1500}));
    EXPECT_EQ(log.completes, (std::vector<double>{1500}));
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 3);
    timer.start();  // every repetition done: stays put until reset
    runFrames(clock, 60);
    EXPECT_EQ(log.ticks.size(), 3u);
    // The second start on a finished timer must leave nothing waiting in the clock.
    EXPECT_EQ(clock.numScheduled(), 0u);
}

struct TimerCase {
    double delay;
    int repeatCount;
    double runFor;
    std::vector<double> expected;
};

class TimerTimes : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTimes, TicksLandOnMultiplesOfTheDelay) {
    const auto& c = GetParam();
    VirtualClock clock;
    clock.advance(5);  // not on a frame boundary: times count from the start
    Timer timer(clock, c.delay, c.repeatCount);
    TickLog log;
    log.watch(timer, clock);
    timer.start();
    clock.advance(c.runFor);
    std::vector<double> relative;
    // Takes off the 5 ms head start: a tick at 255 counts as 250.
    for (double t : log.ticks)
        relative.push_back(t - 5);
    EXPECT_EQ(relative, c.expected);
}

// A repeat count of 0 means no limit. A tick due exactly when the run ends still fires, as at 1000
// in the first case, while 699 of 700 ms gives none.
INSTANTIATE_TEST_SUITE_P(Cases, TimerTimes,
                         ::testing::Values(TimerCase{250, 0, 1000, {250, 500, 750, 1000}},
                                           TimerCase{1000, 1, 5000, {1000}},
                                           TimerCase{50, 2, 1000, {50, 100}},
                                           TimerCase{1000.0 / 3, 3, 1000, {1000.0 / 3, 2000.0 / 3, 1000}},
                                           TimerCase{700, 0, 699, {}}));

TEST(Timer, StopKeepsTheCountAndStartGoesOnFromNow) {
    VirtualClock clock;
    Timer timer(clock, 100, 3);
    TickLog log;
    log.watch(timer, clock);
    timer.start();
    clock.advance(150);
    // The 50 ms already waited towards the second tick are lost: after the start at 1150 a full
    // 100 ms pass before the tick at 1250.
    timer.stop();
    clock.advance(1000);
    EXPECT_EQ(log.ticks, (std::vector<double>{100}));
    timer.start();  // 1150
    clock.advance(1000);
    EXPECT_EQ(log.ticks, (std::vector<double>{100, 1250, 1350}));
    EXPECT_EQ(log.completes, (std::vector<double>{1350}));
    // Only a reset clears the count and makes a finished timer startable again. The clock stands
    // at 2150, hence the tick at 2250.
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    timer.start();
    clock.advance(100);
    EXPECT_EQ(log.ticks.back(), 2250);
}

TEST(Timer, AHandlerMayStopOrRestartItsTimer) {
    VirtualClock clock;
    Timer timer(clock, 1000);
    int ticks = 0;
    timer.onTick().add([&] {
        if (++ticks == 2)
            timer.stop();
    });
    timer.start();
    clock.advance(10000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.running());

    Timer once(clock, 200, 1);
    int restarts = 0;
    // The reset has to come before the start, because a start with its repetitions used up does
    // nothing. Completions fall at 200, 400 and 600, and the third leaves the count at 1.
    once.onComplete().add([&] {
        if (++restarts < 3) {
            once.reset();
            once.start();
        }
    });
    once.start();
    clock.advance(1000);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(once.currentCount(), 1);
}

TEST(Timer, NewDelayWhileRunningRestartsTheWait) {
    VirtualClock clock;
    Timer timer(clock, 1000);
    TickLog log;
    log.watch(timer, clock);
    timer.start();
    clock.advance(600);
    // At 600 the old wait for 1000 is dropped and a new one of 100 begins, so ticks come at 700
    // and 800 before the clock halts at 850.
    timer.setDelay(100);
    clock.advance(250);
    EXPECT_EQ(log.ticks, (std::vector<double>{700, 800}));
}

TEST(Timer, LoweringTheRepeatCountToTheCountReachedStopsIt) {
    VirtualClock clock;
    Timer timer(clock, 100, 10);
    timer.start();
    clock.advance(250);
    // Ticks at 100 and 200 have made the count 2, so the new limit is already met and the timer
    // stops at once instead of after one more tick.
    timer.setRepeatCount(2);
    EXPECT_FALSE(timer.running());
    clock.advance(1000);
    EXPECT_EQ(timer.currentCount(), 2);
}

TEST(Timer, DestroyedTimerNeverFiresAndMayBeDestroyedFromItsOwnTick) {
    VirtualClock clock;
    int ticks = 0;
    {
        Timer timer(clock, 100);
        timer.onTick().add([&] { ++ticks; });
        timer.start();
    }
    clock.advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clock.numScheduled(), 0u);

    auto timer = std::make_unique<Timer>(clock, 100, 1);
    // The handler destroys the timer that is calling it, on its last repetition, so the timer's
    // code cannot count on its own members once the handler returns.
    timer->onTick().add([&] { timer.reset(); });
    timer->start();
    clock.advance(200);
    EXPECT_EQ(timer, nullptr);
}

}  // namespace
}  // namespace platform

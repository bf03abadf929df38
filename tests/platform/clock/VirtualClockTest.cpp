/*
 * Checks the order and exact moments at which a virtual clock runs frames and delayed calls while
 * a test advances it by milliseconds, frames or ticks. Handlers append to local logs, which are
 * compared after the advance returns. Handles, owner lifetimes, extreme delays and the separate
 * wall time are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/clock/VirtualClock.h"

namespace platform {
namespace {

TEST(VirtualClock, FramesComeSixtyTimesASecondWithExactSteps) {
    VirtualClock clock;
    std::vector<double> steps;
    std::vector<double> at;
    clock.onFrame().add([&](double seconds) {
        steps.push_back(seconds);
        at.push_back(clock.milliseconds());
    });
    clock.advance(1000);
    ASSERT_EQ(steps.size(), 60u);
    EXPECT_EQ(clock.frameCount(), 60);
    // Compared exactly, not nearly: the step has to be the same 1/60 in each frame, free of the
    // rounding that subtracting two times would bring.
    for (double s : steps)
        EXPECT_EQ(s, 1.0 / 60);
    EXPECT_EQ(at.front(), 1000.0 / 60);
    EXPECT_EQ(at.back(), 1000.0);
}

TEST(VirtualClock, AdvanceFramesEmitsExactlyThatManyFrames) {
    VirtualClock clock;
    int frames = 0;
    clock.onFrame().add([&](double) { ++frames; });
    clock.advanceFrames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(clock.milliseconds(), 50.0);
    clock.advance(4);  // between frames
    // From 54 ms this goes to the next frame boundary at 66.7 ms and not a full frame length
    // further, so the tick count is again a whole number of frames.
    clock.advanceFrames(1);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(clock.ticks(), 4 * Clock::TICKS_PER_FRAME);
}

TEST(VirtualClock, CallsRunAtTheirOwnMomentInOrder) {
    VirtualClock clock;
    std::vector<std::string> log;
    // The returned call runs long after note has returned, so it keeps its own copy of name. It
    // reads the time when it runs, not when it is scheduled.
    auto note = [&](std::string name) {
        return
            [&, name] { log.push_back(name + "@" + std::to_string(static_cast<int>(clock.milliseconds()))); };
    };
    clock.callLater(300, note("c"));
    clock.callLater(100, note("a"));
    clock.callLater(300, note("d"));  // same moment: scheduling order
    // Scheduled from inside a running call at 200, the nested one is due at 250. It must run in
    // this same advance, ahead of the calls at 300 that were added before it.
    clock.callLater(200, [&, note] {
        log.push_back("b@" + std::to_string(static_cast<int>(clock.milliseconds())));
        clock.callLater(50, note("nested"));
    });
    clock.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"a@100", "b@200", "nested@250", "c@300", "d@300"}));
}

TEST(VirtualClock, CallDueOnAFrameTickRunsBeforeThatFrame) {
    VirtualClock clock;
    std::vector<std::string> log;
    clock.onFrame().add([&](double) { log.push_back("frame" + std::to_string(clock.frameCount())); });
    clock.callLater(50, [&] { log.push_back("call"); });  // the third frame's tick
    clock.advanceFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"frame1", "frame2", "call", "frame3"}));
}

TEST(VirtualClock, CancelledAndLapsedCallsNeverRun) {
    VirtualClock clock;
    Lifetime owner;
    int runs = 0;
    auto cancelled = clock.callLater(10, [&] { ++runs; });
    // Tied to owner, so it lapses when owner ends and needs no cancel of its own.
    clock.callLater(
        10, [&] { ++runs; }, owner.ref());
    auto kept = clock.callLater(10, [&] { ++runs; });
    EXPECT_TRUE(cancelled.pending());
    cancelled.cancel();
    owner.end();
    EXPECT_FALSE(cancelled.pending());
    clock.advance(20);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(kept.pending());
    kept.cancel();  // after running: harmless
}

TEST(VirtualClock, AbsurdDelaysWaitForeverInsteadOfOverflowing) {
    VirtualClock clock;
    bool ran = false;
    // 1e300 ms is far beyond a 64-bit tick count, so the delay has to be limited before it is
    // converted.
    auto far = clock.callLater(1e300, [&] { ran = true; });
    auto nan = clock.callLater(std::nan(""), [] {});
    clock.advance(1e6);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(far.pending());
    EXPECT_FALSE(nan.pending());  // treated as no delay: already ran
}

TEST(VirtualClock, ZeroDelayRunsSoonButNeverInsideTheCallingStep) {
    VirtualClock clock;
    bool ran = false;
    clock.callLater(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    clock.advanceTicks(1);
    EXPECT_TRUE(ran);
}

TEST(VirtualClock, WallTimeFollowsTheRunningCounterAndCanBeMoved) {
    VirtualClock clock(1000000);
    clock.advance(2500);
    EXPECT_EQ(clock.wallMilliseconds(), 1002500);
    // Moves the wall time alone. The running counter keeps its 2500 and reaches 3000 after the
    // next 500 ms.
    clock.setWallMilliseconds(5000000);
    clock.advance(500);
    EXPECT_EQ(clock.wallMilliseconds(), 5000500);
    EXPECT_EQ(clock.milliseconds(), 3000);
}

TEST(VirtualClock, FrameHandlerSchedulingCallsKeepsTimeOrder) {
    VirtualClock clock;
    std::vector<double> calls;
    // One advance of 100 ms covers several frames. The call made in the first, at 16.7 ms, must
    // still run at 17.7 and not wait until the advance ends.
    clock.onFrame().add([&](double) {
        if (clock.frameCount() == 1)
            clock.callLater(1, [&] { calls.push_back(clock.milliseconds()); });
    });
    clock.advance(100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0], 1000.0 / 60 + 1);
}

}  // namespace
}  // namespace platform

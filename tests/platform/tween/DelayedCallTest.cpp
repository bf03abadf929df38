/*
 * Checks when delayed calls run and what makes them lapse, stepping a test clock at 60 frames a
 * second. A call may carry an owner's lifetime or a target, and either can end it before it is
 * due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"

namespace platform {
namespace {

using testing::Frames;
using testing::Sprite;

TEST(DelayedCall, RunsOnTheFrameItFallsDue) {
    Frames f;
    std::vector<double> at;
    f.tweener.delayedCall(0.5, [&] { at.push_back(f.clock.milliseconds()); });
    // Registered second but due first, so it fills at[0] on frame 1.
    f.tweener.delayedCall(0, [&] { at.push_back(f.clock.milliseconds()); });
    EXPECT_TRUE(at.empty());  // never inside the calling frame
    f.run(60);
    EXPECT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1000.0 / 60, 1e-9);
    EXPECT_NEAR(at[1], 500, 1e-9);
}

TEST(DelayedCall, LapsesWhenItsOwnerIsDisposed) {
    Frames f;
    Sprite clip;
    int calls = 0, unowned = 0;
    f.tweener.delayedCall(
        0.5, [&] { ++calls; }, nullptr, clip.lifetime());
    // The control: it shows that the same delay does run without an owner.
    f.tweener.delayedCall(0.5, [&] { ++unowned; });
    f.run(20);
    clip.dispose();
    f.run(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unowned, 1);
}

TEST(DelayedCall, BoundToATargetItEndsWithTheTargetsTweens) {
    Frames f;
    Sprite clip;
    int calls = 0;
    auto call = f.tweener.delayedCall(
        1, [&] { ++calls; }, &clip);
    f.run(10);
    f.tweener.killTweensOf(&clip);
    // Well past the due time of 60 frames, so a call that survived would have counted.
    f.run(120);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(call->killed());
}

TEST(DelayedCall, ACallMayScheduleItsNextSelf) {
    Frames f;
    std::vector<long long> frames;
    std::function<void()> again = [&] {
        frames.push_back(f.clock.frameCount());
        if (frames.size() < 3)
            f.tweener.delayedCall(0.25, again);
    };
    // Each 0.25 s wait is 15 frames counted from the running call, giving 15, 30 and 45.
    f.tweener.delayedCall(0.25, again);
    f.runSeconds(2);
    EXPECT_EQ(frames, (std::vector<long long>{15, 30, 45}));
}

TEST(DelayedCall, RestartedCallRunsAgain) {
    Frames f;
    int calls = 0;
    auto call = f.tweener.delayedCall(0.1, [&] { ++calls; });
    f.run(10);
    EXPECT_EQ(calls, 1);
    call->restart(true);
    f.run(10);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace platform

/*
 * Checks timelines, which play their steps in the order they were added and behave as one tween
 * towards the outside: they repeat, reverse, complete and lapse as a whole. Steps are moves, gaps
 * and calls, each placed at the current end. The tests count frames of 1/60 s and compare
 * positions at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Timeline.h"

namespace platform {
namespace {

using testing::Frames;
using testing::linear;
using testing::Sprite;
using testing::spriteX;
using testing::spriteY;

TEST(Timeline, StepsRunOneAfterAnotherEachFromWhereThePreviousLeftOff) {
    Frames f;
    Sprite box;
    std::vector<std::string> log;
    TweenVars vars;
    vars.onComplete = [&] { log.push_back("end@" + std::to_string(f.clock.frameCount())); };
    auto timeline = f.tweener.timeline(vars);
    timeline->to(&box, 0.25, {spriteX(box, 40)}, linear());
    timeline->to(&box, 0.5, {spriteX(box, -20), spriteY(box, 10)}, linear());
    timeline->appendDelay(0.25);
    timeline->call([&] { log.push_back("called@" + std::to_string(f.clock.frameCount())); });
    // The steps add up to 0.25 + 0.5 + 0.25; the call takes no time of its own.
    EXPECT_DOUBLE_EQ(timeline->totalDuration(), 1.0);
    f.run(15);
    EXPECT_NEAR(box.x(), 40, 1e-4);
    f.run(15);  // half of the second step, which started at 40
    // Halfway from 40 to -20 is 10. A step that had read its start when it was added would begin
    // at 0 and give -10.
    EXPECT_NEAR(box.x(), 10, 1e-4);
    EXPECT_NEAR(box.y(), 5, 1e-4);
    f.run(15);
    EXPECT_NEAR(box.x(), -20, 1e-4);
    EXPECT_TRUE(log.empty());
    f.run(15);
    // Both fall on frame 60, and the last step runs before the timeline reports its end.
    EXPECT_EQ(log, (std::vector<std::string>{"called@60", "end@60"}));
}

TEST(Timeline, RepeatsWithARepeatDelayStartingEachRunAfresh) {
    Frames f;
    Sprite box;
    int calls = 0, repeats = 0, completes = 0;
    TweenVars vars;
    vars.repeat = 2;
    vars.repeatDelay = 0.5;
    vars.onRepeat = [&] { ++repeats; };
    vars.onComplete = [&] { ++completes; };
    auto timeline = f.tweener.timeline(vars);
    timeline->call([&] { ++calls; });
    timeline->to(&box, 0.5, {spriteY(box, -10)}, linear());
    timeline->to(&box, 0.5, {spriteY(box, 0)}, linear());
    // A repeat of 2 means three runs of 1 s, with two gaps of 0.5 s between them and none after
    // the last.
    EXPECT_DOUBLE_EQ(timeline->totalDuration(), 4.0);
    f.run(1);
    // A call at time 0 waits for the first frame.
    EXPECT_EQ(calls, 1);
    f.run(29);
    EXPECT_NEAR(box.y(), -10, 1e-4);
    f.run(30);  // 1 s: the first run is over
    EXPECT_NEAR(box.y(), 0, 1e-4);
    f.run(15);  // in the repeat delay: nothing moves
    EXPECT_NEAR(box.y(), 0, 1e-4);
    EXPECT_EQ(calls, 1);
    f.run(15 + 15);  // 1.75 s: a quarter into the second run
    EXPECT_EQ(calls, 2);
    // The second run began at 1.5 s, so it is halfway through its first step, from 0 to -10.
    EXPECT_NEAR(box.y(), -5, 1e-4);
    f.run(135);  // 4 s
    EXPECT_EQ(calls, 3);
    // Repeats are counted between runs, so three runs give two, and completion is told once at the
    // very end.
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(box.y(), 0, 1e-4);
}

TEST(Timeline, EndlessTimelineKeepsRepeating) {
    Frames f;
    Sprite arrow;
    TweenVars vars;
    vars.repeat = -1;
    vars.repeatDelay = 1;
    // One cycle is 0.2 s of movement plus 1 s of waiting.
    auto timeline = f.tweener.timeline(vars);
    int runs = 0;
    timeline->call([&] { ++runs; });
    timeline->to(&arrow, 0.2, {spriteY(arrow, -10)});
    f.runSeconds(11.9);  // runs start at 0, 1.2, 2.4, ... 10.8
    EXPECT_EQ(runs, 10);
    f.run(6);  // 12 s: the eleventh begins
    EXPECT_EQ(runs, 11);
    EXPECT_TRUE(timeline->isActive());
}

TEST(Timeline, KillingATargetsTweensReachesIntoTimelines) {
    Frames f;
    Sprite box;
    auto timeline = f.tweener.timeline();
    timeline->to(&box, 0.5, {spriteX(box, 100)});
    auto second = timeline->to(&box, 0.5, {spriteY(box, 100)});
    f.run(10);
    EXPECT_TRUE(f.tweener.isTweening(&box));
    // After 10 frames only the first step is moving. The second, still waiting its turn, has to be
    // killed as well, or y would start to change at 0.5 s.
    f.tweener.killTweensOf(&box);
    const float x = box.x();
    f.run(60);
    EXPECT_EQ(box.x(), x);
    EXPECT_EQ(box.y(), 0);
    EXPECT_TRUE(second->killed());
    EXPECT_FALSE(f.tweener.isTweening(&box));
}

TEST(Timeline, PlaysBackwardsToItsStart) {
    Frames f;
    Sprite box;
    int reverseCompletes = 0;
    TweenVars vars;
    vars.onReverseComplete = [&] { ++reverseCompletes; };
    auto timeline = f.tweener.timeline(vars);
    timeline->to(&box, 0.25, {spriteX(box, 10)}, linear());
    timeline->to(&box, 0.25, {spriteY(box, 10)}, linear());
    f.run(30);
    EXPECT_NEAR(box.y(), 10, 1e-4);
    // A timeline that has already finished can still be turned round.
    timeline->reverse();
    f.run(15);
    // Steps are undone last first: after 0.25 s y is back at 0 while x has not begun to return.
    EXPECT_NEAR(box.x(), 10, 1e-4);
    EXPECT_NEAR(box.y(), 0, 1e-4);
    f.run(15);
    EXPECT_NEAR(box.x(), 0, 1e-4);
    EXPECT_EQ(reverseCompletes, 1);
}

TEST(Timeline, LapsesWithItsOwner) {
    Frames f;
    Sprite box;
    Lifetime owner;
    TweenVars vars;
    // The owner is neither the timeline nor the box, so ending it must stop the steps too, though
    // the box itself is still alive.
    vars.owner = owner.ref();
    auto timeline = f.tweener.timeline(vars);
    timeline->to(&box, 1, {spriteX(box, 100)});
    f.run(5);
    owner.end();
    const float x = box.x();
    f.run(60);
    EXPECT_EQ(box.x(), x);
    EXPECT_TRUE(timeline->killed());
}

}  // namespace
}  // namespace platform

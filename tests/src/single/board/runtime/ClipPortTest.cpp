// The clip port: what the board's rules wait on ends on time, drawn or not,
// on the stage or off it, and what the bundles lack is logged and ended
// rather than waited on for ever.
#include <gtest/gtest.h>

#include "platform/tween/Tweener.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/runtime/HeadlessClip.h"
#include "tests/src/single/board/BoardFixture.h"

namespace dromly::testing {
namespace {

// Each test hooks a clip up with watch and then moves the clock with run, so an end can be checked
// both by how many came and by the exact frame it came on. The counters belong to the fixture and
// not to a clip, so a test that goes on to another clip or another timing has to reset them
// itself.
class ClipPortTest : public BoardFixture {
protected:
    // Counts completions; `frame` is the frame at which the last one came.
    void watch(ClipPort& clip) {
        clip.onComplete().add([this] {
            ++completions;
            completedAt = framesRun;
        });
    }
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the frame runs, so an end that arrives during the nth frame is
            // recorded as n.
            ++framesRun;
            frames(1);
        }
    }

    int completions = 0;
    // Stays -1 until the first end, and then holds the frame of the latest one.
    int completedAt = -1;
    int framesRun = 0;
};

TEST_F(ClipPortTest, AHeadlessClipEndsWhatItPlaysOnceOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(HeadlessClip&)> play;
    };
    // None of the cases gives the clip a length, so all four ways of starting must end on the
    // first frame after the call.
    const std::vector<Case> cases = {
        {"a sequence", [](HeadlessClip& clip) { clip.playSequence("hit"); }},
        {"a sequence in reverse", [](HeadlessClip& clip) { clip.playSequence("hit", true); }},
        {"from a frame", [](HeadlessClip& clip) { clip.gotoAndPlay(3); }},
        {"from a label", [](HeadlessClip& clip) { clip.gotoAndPlay("melting2"); }},
    };
    for (const Case& c : cases) {
        HeadlessClip clip("dy_stone");
        // The clip is new for each case but the counter is not.
        completions = 0;
        watch(clip);
        clip.setLoop(false);
        c.play(clip);
        EXPECT_TRUE(clip.isPlaying()) << c.what;
        // Code that starts a clip may still be setting itself up when the call returns, so the end
        // has to wait for the clock.
        EXPECT_EQ(completions, 0) << c.what << ": never inside the call";
        run(1);
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_FALSE(clip.isPlaying()) << c.what;
        run(5);
        EXPECT_EQ(completions, 1) << c.what << ": once";
    }
}

TEST_F(ClipPortTest, AHeadlessClipTakesTheLengthItIsGivenAndNeverEndsALoop) {
    HeadlessClip clip("dy_boss");
    watch(clip);
    // Lengths are in seconds and belong to a sequence name. At 60 frames a second 0.5 s is 30
    // frames, so 29 frames give nothing and the 30th ends the play.
    clip.setSequenceLength("state1", 0.5);
    clip.setLoop(false);
    clip.playSequence("state1");
    run(29);
    EXPECT_EQ(completions, 0);
    run(1);
    EXPECT_EQ(completedAt, 30) << "half a second is thirty frames";

    clip.setLoop(true);
    // No length was set for "idle", so without the loop it would end on the next frame. The count
    // stays at the 1 left by "state1" through all 120 frames.
    clip.playSequence("idle");
    run(120);
    EXPECT_EQ(completions, 1) << "a looping play never ends";
    EXPECT_TRUE(clip.isPlaying());
}

TEST_F(ClipPortTest, StoppingOrReplayingAHeadlessClipDropsTheEndItWaitedFor) {
    HeadlessClip clip("dy_cage");
    watch(clip);
    clip.setLoop(false);
    // 0.2 s is 12 frames, so the stop after 6 comes half way through the wait.
    clip.setSequenceLength("hit", 0.2);
    clip.playSequence("hit");
    run(6);
    clip.stop();
    run(30);
    EXPECT_EQ(completions, 0) << "stopped";
    clip.playSequence("hit");
    run(6);
    // Replayed 6 frames into the first play. After 11 more, 17 frames have passed since that first
    // play, more than its 12, yet nothing has ended; the 12th frame of the second play ends it,
    // once.
    clip.playSequence("hit");
    run(11);
    EXPECT_EQ(completions, 0) << "the second play started the wait again";
    run(1);
    EXPECT_EQ(completions, 1);
    clip.playSequence("hit");
    // Disposed with an end still pending, so the count must stay at the 1 from the play before.
    clip.dispose();
    run(30);
    EXPECT_EQ(completions, 1) << "a disposed clip ends nothing";
}

TEST_F(ClipPortTest, ABundleClipPlaysASequenceOnTheBoardClockOffTheStage) {
    // The view has to be on before the clip is made, since without it createClip gives a headless
    // clip even for a name the bundle has.
    withView();
    ClipPortPtr clip = BoardRuntime::createClip("dy_row_bomb", BOARD_BUNDLE);
    ASSERT_TRUE(std::dynamic_pointer_cast<GafClipPort>(clip));
    ASSERT_TRUE(clip->display());
    // The clip is never given a parent, so the end below can only come from the board's clock and
    // not from being drawn.
    EXPECT_EQ(clip->display()->stage(), nullptr);
    watch(*clip);
    clip->setLoop(false);
    clip->setFrameRate(24);
    clip->playSequence("activate");
    // Nine frames made at 24 a second: 0.375 s, the 23rd frame of the clock.
    run(22);
    // 22 frames are about 0.367 s, just short of 0.375; the 23rd reaches 0.383 s.
    EXPECT_EQ(completions, 0);
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(clip->isPlaying());

    completions = 0;
    // Restarted so that completedAt counts from the second play.
    framesRun = 0;
    clip->setFrameRate(48);
    clip->playSequence("activate", true);
    // Nine frames at 48 a second last 0.1875 s, or 11.25 frames of the clock, so the end falls on
    // the 12th. An earlier end would leave a smaller number in completedAt.
    run(12);
    EXPECT_EQ(completedAt, 12) << "twice the rate, backwards from the last frame";
}

TEST_F(ClipPortTest, ABundleClipCountsFramesFromOne) {
    withView();
    auto clip =
        std::dynamic_pointer_cast<GafClipPort>(BoardRuntime::createClip("dy_color_bomb", BOARD_BUNDLE));
    ASSERT_TRUE(clip);
    const int last = clip->clip()->numFrames();
    struct Case {
        int asked;
        int shown;  // the clip's own frame, counted from 0
    };
    // The port counts from 1 and the clip from 0, so asking for 2 shows 1. Numbers outside the
    // clip are held to its ends: 0 and -5 show the first frame, last + 9 the last.
    for (const Case& c :
         {Case{1, 0}, Case{0, 0}, Case{-5, 0}, Case{2, 1}, Case{last, last - 1}, Case{last + 9, last - 1}}) {
        clip->gotoAndStop(c.asked);
        EXPECT_EQ(clip->clip()->currentFrame(), c.shown) << "frame " << c.asked;
    }
    clip->gotoAndStop("activated");
    // A label already gives the clip's own frame, so the shift by one made for numbers must not be
    // applied to it.
    EXPECT_EQ(clip->clip()->currentFrame(), clip->clip()->timeline().labelFrame("activated"));
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipPortTest, WhatABundleClipLacksIsLoggedOnceAndEndsAsAHeadlessClipWould) {
    withView();
    ClipPortPtr clip = BoardRuntime::createClip("dy_area_bomb", BOARD_BUNDLE);
    watch(*clip);
    clip->setLoop(false);
    clip->playSequence("hit");
    // The name asked for is reported even though the bundle has no such sequence.
    EXPECT_EQ(clip->currentSequence(), "hit");
    run(1);
    EXPECT_EQ(completions, 1) << "a missing sequence ends on the next frame";
    clip->playSequence("hit");
    run(1);
    EXPECT_EQ(completions, 2);
    // Asked for twice and ended twice, but logged once.
    EXPECT_EQ(countLogged("GafClipPort,missing sequence,dy_area_bomb,hit"), 1);

    clip->gotoAndStop("melting");
    EXPECT_TRUE(logged("GafClipPort,missing label,dy_area_bomb,melting"));
    // The stop before this only logs. The count rises by one for the two calls together, and the
    // label, already reported, is not logged again.
    clip->gotoAndPlay("melting");
    run(1);
    EXPECT_EQ(completions, 3) << "playing from a missing label ends too";
    EXPECT_EQ(countLogged("missing label,dy_area_bomb,melting"), 1);

    clip->playSequence("activate");
    run(30);
    EXPECT_EQ(completions, 4) << "the bundle's own sequence plays again once asked for";
}

TEST_F(ClipPortTest, AClipMissingFromTheBundlesIsHeadlessAndLoggedOnce) {
    withView();
    // Two clips of one name, to show that the log is kept to one line across clips and not just
    // within one.
    ClipPortPtr first = BoardRuntime::createClip("dy_igloo", BOARD_BUNDLE);
    ClipPortPtr second = BoardRuntime::createClip("dy_igloo", BOARD_BUNDLE);
    EXPECT_TRUE(std::dynamic_pointer_cast<HeadlessClip>(first));
    EXPECT_EQ(first->display(), nullptr);
    EXPECT_EQ(countLogged("BoardRuntime,missing clip,game_objects1,dy_igloo"), 1);
    watch(*second);
    second->setLoop(false);
    second->playSequence("melting");
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(BoardRuntime::createStill("dy_igloo", BOARD_BUNDLE), nullptr) << "no still picture to show";
}

TEST_F(ClipPortTest, WithoutAViewEveryClipIsHeadlessAndNothingIsLogged) {
    ClipPortPtr clip = BoardRuntime::createClip("dy_row_bomb", BOARD_BUNDLE);
    EXPECT_TRUE(std::dynamic_pointer_cast<HeadlessClip>(clip));
    // The bundle does have this clip, as the tests with a view show. With no view its absence is
    // expected, so it must not be reported as missing.
    EXPECT_EQ(BoardRuntime::createStill("dy_row_bomb", BOARD_BUNDLE), nullptr);
    EXPECT_FALSE(logged("missing"));
}

TEST_F(ClipPortTest, ADisposedBundleClipLeavesItsParentAndEndsNothing) {
    withView();
    ClipPortPtr clip = BoardRuntime::createClip("dy_cross_bomb", BOARD_BUNDLE);
    auto holder = std::make_shared<platform::Sprite>();
    holder->addChild(clip->display());
    watch(*clip);
    clip->setLoop(false);
    clip->playSequence("activate");
    // Disposed in the middle of a play: the display leaves its holder at once, and the pending end
    // is dropped.
    clip->dispose();
    EXPECT_EQ(holder->numChildren(), 0);
    run(40);
    EXPECT_EQ(completions, 0);
    // A second dispose of the same clip must be harmless, with the display already gone from its
    // parent.
    clip->dispose();
}

}  // namespace
}  // namespace dromly::testing

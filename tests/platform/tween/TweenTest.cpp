/*
 * Checks single tweens from creation to their end: timing, easing, repeats, seeking, reversing,
 * takeover of properties and killing. A tween is made through the tweener of a Frames fixture and
 * moves when frames are run at 60 a second, so expected values follow from frame counts. Tweens on
 * one target interact, because a newer one normally takes over the properties it shares with an
 * older one. The returned handle stays usable after the tween has finished, unless it was killed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

using testing::Frames;
using testing::Sprite;
using testing::spriteAlpha;
using testing::spriteX;
using testing::spriteY;

TEST(Tween, MovesAPropertyToItsValueOverItsDurationWithTheDefaultEase) {
    Frames f;
    Sprite sprite;
    int completes = 0;
    TweenVars vars;
    vars.onComplete = [&] { ++completes; };
    f.tweener.to(sprite, 0.5, {spriteX(sprite, 100)}, vars);
    EXPECT_EQ(sprite.x(), 0);  // nothing before the next frame
    f.run(15);
    // 15 frames are half of the 0.5 s, where quadOut gives 0.75, so x is 75.
    EXPECT_NEAR(sprite.x(), 100 * Easing::quadOut(0.5), 1e-4);
    f.run(14);
    EXPECT_EQ(completes, 0);
    f.run(1);
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_EQ(completes, 1);
    f.run(30);
    // A finished tween gives its notice once, however long the clock goes on.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(f.tweener.numRunning(), 0u);
}

TEST(Tween, PausedTweenRestartedSoughtAndReversedReachesItsStartWithItsNotice) {
    Frames f;
    Sprite sprite;
    std::vector<std::pair<std::string, double>> notices;
    TweenVars vars;
    vars.paused = true;
    vars.onComplete = [&] { notices.emplace_back("complete", f.clock.milliseconds()); };
    vars.onReverseComplete = [&] { notices.emplace_back("reverseComplete", f.clock.milliseconds()); };
    auto tween = f.tweener.to(sprite, 0.3, {spriteX(sprite, 100)}, vars);

    f.run(30);
    EXPECT_EQ(sprite.x(), 0);
    // A paused tween does not count as active until it is restarted.
    EXPECT_FALSE(tween->isActive());

    tween->restart();
    EXPECT_TRUE(tween->isActive());
    f.run(18);  // 0.3 s
    EXPECT_EQ(sprite.x(), 100);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, "complete");

    // Seeking works on a finished tween and moves the property at once, with no frame in between.
    tween->seek(0.95);
    EXPECT_NEAR(sprite.x(), 100 * Easing::quadOut(0.95), 1e-4);
    EXPECT_DOUBLE_EQ(tween->totalTime(), 0.285);
    tween->reverse();
    const double reversedAt = f.clock.milliseconds();
    f.run(17);  // 0.2833 s: not there yet
    EXPECT_GT(sprite.x(), 0);
    EXPECT_EQ(notices.size(), 1u);
    f.run(1);
    EXPECT_EQ(sprite.x(), 0);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].first, "reverseComplete");
    // The 285 ms left to play back end between frames 17 and 18, so the notice comes on the frame
    // at 300 ms.
    EXPECT_NEAR(notices[1].second - reversedAt, 300, 1e-6);  // first frame at or after 285 ms
    f.run(30);
    EXPECT_EQ(notices.size(), 2u);
}

TEST(Tween, YoyoRepeatsEndAtTheStartAfterExactlyTheirLength) {
    Frames f;
    double highlight = 0;
    int completes = 0, repeats = 0;
    TweenVars vars;
    vars.repeat = 5;
    vars.yoyo = true;
    vars.onRepeat = [&] { ++repeats; };
    vars.onComplete = [&] { ++completes; };
    auto tween = f.tweener.to(highlight, 0.2, {TweenProperty::of(highlight, 0.2)}, vars);
    // Five repeats are six runs of 0.2 s. With yoyo every second run goes backwards, so an even
    // number of runs ends at the start value, 0.
    EXPECT_DOUBLE_EQ(tween->totalDuration(), 1.2);
    f.run(12);
    EXPECT_NEAR(highlight, 0.2, 1e-12);  // top of the first run
    f.run(59);                           // 71 frames
    EXPECT_EQ(completes, 0);
    EXPECT_GT(highlight, 0);
    f.run(1);  // 72 frames = 1.2 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(repeats, 5);
    EXPECT_EQ(highlight, 0);
    f.run(12);
    EXPECT_EQ(highlight, 0);
}

TEST(Tween, EndlessYoyoKeepsGoingBackAndForth) {
    Frames f;
    Sprite arrow;
    TweenVars vars;
    vars.repeat = -1;
    vars.yoyo = true;
    vars.ease = Easing::linear;
    auto tween = f.tweener.to(arrow, 0.5, {spriteY(arrow, -20)}, vars);
    for (int leg = 1; leg <= 20; ++leg) {
        f.run(30);
        // Each leg is 30 frames, so odd legs end at -20 and even ones at 0.
        EXPECT_NEAR(arrow.y(), leg % 2 ? -20 : 0, 1e-4) << "leg " << leg;
    }
    EXPECT_TRUE(tween->isActive());
    EXPECT_TRUE(f.tweener.isTweening(&arrow));
}

TEST(Tween, RepeatDelayHoldsTheEndBetweenRuns) {
    Frames f;
    double v = 0;
    TweenVars vars;
    vars.repeat = 1;
    vars.repeatDelay = 0.5;
    vars.ease = Easing::linear;
    auto tween = f.tweener.to(v, 0.5, {TweenProperty::of(v, 10)}, vars);
    EXPECT_DOUBLE_EQ(tween->totalDuration(), 1.5);
    f.run(45);  // 0.75 s: in the gap
    EXPECT_EQ(v, 10);
    f.run(30);  // 1.25 s: half of the second run
    // Without yoyo the second run starts again from 0, so a quarter of a second in, the value is 5
    // and not on its way down from 10.
    EXPECT_NEAR(v, 5, 1e-9);
    f.run(15);
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(tween->isActive());
}

TEST(Tween, NewerTweenTakesOverItsPropertiesAndTheOlderKeepsTheRest) {
    Frames f;
    Sprite sprite;
    const TweenVars linear = testing::linear();
    auto older = f.tweener.to(sprite, 1.0, {spriteX(sprite, 100), spriteAlpha(sprite, 0)}, linear);
    f.run(30);
    EXPECT_NEAR(sprite.x(), 50, 1e-4);
    auto newer = f.tweener.to(sprite, 0.5, {spriteX(sprite, -100)}, linear);
    f.run(15);
    // The newer one starts on the next frame, from where the older one has
    // just put x, and alone moves it from then on.
    const double start = 50 + 100.0 / 60;
    // The older tween sets x to 51.67 on its 31st frame. From there to -100 the halfway point is
    // -24.17.
    EXPECT_NEAR(sprite.x(), start + (-100 - start) * 0.5, 1e-4);
    EXPECT_NEAR(sprite.alpha(), 0.25, 1e-4);
    EXPECT_FALSE(older->animates("x"));
    // Takeover works by property: alpha stays with the older tween and continues on its own
    // timing.
    EXPECT_TRUE(older->animates("alpha"));
    f.run(15);
    EXPECT_NEAR(sprite.x(), -100, 1e-4);
    EXPECT_NEAR(sprite.alpha(), 0, 1e-4);
    // Losing x is not a kill, because alpha was left to move and the tween ran to its end.
    EXPECT_FALSE(older->killed());
}

TEST(Tween, OlderTweenLeftWithNothingToMoveIsKilledUnlessOverwriteIsOff) {
    Frames f;
    Sprite sprite;
    int olderCompletes = 0;
    TweenVars vars;
    vars.onComplete = [&] { ++olderCompletes; };
    auto older = f.tweener.to(sprite, 1.0, {spriteX(sprite, 100)}, vars);
    f.run(10);
    f.tweener.to(sprite, 0.2, {spriteX(sprite, 0)});
    f.run(60);
    EXPECT_TRUE(older->killed());
    // Being displaced is not completion, so the older tween ends without its notice.
    EXPECT_EQ(olderCompletes, 0);
    EXPECT_EQ(sprite.x(), 0);

    TweenVars alongside;
    alongside.overwrite = false;
    auto first = f.tweener.to(sprite, 1.0, {spriteX(sprite, 100)});
    f.run(10);
    f.tweener.to(sprite, 0.2, {spriteX(sprite, 50)}, alongside);
    // Two frames are enough for the second tween to start, which is when a takeover would have
    // happened.
    f.run(2);
    EXPECT_TRUE(first->animates("x"));
}

TEST(Tween, PausedOrWaitingTweensAreNotTakenOver) {
    Frames f;
    Sprite sprite;
    TweenVars paused;
    paused.paused = true;
    auto closing = f.tweener.to(sprite, 0.3, {spriteX(sprite, 100)}, paused);
    // This runs to its end while the other tween on x is paused, and must not strip that one of
    // its property.
    f.tweener.to(sprite, 0.3, {spriteX(sprite, 10)});
    f.run(30);
    EXPECT_TRUE(closing->animates("x"));
    // Restarted later, it still owns x and brings the sprite from 10 to 100.
    closing->restart();
    f.run(18);
    EXPECT_EQ(sprite.x(), 100);
}

TEST(Tween, FromTweenShowsItsStartAtOnceEvenPausedAndReturnsToWhereItWas) {
    Frames f;
    Sprite panel;
    panel.setX(300);
    panel.setAlpha(1);
    TweenVars vars;
    vars.paused = true;
    auto open = f.tweener.from(panel, 0.3, {spriteX(panel, 0), spriteAlpha(panel, 0)}, vars);
    // No frame has run yet: the start values are applied on creation, after the current ones were
    // kept as the destination. A panel would otherwise flash in its final place before opening.
    EXPECT_EQ(panel.x(), 0);
    EXPECT_EQ(panel.alpha(), 0);
    f.run(10);
    EXPECT_EQ(panel.x(), 0);
    open->restart();
    f.run(18);
    EXPECT_EQ(panel.x(), 300);
    EXPECT_EQ(panel.alpha(), 1);
}

TEST(Tween, DelayWaitsBeforeTheStartNotice) {
    Frames f;
    Sprite sprite;
    double startedAt = -1;
    TweenVars vars;
    vars.delay = 0.5;
    vars.onStart = [&] { startedAt = f.clock.milliseconds(); };
    auto tween = f.tweener.to(sprite, 0.5, {spriteX(sprite, 10)}, vars);
    f.run(29);
    // A tween still in its delay is not reported as tweening its target.
    EXPECT_FALSE(f.tweener.isTweening(&sprite));
    f.run(1);
    // Frame 30 uses up exactly the delay, leaving no time for movement. The start notice therefore
    // comes with frame 31, at about 516.7 ms.
    EXPECT_EQ(sprite.x(), 0);
    f.run(1);
    EXPECT_GT(sprite.x(), 0);
    EXPECT_NEAR(startedAt, 1000.0 * 31 / 60, 1e-6);
    EXPECT_TRUE(f.tweener.isTweening(&sprite));
}

TEST(Tween, ZeroLengthTweenSetsItsValuesAtOnce) {
    Frames f;
    Sprite sprite;
    int completes = 0;
    TweenVars vars;
    vars.onComplete = [&] { ++completes; };
    f.tweener.to(sprite, 0, {spriteAlpha(sprite, 0.5)}, vars);
    // The check comes before any frame is run, so both the value and the completion notice have to
    // be delivered inside the call that makes the tween. Callers must expect the callback that
    // early.
    EXPECT_EQ(sprite.alpha(), 0.5f);
    EXPECT_EQ(completes, 1);
    f.run(5);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, KillStopsChangesAndNotices) {
    Frames f;
    Sprite a, b;
    int notices = 0;
    TweenVars vars;
    vars.onUpdate = [&] { ++notices; };
    vars.onComplete = [&] { ++notices; };
    auto one = f.tweener.to(a, 1, {spriteX(a, 100)}, vars);
    auto two = f.tweener.to(a, 1, {spriteY(a, 100)}, vars);
    auto other = f.tweener.to(b, 1, {spriteX(b, 100)});
    f.run(6);
    const int before = notices;
    const float x = a.x(), y = a.y();
    EXPECT_TRUE(f.tweener.isTweening(&a));
    f.tweener.killTweensOf(&a);
    EXPECT_FALSE(f.tweener.isTweening(&a));
    f.run(60);
    EXPECT_EQ(notices, before);
    EXPECT_EQ(a.x(), x);
    EXPECT_EQ(a.y(), y);
    EXPECT_TRUE(one->killed() && two->killed());
    // The tween on the other sprite is the control, and it reaches its end undisturbed.
    EXPECT_EQ(b.x(), 100);
    // Restarting revives a paused or finished tween, but not a killed one.
    one->restart();  // killed for good
    f.run(5);
    EXPECT_EQ(a.x(), x);
    other->kill();
    EXPECT_TRUE(f.tweener.tweensOf(&b).empty());
}

TEST(Tween, TweenOfADisposedOwnerLapsesWithoutTouchingIt) {
    Frames f;
    Sprite sprite;
    int completes = 0;
    TweenVars vars;
    vars.onComplete = [&] { ++completes; };
    // No owner is set in the options; the lifetime comes with the sprite's own property.
    auto tween = f.tweener.to(sprite, 0.5, {spriteX(sprite, 100)}, vars);  // owned by the sprite
    f.run(6);
    const float x = sprite.x();
    sprite.dispose();
    f.run(60);
    EXPECT_EQ(sprite.x(), x);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(tween->killed());
}

// One field for each numeric kind, so that writing back through int, double and float is covered.
struct Record {
    int score = 0;
    double ratio = 0;
    float scale = 1;
};

TEST(Tween, PlainRecordFieldsOfEveryNumericKind) {
    Frames f;
    Record record;
    const TweenVars vars = testing::linear();
    f.tweener.to(record, 1.0,
                 {TweenProperty::of(record, &Record::score, 10), TweenProperty::of(record, &Record::ratio, 1),
                  TweenProperty::of(record, &Record::scale, 2)},
                 vars);
    f.run(57);  // 0.95 s: the whole number is cut toward zero
    // The exact value is 9.5, which is stored as 9. The float field starts at 1, so it stands at
    // 1.95 at the same moment.
    EXPECT_EQ(record.score, 9);
    EXPECT_NEAR(record.ratio, 0.95, 1e-9);
    EXPECT_NEAR(record.scale, 1.95f, 1e-5);
    f.run(3);
    EXPECT_EQ(record.score, 10);
    // Properties are told apart by name, so two fields of one record must not share one.
    EXPECT_TRUE(TweenProperty::of(record, &Record::score, 0).name !=
                TweenProperty::of(record, &Record::ratio, 0).name);
}

TEST(Tween, CountingDownCutsTowardZero) {
    Frames f;
    int shown = 10;
    const TweenVars vars = testing::linear();
    f.tweener.to(shown, 1.0, {TweenProperty::of(shown, 0)}, vars);
    f.run(1);
    // After one frame the value is 9.83, and the first step down shows immediately; rounding would
    // still show 10.
    EXPECT_EQ(shown, 9);
}

TEST(Tween, TweensOutlivingTheirTweenerStopQuietly) {
    Sprite sprite;
    std::shared_ptr<Tween> tween;
    {
        Frames f;
        // The handle outlives the block, while the tweener is destroyed at its end.
        tween = f.tweener.to(sprite, 1, {spriteX(sprite, 100)});
        f.run(6);
    }
    tween->restart();
    // Seeking still writes the value without a tweener, so the sprite itself must be alive here.
    tween->seek(0.5);
    EXPECT_NEAR(sprite.x(), 100 * Easing::quadOut(0.5), 1e-4);
}

TEST(Tween, CallbacksMayStartAndKillTweensMidFrame) {
    Frames f;
    Sprite a, b;
    TweenVars vars;
    vars.onComplete = [&] {
        // This runs inside the frame that completes the first tween. It kills the second tween of
        // the same target and adds a new one while the tweener is still working through its frame.
        f.tweener.killTweensOf(&a);
        f.tweener.to(b, 0.1, {spriteX(b, 5)});
    };
    f.tweener.to(a, 0.1, {spriteX(a, 1)}, vars);
    f.tweener.to(a, 0.5, {spriteY(a, 1)});
    f.run(6);
    EXPECT_EQ(b.x(), 0);  // starts moving on the next frame
    f.run(6);
    EXPECT_EQ(b.x(), 5);
    EXPECT_LT(a.y(), 1);
    // 42 frames in all, past the 30 the y tween needed, so a value below 1 now proves that it was
    // stopped.
    f.run(30);
    EXPECT_LT(a.y(), 1);  // killed by the first one's completion
}

TEST(Tween, NonsenseTimesLeaveTweensWhereTheyAre) {
    Frames f;
    Sprite sprite;
    auto tween = f.tweener.to(sprite, 1, {spriteX(sprite, 100)});
    f.run(30);
    const float x = sprite.x();
    // Not-a-number fails every ordinary comparison, so it can slip past a range check and spoil
    // the stored time for good.
    tween->seek(std::nan(""));
    f.tweener.advanceTime(std::nan(""));
    f.tweener.advanceTime(-1);
    EXPECT_EQ(sprite.x(), x);
    EXPECT_DOUBLE_EQ(tween->totalTime(), 0.5);
    f.run(30);
    // The remaining 30 frames finish the tween on time, which shows that the rejected calls
    // neither added nor lost any.
    EXPECT_EQ(sprite.x(), 100);
}

}  // namespace
}  // namespace platform

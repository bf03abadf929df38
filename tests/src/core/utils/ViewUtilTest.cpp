/*
 * Drives the view helpers against real display objects and checks what is left on those objects
 * once simulated time has passed. The helpers animate through a tweener and a juggler reached by
 * static pointers, so the fixture installs its own pair before a test and removes it afterwards.
 * Nothing moves by itself: a test calls a helper, steps the clock with frames(), then reads
 * positions, filters or callback records. Touch tests do the same through a stage, where a queued
 * touch takes effect when the stage advances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace dromly {
namespace {

using platform::Point;
using platform::TouchPhase;
using platform::Value;

constexpr double FRAME = 1.0 / 60;

// Owns the clocks that the helpers reach through static pointers. The pointers are cleared in
// TearDown, before the members they point to are destroyed, and the random draw is reset there so
// that a fixed one does not leak into the next test.
class ViewUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        AlignUtil::TWEENER = &tweener;
        ViewUtil::JUGGLER = &juggler;
    }
    void TearDown() override {
        AlignUtil::TWEENER = nullptr;
        ViewUtil::JUGGLER = nullptr;
        RandomSource::setDraw({});
    }
    // Turns seconds into a whole number of steps at 60 per second by rounding: 0.05 gives 3 steps
    // and 0.35 gives 21. Stepping in frames instead of one large jump lets tests see values in the
    // middle of an animation. Calling frames(FRAME) advances exactly one step.
    void frames(double seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            tweener.advanceTime(FRAME);
            juggler.advanceTime(FRAME);
        }
    }

    platform::Tweener tweener;
    platform::Juggler juggler;
};

TEST_F(ViewUtilTest, TextFieldsFromArgumentsAndStyles) {
    auto plain = ViewUtil::createTextField("font_regular", 18, 0x336699, 120, 30,
                                           {std::make_shared<platform::GlowFilter>()}, "left", true, 0.5);
    EXPECT_EQ(plain->text(), "");
    EXPECT_EQ(plain->fontName(), "font_regular");
    EXPECT_EQ(plain->fontSize(), 18);
    EXPECT_EQ(plain->color(), 0x336699u);
    EXPECT_TRUE(plain->bold());
    EXPECT_EQ(plain->hAlign(), "left");
    EXPECT_FLOAT_EQ(plain->alpha(), 0.5f);
    EXPECT_TRUE(plain->autoScale());
    EXPECT_FALSE(plain->touchable());
    EXPECT_EQ(plain->boxWidth(), 120);
    EXPECT_EQ(plain->boxHeight(), 30);
    EXPECT_EQ(plain->nativeFilters().size(), 1u);

    TextStyle style(Value{{"font", "font_bold"},
                          {"size", 24},
                          {"width", 200},
                          {"height", 50},
                          {"x", 10},
                          {"autoScale", false},
                          {"offsets", {{"x", 1}, {"y", 2}}}});
    auto styled = ViewUtil::createTextFieldFromStyle(style);
    EXPECT_EQ(styled->fontName(), "font_bold");
    EXPECT_EQ(styled->boxWidth(), 200);
    // The offset is added to the position: x is 10 + 1, and y, which the style leaves out, is 0 +
    // 2.
    EXPECT_EQ(Point(styled->x(), styled->y()), Point(11, 2));
    EXPECT_FALSE(styled->autoScale());
    EXPECT_FALSE(styled->touchable());
}

// Adds a stage with a 100 x 100 button in its top left corner, so (10, 10) hits it and (200, 200)
// misses it while still lying on the stage. Callbacks append to calls, which makes both their
// order and their arguments comparable.
class TouchActionsTest : public ViewUtilTest {
protected:
    void SetUp() override {
        ViewUtilTest::SetUp();
        stage = std::make_shared<platform::Stage>(400, 300);
        button = std::make_shared<platform::Quad>(100, 100);
        stage->addChild(button);
    }
    // The touch is only queued by the first call. Advancing the stage processes it, so calls is up
    // to date when this returns.
    void touch(TouchPhase phase, float x, float y) {
        stage->touchProcessor().enqueue(0, phase, x, y);
        stage->advanceTime(FRAME);
    }
    // Builds an action that logs its name followed by the arguments it got. Text arguments appear
    // in quotes because dump() writes them as JSON. The action keeps a pointer to the fixture and
    // must not run after the test has ended.
    TouchActions::Action record(std::string name) {
        return [this, name](const TouchActions::Arguments& args) {
            std::string entry = name;
            for (const Value& arg : args)
                entry += " " + arg.dump();
            calls.push_back(entry);
        };
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Quad> button;
    std::vector<std::string> calls;
};

TEST_F(TouchActionsTest, EachPhaseCallsItsCallbackWithItsArguments) {
    TouchActions actions;
    actions.onPress = record("press");
    // Each phase has its own argument list: one value here, an empty list for the release, none
    // set for the move and two values for the roll over. The last two entries without arguments
    // show that an unset list and an empty one call the action alike.
    actions.onPressParams = TouchActions::Arguments{-1};
    actions.onRelease = record("release");
    actions.onReleaseParams = TouchActions::Arguments{};
    actions.onMove = record("move");
    actions.onRollOver = record("over");
    actions.onRollOverParams = TouchActions::Arguments{"a", 2};
    actions.onRollOut = record("out");
    ViewUtil::addTouchAction(button.get(), actions);
    EXPECT_TRUE(button->useHandCursor());

    // Hovering in and then out gives "over" and "out" before any press. The later press, move and
    // release stay inside the button, so they add no further roll entries.
    touch(TouchPhase::Hover, 10, 10);
    touch(TouchPhase::Hover, 200, 200);
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Moved, 20, 20);
    touch(TouchPhase::Ended, 20, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"over \"a\" 2", "out", "press -1", "move", "release"}));
}

TEST_F(TouchActionsTest, OnlyPressCallsNothingOnRelease) {
    TouchActions actions;
    actions.onPress = record("press");
    actions.onPressParams = TouchActions::Arguments{-1};
    ViewUtil::addTouchAction(button.get(), actions, false);
    EXPECT_FALSE(button->useHandCursor());
    // Two full presses show that the listener stays in place after the first, and that a release
    // without a callback passes silently.
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::Began, 10, 10);
        touch(TouchPhase::Ended, 10, 10);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"press -1", "press -1"}));
}

TEST_F(TouchActionsTest, ClearingPreviousReplacesKeepingAddsAndClearRemovesAll) {
    TouchActions first, second;
    first.onPress = record("first");
    second.onPress = record("second");
    ViewUtil::addTouchAction(button.get(), first);
    // With the default arguments a second call drops the listeners of the first, so one tap logs
    // "second" alone.
    ViewUtil::addTouchAction(button.get(), second);
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Ended, 10, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    calls.clear();
    // The last argument set to false keeps what is already attached. Both actions then run in the
    // order they were added.
    ViewUtil::addTouchAction(button.get(), first, true, false);
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Ended, 10, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));

    calls.clear();
    ViewUtil::clearTouchActions(button.get());
    EXPECT_FALSE(button->useHandCursor());
    touch(TouchPhase::Began, 10, 10);
    EXPECT_TRUE(calls.empty());
    // Neither call has an expectation: a missing set of actions and a null target must simply be
    // accepted without a crash.
    ViewUtil::addTouchAction(button.get(), std::nullopt);
    ViewUtil::addTouchAction(nullptr, first);
}

TEST_F(ViewUtilTest, PlayAndDisposeCallsBackOnceTheClipIsGone) {
    auto texture = platform::Texture::empty(10, 10);
    // Three images at 30 per second last 0.1 s. The check after 0.05 s therefore falls in the
    // middle of the clip, and the one after 0.15 s falls past its end.
    auto clip = std::make_shared<platform::MovieClip>(
        std::vector<platform::TexturePtr>{texture, texture, texture}, 30);
    platform::Sprite parent;
    parent.addChild(clip);
    // Starting on the last image makes the later check for image 0 prove that playing rewinds the
    // clip first.
    clip->setCurrentFrame(2);
    bool disposedFirst = false;
    int called = 0;
    // The callback looks at the clip at the moment it runs, which proves the order: disposed and
    // detached first, callback second. The test's own shared pointer keeps the clip alive for
    // this.
    ViewUtil::playAndDispose(clip, [&] {
        ++called;
        disposedFirst = clip->disposed() && clip->parent() == nullptr;
    });
    EXPECT_EQ(clip->currentFrame(), 0);
    frames(0.05);
    EXPECT_EQ(called, 0);
    frames(0.1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(disposedFirst);
    EXPECT_FALSE(juggler.contains(clip.get()));
    EXPECT_EQ(parent.numChildren(), 0);
}

TEST_F(ViewUtilTest, FadeAndShrinkEndRemovedOrHidden) {
    // Both endings run through the same steps: with destroy the objects are disposed and leave the
    // parent, without it they stay as hidden children.
    for (bool destroy : {true, false}) {
        platform::Sprite parent;
        auto faded = std::make_shared<platform::Quad>(20, 20);
        auto shrunk = std::make_shared<platform::Quad>(20, 20);
        parent.addChild(faded);
        parent.addChild(shrunk);
        shrunk->setX(50);
        ViewUtil::fade(faded.get(), 0.3, destroy);
        ViewUtil::shrink(shrunk.get(), 0.3, destroy);
        // Shrinking has to pull towards the middle, so the pivot moves to the centre of the 20 x
        // 20 quad. The position moves by the same amount, from (50, 0) to (60, 10), or the quad
        // would jump.
        EXPECT_EQ(Point(shrunk->pivotX(), shrunk->pivotY()), Point(10, 10));
        EXPECT_EQ(Point(shrunk->x(), shrunk->y()), Point(60, 10));  // seen where it was
        // The extra 0.05 s leaves room for the rounding that builds up over the 18 steps of a 0.3
        // s animation.
        frames(0.35);
        EXPECT_EQ(faded->disposed(), destroy);
        EXPECT_EQ(shrunk->disposed(), destroy);
        if (destroy) {
            EXPECT_EQ(parent.numChildren(), 0);
        } else {
            EXPECT_EQ(parent.numChildren(), 2);
            EXPECT_FALSE(faded->visible());
            // A faded object gets its full alpha back and only needs to be made visible again. A
            // shrunk one keeps a scale of 0, so a caller that shows it again must also restore the
            // scale.
            EXPECT_FLOAT_EQ(faded->alpha(), 1);
            EXPECT_FALSE(shrunk->visible());
            EXPECT_FLOAT_EQ(shrunk->scaleX(), 0);
            EXPECT_FLOAT_EQ(shrunk->scaleY(), 0);
        }
    }
}

// A one second move to x = 100 is started and then overtaken by a short fade. Running for 1.1 s
// would finish the move if it were still alive, so x staying at 0 and the silent callback show
// that it was stopped.
TEST_F(ViewUtilTest, FadeReplacesRunningTweens) {
    platform::Quad quad(10, 10);
    bool otherDone = false;
    platform::TweenVars vars;
    vars.onComplete = [&] { otherDone = true; };
    tweener.to(
        static_cast<platform::DisplayObject&>(quad), 1,
        {platform::TweenProperty::of(static_cast<platform::DisplayObject&>(quad), "x",
                                     &platform::DisplayObject::x, &platform::DisplayObject::setX, 100)},
        vars);
    ViewUtil::fade(&quad, 0.1, false);
    frames(1.1);
    EXPECT_FALSE(otherDone);
    EXPECT_EQ(quad.x(), 0);
}

TEST_F(ViewUtilTest, JiggleHopsWigglesAndSettles) {
    RandomSource::setDraw([] { return 0.5; });  // starts after half a second
    platform::Quad quad(20, 20);
    quad.setY(100);
    auto timeline = ViewUtil::jiggle(&quad, 2, 3, 0, 1);
    ASSERT_TRUE(timeline);
    const float startY = quad.y();  // after the pivot moved
    // 0.1 up, 3 x 0.1 wiggle, 0.1 back at double speed, after a delay of up to 1 s.
    EXPECT_NEAR(timeline->duration(), 0.5, 1e-9);
    EXPECT_NEAR(timeline->delay(), 0.5, 1e-9);
    float highest = startY, widest = 0;
    // Two seconds cover the 0.5 s delay and the 0.5 s motion. The extremes are sampled on each
    // frame because the quad is back at rest by the end, where a single look would show nothing.
    for (int i = 0; i < 120; ++i) {
        frames(FRAME);
        // The y axis points down, so the highest point is the smallest y.
        highest = std::min(highest, quad.y());
        widest = std::max(widest, std::abs(quad.rotation()));
    }
    // The top of the hop can fall between two frames, hence the wide tolerance of half a pixel.
    EXPECT_NEAR(highest, startY - 10, 0.5);
    EXPECT_NEAR(widest, M_PI / 12, 1e-3);
    EXPECT_NEAR(quad.y(), startY, 1e-3);
    EXPECT_NEAR(quad.rotation(), 0, 1e-6);
}

TEST_F(ViewUtilTest, GreyOutDesaturatesAtOnceOrOverTime) {
    platform::ColorMatrixFilter grey;
    grey.adjustSaturation(-1);
    platform::Quad now(10, 10);
    now.setFilter(std::make_shared<platform::GlowFilter>());
    ViewUtil::greyOut(&now);
    // The cast succeeds only if the glow set before has been replaced by a colour filter.
    auto filter = std::dynamic_pointer_cast<platform::ColorMatrixFilter>(now.filter());
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->matrix(), grey.matrix());

    platform::Quad later(10, 10);
    ViewUtil::greyOut(&later, 0.5);
    // The filter is attached at once and then changed in place: this pointer, taken before any
    // time passes, later shows the final grey matrix.
    auto gradual = std::dynamic_pointer_cast<platform::ColorMatrixFilter>(later.filter());
    ASSERT_TRUE(gradual);
    // This is halfway through the 0.5 s. Linear progress would give a saturation change of exactly
    // -0.5, the matrix used for comparison.
    frames(0.25);
    platform::ColorMatrixFilter half;
    half.adjustSaturation(-0.5f);
    EXPECT_NE(gradual->matrix(), half.matrix());  // eased, not linear
    EXPECT_NE(gradual->matrix(), grey.matrix());
    frames(0.3);
    // The gradual path builds up rounding errors, so entries are compared with a tolerance, unlike
    // the immediate case above.
    for (size_t i = 0; i < grey.matrix().size(); ++i)
        EXPECT_NEAR(gradual->matrix()[i], grey.matrix()[i], 1e-5) << i;
}

TEST_F(ViewUtilTest, ResetPutsTheTransformBack) {
    platform::Quad quad(10, 10);
    quad.setRotation(1), quad.setScale(3), quad.setPivotX(4), quad.setX(9), quad.setY(8), quad.setAlpha(0.2f);
    ViewUtil::reset(&quad);
    EXPECT_EQ(quad.rotation(), 0);
    EXPECT_EQ(Point(quad.scaleX(), quad.scaleY()), Point(1, 1));
    EXPECT_EQ(Point(quad.pivotX(), quad.pivotY()), Point(0, 0));
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(0, 0));
    EXPECT_EQ(quad.alpha(), 1);
}

TEST_F(ViewUtilTest, LayoutRecordsBecomePointsRectanglesAndPositions) {
    // The x value is text on purpose: layout records may hold numbers as text, and "12" must read
    // as 12.
    const Value record = Value::parse(R"({"x": "12", "y": 0, "width": 30, "height": 40})");
    EXPECT_EQ(ViewUtil::toPoint(&record), Point(12, 0));
    EXPECT_EQ(ViewUtil::toRectangle(&record), platform::Rectangle(12, 0, 30, 40));
    EXPECT_EQ(ViewUtil::toPoint(nullptr), Point(0, 0));
    EXPECT_EQ(ViewUtil::toRectangle(nullptr), platform::Rectangle());

    platform::Quad quad(10, 10);
    quad.setY(55);
    // The shift is added to the coordinates the record names: 12 + 1 = 13 and 0 + 1 = 1, replacing
    // the old y of 55.
    ViewUtil::position(&quad, &record, Point(1, 1));
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(13, 1));  // a zero counts
    const Value onlyX = Value{{"x", 5}};
    // A coordinate missing from the record leaves the quad's own value alone, so y stays at 1.
    ViewUtil::position(&quad, &onlyX);
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(5, 1));
    // Without a record nothing moves, and even the shift of 100 is ignored.
    ViewUtil::position(&quad, nullptr, Point(100, 100));
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(5, 1));
}

TEST_F(ViewUtilTest, UprightArrowBobsStraightUpAndDown) {
    // The image is taller than wide, so the pivot lands at the middle of its bottom edge, (20,
    // 80), and that point is placed at the target.
    auto arrow = ViewUtil::showArrow(platform::Texture::empty(40, 80), Point(100, 200));
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->touchable());
    EXPECT_EQ(Point(arrow->pivotX(), arrow->pivotY()), Point(20, 80));
    float low = 200, high = 200;
    // Sideways drift is checked on each of the 90 frames. The range found is 180 to 200: the arrow
    // rises 20 from its target and does not sink below it.
    for (int i = 0; i < 90; ++i) {
        frames(FRAME);
        EXPECT_NEAR(arrow->x(), 100, 1e-3);
        low = std::max(low, arrow->y());
        high = std::min(high, arrow->y());
    }
    EXPECT_NEAR(low, 200, 1e-3);
    EXPECT_NEAR(high, 180, 1e-3);
}

TEST_F(ViewUtilTest, HorizontalArrowBobsAlongItsAngle) {
    // An image wider than tall gets its pivot at the middle of the left edge, (0, 20). Turned by a
    // quarter circle, the arrow travels along y: after 0.3 s it is 10 away from its start with x
    // unchanged.
    auto arrow = ViewUtil::showArrow(platform::Texture::empty(80, 40), Point(0, 0), M_PI / 2, 2, 0.3, 10);
    EXPECT_EQ(Point(arrow->pivotX(), arrow->pivotY()), Point(0, 20));
    EXPECT_FLOAT_EQ(arrow->scaleX(), 2);
    frames(0.3);
    EXPECT_NEAR(arrow->x(), 0, 1e-3);
    EXPECT_NEAR(arrow->y(), 10, 1e-3);

    // A NaN angle leaves the arrow unrotated, a distance of 0 keeps it in place, and a given pivot
    // wins over the one derived from the image's shape.
    auto still = ViewUtil::showArrow(platform::Texture::empty(80, 40), Point(5, 5), std::nan(""), 1, 0.3, 0,
                                     Point(1, 2));
    EXPECT_EQ(still->rotation(), 0);
    EXPECT_EQ(Point(still->pivotX(), still->pivotY()), Point(1, 2));
    frames(0.3);
    EXPECT_EQ(Point(still->x(), still->y()), Point(5, 5));
}

}  // namespace
}  // namespace dromly

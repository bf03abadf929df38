/*
 * Drives a TouchSheet, a viewport over larger content that can be dragged, thrown, scrolled by
 * code and zoomed by wheel or pinch. Touches and frames are simulated, and the tests check the
 * content's bounds, its scale and the exact order of the events sent. The fixture logs event types
 * in one list and the vertical edge codes in another, 1 for the top and -1 for the bottom. Many
 * tests clear the log after the drag, so that it holds just what the release causes. Several
 * settings are static and are therefore reset before a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UiFrameFixture.h"
#include "core/events/ScreenEvent.h"
#include "core/ui/TouchSheet.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"
#include "platform/display/MouseWheelEvent.h"
#include "platform/display/Quad.h"

namespace dromly {
namespace {

using platform::Point;
using platform::Rectangle;
using platform::TouchPhase;

// Content of 768 x 4000 under a viewport of 768 x 1024, starting 100 above the top edge. It can
// move vertically between y 0 and 1024 - 4000 = -2976, and sideways not at all.
class TouchSheetTest : public testing::UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        // These are shared by all sheets; the expected numbers below rest on the values set here.
        TouchSheet::ROUND_COORDINATES = false;
        TouchSheet::THROW_INERTIA_DELAY = 0.45;
        TouchSheet::MIN_DRAG_DISTANCE = 3;
        TouchSheet::MIN_THROW_DISTANCE = 5;
        content = std::make_shared<platform::Quad>(768, 4000);
        content->setY(-100);
        sheet = std::make_shared<TouchSheet>(content, Rectangle(0, 0, 768, 1024));
        stage->addChild(sheet);
        for (const std::string& type :
             {platform::Event::CHANGE, platform::Event::COMPLETE, platform::Event::SCROLL})
            sheet->addEventListener(
                type, platform::EventListener([this, type](platform::Event&) { log.push_back(type); }));
        sheet->addEventListener(ScreenEvent::CONTENT_BOUNDS_ADJUSTED,
                                platform::EventListener([this](platform::Event& e) {
                                    auto* screen = dynamic_cast<ScreenEvent*>(&e);
                                    // The fatal assertion returns from the listener, so the null
                                    // pointer is not used below.
                                    ASSERT_NE(screen, nullptr);
                                    codes.push_back(screen->vBoundsCode());
                                    log.push_back("edge");
                                }));
    }
    void TearDown() override {
        TouchSheet::ROUND_COORDINATES = false;
        UiFrameFixture::TearDown();
    }
    // Reads the bounds as the sheet sees them and not the content's y, which differ once the
    // content has a pivot.
    float top() const { return sheet->contentBounds().top(); }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(log.begin(), log.end(), type));
    }

    // Drags with one finger through the points and leaves it down.
    void dragThrough(std::vector<Point> points) {
        touch(1, TouchPhase::Began, points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            touch(1, TouchPhase::Moved, points[i].x, points[i].y);
    }
    void release(Point at) { touch(1, TouchPhase::Ended, at.x, at.y); }

    std::shared_ptr<platform::Quad> content;
    std::shared_ptr<TouchSheet> sheet;
    std::vector<std::string> log;
    std::vector<int> codes;
};

TEST_F(TouchSheetTest, AThrowIntoTheTopEdgeReportsItAndLeavesTheContentWhereTheDragLeftIt) {
    content->setY(-160);
    // Moving the bounding point away from the top is what allows the report: the next test makes
    // the same drag without it, gets no code and settles at the top instead.
    sheet->setBoundingPoint({0, -300});
    dragThrough({{100, 500}, {100, 520}, {100, 560}});
    // The finger travelled 60 down, from 500 to 560, so the top goes from -160 to -100.
    ASSERT_FLOAT_EQ(top(), -100);
    log.clear();
    // The last movement was 40, well over MIN_THROW_DISTANCE, so this release is a throw.
    release({100, 560});
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_FLOAT_EQ(top(), -100);
    // Waiting shows that no inertia tween was started, which also explains the missing COMPLETE.
    seconds(1);
    EXPECT_FLOAT_EQ(top(), -100);
    EXPECT_EQ(count(platform::Event::COMPLETE), 0);
    EXPECT_TRUE(sheet->enabled());  // only a direct scroll switches the sheet off
}

TEST_F(TouchSheetTest, AThrowPastTheBoundingPointSettlesAtTheTopInTheInertiaTween) {
    content->setY(-160);
    dragThrough({{100, 500}, {100, 520}, {100, 560}});
    log.clear();
    release({100, 560});
    EXPECT_TRUE(codes.empty());
    // The release itself reports nothing; both events wait for the end of the tween.
    EXPECT_TRUE(log.empty());
    // 26 frames are about 0.433 s, just short of the 0.45 s the tween lasts, so the content is
    // still on its way.
    frames(26);
    EXPECT_GT(top(), -100);
    EXPECT_LT(top(), 0);
    EXPECT_EQ(count(platform::Event::COMPLETE), 0);
    frame();  // 27 frames = 0.45 s
    EXPECT_FLOAT_EQ(top(), 0);
    // One change for the whole tween: the frames in between are not reported.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "complete"}));
}

TEST_F(TouchSheetTest, ASmallLastMovementIsNoThrow) {
    content->setY(-160);
    // The whole drag is 14 long, but the last movement of 4 decides, and that is below the 5
    // needed for a throw.
    dragThrough({{100, 500}, {100, 510}, {100, 514}});
    log.clear();
    release({100, 514});
    // The content rests where the drag left it: -160 + 14 = -146.
    EXPECT_FLOAT_EQ(top(), -146);
    EXPECT_EQ(log, (std::vector<std::string>{"change", "complete"}));
    seconds(1);
    EXPECT_FLOAT_EQ(top(), -146);
}

TEST_F(TouchSheetTest, DraggingStopsAtTheTopEdgeAndReleasingThereReportsNothing) {
    dragThrough({{100, 500}, {100, 700}});
    // 200 down from -100 would put the top at 100, so it is held at the edge.
    EXPECT_FLOAT_EQ(top(), 0);
    // The position is worked out from the press point and not from the previous step: -100 + 99.6
    // = -0.4. Adding the last movement to the held position would have given -100.4.
    touch(1, TouchPhase::Moved, 100, 599.6f);  // top -0.4 rounds to 0: held at 0
    EXPECT_FLOAT_EQ(top(), 0);
    touch(1, TouchPhase::Moved, 100, 601.6f);  // last movement 2: no throw
    log.clear();
    release({100, 601.6f});
    EXPECT_TRUE(codes.empty());
    EXPECT_FLOAT_EQ(top(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"change", "complete"}));
}

TEST_F(TouchSheetTest, DraggingStopsAtTheBottomEdgeAndSidewaysAtBothSides) {
    dragThrough({{100, 900}, {160, 900 - 3500}});
    // Without the limit the top would be at -3600 and the bottom at 400, leaving the viewport
    // partly empty.
    EXPECT_FLOAT_EQ(sheet->contentBounds().bottom(), 1024);
    // The finger also moved 60 to the right, but content as wide as the viewport has no room to
    // move sideways.
    EXPECT_FLOAT_EQ(sheet->contentBounds().left(), 0);
}

TEST_F(TouchSheetTest, ScrollerToleranceRelaxesTheEdgesTwiceWhileDragging) {
    sheet->setScrollerTolerance(20);
    // The bounding point has to be out of the way, because at its default it holds the top at 0
    // and the tolerance would not show.
    sheet->setBoundingPoint({0, -1000});
    dragThrough({{100, 500}, {100, 800}});
    // The drag asks for -100 + 300 = 200 and is held at twice the tolerance of 20.
    EXPECT_FLOAT_EQ(top(), 40);
    log.clear();
    release({100, 800});  // last movement 300 throws; t + 1 = 21 at the top reports
    EXPECT_EQ(codes, std::vector<int>{1});
}

TEST_F(TouchSheetTest, ADragStartsOnlyBeyondTheMinimumDistanceAndThenJumpsTheWholeWay) {
    touch(1, TouchPhase::Began, 100, 500);
    // A movement of exactly MIN_DRAG_DISTANCE is not yet a drag. SCROLL is sent for it all the
    // same, while CHANGE waits until the content moves.
    touch(1, TouchPhase::Moved, 100, 503);
    EXPECT_FALSE(sheet->dragging());
    EXPECT_FLOAT_EQ(top(), -100);
    EXPECT_EQ(count(platform::Event::SCROLL), 1);
    EXPECT_EQ(count(platform::Event::CHANGE), 0);
    touch(1, TouchPhase::Moved, 100, 503.1f);
    EXPECT_TRUE(sheet->dragging());
    // The first 3 units are not lost: the content jumps by the full 3.1, from -100 to -96.9.
    EXPECT_NEAR(top(), -96.9, 1e-4);
    EXPECT_EQ(count(platform::Event::SCROLL), 2);
    EXPECT_EQ(count(platform::Event::CHANGE), 1);
}

TEST_F(TouchSheetTest, RoundCoordinatesKeepsTheContentOnWholeUnits) {
    TouchSheet::ROUND_COORDINATES = true;
    // -100 + 3.1 = -96.9, which rounds to -97.
    dragThrough({{100, 500}, {100, 503.1f}});
    EXPECT_FLOAT_EQ(content->y(), -97);
    // The new drag starts from the rounded -97, so 3.5 further gives -93.5. Rounding half away
    // from zero, as std::round does, would give -94 instead of -93.
    dragThrough({{100, 500}, {100, 503.5f}});
    EXPECT_FLOAT_EQ(content->y(), -93);  // -93.5 rounds half up
}

TEST_F(TouchSheetTest, WithTheBoundingPointAtTheTopAReleaseSettlesThereWithoutAReport) {
    sheet->setScrollerTolerance(20);
    dragThrough({{100, 500}, {100, 800}});
    EXPECT_FLOAT_EQ(top(), 0);  // the bounding point holds the top, whatever the tolerance
    release({100, 800});
    EXPECT_TRUE(codes.empty());
    // Longer than the inertia delay of 0.45 s, so a tween would have ended by now.
    seconds(0.5);
    EXPECT_FLOAT_EQ(top(), 0);
}

TEST_F(TouchSheetTest, ATapEndsWithChangeAndComplete) {
    touch(1, TouchPhase::Began, 100, 500);
    release({100, 500});
    // A tap sends the same closing pair as a drag, although the content has not moved.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "complete"}));
    EXPECT_FLOAT_EQ(top(), -100);
}

TEST_F(TouchSheetTest, ADirectScrollIntoTheEdgeSwitchesTheSheetOffReportsAndStillMoves) {
    sheet->setBoundingPoint({0, -1000});
    sheet->scroll({0, 500});
    // The edge is reported between a first change and complete, and a second change follows.
    // Listeners therefore hear of the edge before the call has finished.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "edge", "complete", "change"}));
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_FALSE(sheet->enabled());
    // The scroll asked for 400 and is cut off at the top edge.
    EXPECT_FLOAT_EQ(top(), 0);
    log.clear();
    sheet->scroll({0, -300});  // switched off until the owner has dealt with the edge
    // Being switched off blocks drags as well as scroll calls.
    dragThrough({{100, 500}, {100, 300}});
    EXPECT_FLOAT_EQ(top(), 0);
    EXPECT_TRUE(log.empty());
    // The sheet does not switch itself on again; whoever handles the edge report has to do it.
    sheet->setEnabled(true);
    sheet->scroll({0, -300});
    EXPECT_FLOAT_EQ(top(), -300);
}

TEST_F(TouchSheetTest, ScrollingIntoTheBottomReportsMinusOne) {
    sheet->scroll({0, -5000});
    EXPECT_EQ(codes, std::vector<int>{-1});
    // The request of -5000 is cut so that the bottom of the content meets the bottom of the
    // viewport.
    EXPECT_FLOAT_EQ(sheet->contentBounds().bottom(), 1024);
}

TEST_F(TouchSheetTest, ATweenedScrollCompletesAtOnceAndChangesAgainAtItsEnd) {
    sheet->scroll({0, -300}, true);
    // Both events are sent by the call itself, before the content has moved. With a tween,
    // complete does not mean that the content has arrived; the second change marks that.
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "change"}));
    EXPECT_FLOAT_EQ(top(), -100);
    seconds(0.3);
    EXPECT_FLOAT_EQ(top(), -400);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "change", "change"}));
}

TEST_F(TouchSheetTest, ScrollEnabledOffStopsScrollButNotDragging) {
    sheet->setScrollEnabled(false);
    // This flag governs scrolling by code: the call is dropped without an event, while a finger
    // can still move the content.
    sheet->scroll({0, -300});
    EXPECT_FLOAT_EQ(top(), -100);
    EXPECT_TRUE(log.empty());
    dragThrough({{100, 500}, {100, 400}});
    EXPECT_FLOAT_EQ(top(), -200);
}

TEST_F(TouchSheetTest, AutoZoomWithZoomLockedFitsTheWidthAndCentresThePosition) {
    auto big = std::make_shared<platform::Quad>(1536, 8000);
    sheet->setContents(big);
    // Replacing the content takes the old one off the sheet without disposing of it, so its owner
    // can go on using it. Disposing of the sheet is different.
    EXPECT_EQ(content->parent(), nullptr);
    EXPECT_FALSE(content->disposed());
    sheet->setLockZoom(true);
    sheet->autoZoom({768, 4000});
    // 768 / 1536 = 0.5, which makes the content 768 x 4000 on the stage.
    EXPECT_FLOAT_EQ(big->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(big->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(big->width(), 768);
    // The requested point is in the content's own units and comes to the centre of the viewport,
    // 384, 512.
    EXPECT_EQ(big->localToGlobal({768, 4000}), (Point{384, 512}));
    sheet->autoZoom({100, 100});  // near the top: as far as the edges allow, no report
    // At half scale the point lies at 50, 50; centring it would need the content at 334, 462,
    // which the edges do not allow. Unlike scroll, this neither reports the edge nor switches the
    // sheet off.
    EXPECT_EQ((Point{big->x(), big->y()}), (Point{0, 0}));
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(sheet->enabled());
}

TEST_F(TouchSheetTest, AutoZoomWithZoomUnlockedOnlyZoomsOut) {
    content->setScale(2);
    sheet->autoZoom({768, 4000});
    // Zoomed to 2 the content is 1536 wide and returns to the width of the viewport. The requested
    // point is not used here: the content goes to 0, 0.
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    EXPECT_EQ((Point{content->x(), content->y()}), (Point{0, 0}));
}

TEST_F(TouchSheetTest, ANewViewportRefitsAndMovesTheClip) {
    auto clipped = std::make_shared<TouchSheet>(std::make_shared<platform::Quad>(2000, 500),
                                                Rectangle(0, 0, 768, 1024), 0, 0, true);
    EXPECT_EQ(clipped->clipRect(), Rectangle(0, 0, 768, 1024));
    clipped->setViewport({0, 50, 1024, 768});
    EXPECT_EQ(clipped->clipRect(), Rectangle(0, 50, 1024, 768));
    // The content is 500 high, so filling the new height of 768 takes a scale of 1.536.
    EXPECT_FLOAT_EQ(clipped->contents()->height(), 768);  // wider than high: the height fits
    // The fixture's sheet was built without the last constructor argument and has no clip.
    EXPECT_FALSE(sheet->clipRect().has_value());
}

TEST_F(TouchSheetTest, WheelZoomsAboutThePointerUpToTheZoomTolerance) {
    sheet->setZoomTolerance(0.05);
    // The content point under the pointer is noted before zooming, so the test can check that it
    // stays under the pointer.
    Point under = content->globalToLocal({384, 500});
    wheel(384, 500, 3);
    // One wheel unit adds a hundredth, so three give 1.03.
    EXPECT_FLOAT_EQ(content->scaleX(), 1.03f);
    EXPECT_FLOAT_EQ(content->scaleY(), 1.03f);
    Point now = content->localToGlobal(under);
    EXPECT_NEAR(now.x, 384, 1e-3);
    EXPECT_NEAR(now.y, 500, 1e-3);
    EXPECT_EQ(count(platform::Event::CHANGE), 1);
    wheel(384, 500, 3);
    // Three more units would go past 1.05, the limit set by the zoom tolerance, so the scale stops
    // there.
    EXPECT_FLOAT_EQ(content->scaleX(), 1.05f);
    EXPECT_FLOAT_EQ(content->scaleY(), 1.05f);
}

TEST_F(TouchSheetTest, WheelIsIgnoredWhenLockedDisabledCoveredOrSettling) {
    // The tolerance leaves room to zoom, so an unchanged scale below means the wheel was ignored
    // and not that the limit was reached.
    sheet->setZoomTolerance(0.1);
    sheet->setLockZoom(true);
    wheel(384, 500, 3);
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    sheet->setLockZoom(false);
    sheet->setEnabled(false);
    wheel(384, 500, 3);
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    sheet->setEnabled(true);
    auto cover = std::make_shared<platform::Quad>(100, 100);
    // Added after the sheet, the cover lies on top of it in the corner where the next wheel turn
    // points.
    stage->addChild(cover);
    wheel(50, 50, 3);
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    cover->removeFromParent();
    // A tweened scroll is under way during the next wheel turn; zooming then would work against
    // the tween's target.
    sheet->scroll({0, -300}, true);
    wheel(384, 500, 3);
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    seconds(0.3);
    EXPECT_FLOAT_EQ(top(), -400);
    // With the tween over, the same turn takes effect.
    wheel(384, 500, 3);
    EXPECT_FLOAT_EQ(content->scaleX(), 1.03f);
}

TEST_F(TouchSheetTest, AWheelZoomDropsThePressPointOfAHeldTouch) {
    touch(1, TouchPhase::Began, 100, 500);
    wheel(384, 500, 1);
    float before = top();
    // 100 units are far beyond the drag threshold. The zoom has shifted the content under the
    // finger, so measuring from the old press point would make it jump; the held touch no longer
    // starts a drag.
    touch(1, TouchPhase::Moved, 100, 400);
    EXPECT_FALSE(sheet->dragging());
    EXPECT_FLOAT_EQ(top(), before);
}

TEST_F(TouchSheetTest, PinchZoomsAtATenthOfItsStrengthAboutTheFingersMidpoint) {
    sheet->setZoomTolerance(0.5);
    // Both fingers are queued before a single frame, so the sheet meets them together and not as
    // one finger starting a drag.
    stage->touchProcessor().enqueue(1, TouchPhase::Began, 300, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Began, 500, 500);
    frame();
    Point under = content->globalToLocal({400, 500});
    stage->touchProcessor().enqueue(1, TouchPhase::Moved, 250, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Moved, 550, 500);
    frame();
    // The fingers go from 200 to 300 apart, a ratio of 1.5, of which a tenth of the excess is
    // applied.
    EXPECT_FLOAT_EQ(content->scaleX(), 1.05f);  // 0.1 x 1.5 + 0.9
    EXPECT_FLOAT_EQ(content->scaleY(), 1.05f);
    // The midpoint stays at 400, 500 during the pinch, so the content point under it must stay
    // there too.
    Point now = content->localToGlobal(under);
    EXPECT_NEAR(now.x, 400, 1e-3);
    EXPECT_NEAR(now.y, 500, 1e-3);
    EXPECT_GE(count(platform::Event::CHANGE), 1);
}

TEST_F(TouchSheetTest, PinchFollowsTheFingersAndStaysWithinTheZoomLimits) {
    sheet->setZoomTolerance(0.1);
    stage->touchProcessor().enqueue(1, TouchPhase::Began, 300, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Began, 500, 500);
    frame();
    float spread = 100;
    for (int i = 0; i < 4; ++i) {
        // The ratio is taken against the previous frame and is 1.5 in each round, so the scale
        // would go 1.05, 1.1025 and on; it is held at 1.1 from the second round.
        spread *= 1.5f;
        stage->touchProcessor().enqueue(1, TouchPhase::Moved, 400 - spread, 500);
        stage->touchProcessor().enqueue(2, TouchPhase::Moved, 400 + spread, 500);
        frame();
    }
    EXPECT_FLOAT_EQ(content->scaleX(), 1.1f);
    EXPECT_FLOAT_EQ(content->scaleY(), 1.1f);
    // Both fingers move down together: the content follows them.
    Point under = content->globalToLocal({400, 500});
    // The distance between the fingers is unchanged, giving a ratio of 1 and a factor of 0.1 + 0.9
    // = 1, so this is a pure movement.
    stage->touchProcessor().enqueue(1, TouchPhase::Moved, 400 - spread, 540);
    stage->touchProcessor().enqueue(2, TouchPhase::Moved, 400 + spread, 540);
    frame();
    EXPECT_NEAR(content->localToGlobal(under).y, 540, 1e-2);
}

TEST_F(TouchSheetTest, PinchingInCannotMakeTheContentNarrowerThanTheViewport) {
    stage->touchProcessor().enqueue(1, TouchPhase::Began, 200, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Began, 600, 500);
    frame();
    stage->touchProcessor().enqueue(1, TouchPhase::Moved, 300, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Moved, 500, 500);
    frame();
    // Halving the distance would scale by 0.05 + 0.9 = 0.95 and leave the content 729.6 wide, so
    // the lower limit keeps it at 768.
    EXPECT_FLOAT_EQ(content->width(), 768);
    EXPECT_FLOAT_EQ(sheet->contentBounds().left(), 0);
}

TEST_F(TouchSheetTest, PinchDoesNothingWithZoomLockedAndNothingOddWhenFingersCoincide) {
    sheet->setLockZoom(true);
    stage->touchProcessor().enqueue(1, TouchPhase::Began, 300, 500);
    stage->touchProcessor().enqueue(2, TouchPhase::Began, 500, 500);
    frame();
    stage->touchProcessor().enqueue(1, TouchPhase::Moved, 200, 600);
    stage->touchProcessor().enqueue(2, TouchPhase::Moved, 600, 600);
    frame();
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    EXPECT_FLOAT_EQ(top(), -100);
    // With the zoom locked the two-finger move is ignored completely: no scale, no movement and no
    // event.
    EXPECT_TRUE(log.empty());

    sheet->setLockZoom(false);
    // The first pair has to be lifted, or the next two fingers would be the third and fourth on
    // the sheet.
    stage->touchProcessor().enqueue(1, TouchPhase::Ended, 200, 600);
    stage->touchProcessor().enqueue(2, TouchPhase::Ended, 600, 600);
    frame();
    // Both fingers start on the same spot, so their distance is 0 and the ratio of 40 to 0 has no
    // finite value. The sheet must skip such a step and keep its scale.
    stage->touchProcessor().enqueue(3, TouchPhase::Began, 400, 500);
    stage->touchProcessor().enqueue(4, TouchPhase::Began, 400, 500);
    frame();
    stage->touchProcessor().enqueue(3, TouchPhase::Moved, 380, 500);
    stage->touchProcessor().enqueue(4, TouchPhase::Moved, 420, 500);
    frame();
    EXPECT_FALSE(std::isnan(content->scaleX()));
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
}

TEST_F(TouchSheetTest, ScrollPositionAndMovesToTheEnds) {
    Point pos = sheet->scrollPos();
    // The position is the distance scrolled divided by the room to scroll. Sideways that room is
    // 768 - 768 = 0, so the result is not a number and callers have to expect it.
    EXPECT_TRUE(std::isnan(pos.x));  // as wide as the viewport
    // Vertically 100 of the 4000 - 1024 = 2976 units are scrolled.
    EXPECT_FLOAT_EQ(pos.y, 100.0f / 2976);
    sheet->moveToBottom();
    EXPECT_FLOAT_EQ(content->y(), -2976);
    EXPECT_FLOAT_EQ(sheet->scrollPos().y, 1);
    sheet->moveToTop();
    EXPECT_FLOAT_EQ(sheet->scrollPos().y, 0);
    // Moving to an end is silent, unlike scroll, which reports the edge and switches the sheet
    // off.
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchSheetTest, APivotChangeAloneDoesNotMoveTheContentAsTheSheetSeesIt) {
    content->setPivotY(200);
    content->setY(100);
    // The pivot shifts the drawn content up by 200, so y 100 shows its top at 100 - 200 = -100, as
    // before.
    EXPECT_FLOAT_EQ(top(), -100);
    dragThrough({{100, 500}, {100, 450}});
    EXPECT_FLOAT_EQ(top(), -150);
    // The drag moves y by the same -50 as the top, so the pivot stays accounted for.
    EXPECT_FLOAT_EQ(content->y(), 50);
}

TEST_F(TouchSheetTest, DisposeEndsTheSubscriptionsAndTheContent) {
    sheet->dispose();
    // The sheet disposes of the content it holds, so content that is to live on has to be
    // exchanged first.
    EXPECT_TRUE(content->disposed());
    EXPECT_EQ(sheet->contents(), nullptr);
    EXPECT_FALSE(stage->hasEventListener(platform::MouseWheelEvent::MOUSE_WHEEL));
    // Wheel, scroll and a second dispose must all do nothing once the sheet has been disposed of.
    wheel(384, 500, 3);
    sheet->scroll({0, 100});
    sheet->dispose();
}

TEST_F(TouchSheetTest, TheWheelSubscriptionFollowsTheStageAndDoesNotKeepTheSheet) {
    EXPECT_TRUE(stage->hasEventListener(platform::MouseWheelEvent::MOUSE_WHEEL));
    sheet->removeFromParent();
    // The sheet listens on the stage and not on itself, so it has to unsubscribe when it is taken
    // off.
    EXPECT_FALSE(stage->hasEventListener(platform::MouseWheelEvent::MOUSE_WHEEL));
    stage->addChild(sheet);
    std::weak_ptr<TouchSheet> watch = sheet;
    // The plain pointer is kept because removeChild needs it after the fixture has given up its
    // own reference.
    auto* raw = sheet.get();
    sheet.reset();
    EXPECT_FALSE(watch.expired());  // the stage holds it as a child, the wheel does not
    stage->removeChild(raw);
    // Had the wheel listener held a shared pointer, the sheet would still be alive here.
    EXPECT_TRUE(watch.expired());
    wheel(384, 500, 3);
}

}  // namespace
}  // namespace dromly

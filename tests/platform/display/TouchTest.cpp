/*
 * Checks the way from queued input to the touch events that display objects hear. Input is put
 * into the stage's touch processor and has no effect until the stage advances, which finds the
 * targets and dispatches the events. The fixture records what two quads side by side hear, with
 * the phase and the local position; tests with nested objects add their own listeners. Ids tell
 * touches apart, and the mouse has an id of its own, which the hover tests use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/display/MouseWheelEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

using namespace platform;

namespace {

constexpr double FRAME = 1.0 / 60;

// Two quads side by side on a stage; every touch event an object hears is
// kept with the touch that concerned it (none when it was left).
class TouchScene : public ::testing::Test {
protected:
    // No phase means that the event came without a touch on the object, which is how it learns
    // that a hover has left.
    struct Heard {
        std::optional<TouchPhase> phase;
        Point local;
    };

    void SetUp() override {
        stage = std::make_shared<Stage>(400, 300);
        left = std::make_shared<Quad>(100, 100);
        right = std::make_shared<Quad>(100, 100);
        // The left quad covers x 0 to 100 and the right one 200 to 300, with a gap between them.
        right->setX(200);
        stage->addChild(left);
        stage->addChild(right);
        listen(*left, leftHeard);
        listen(*right, rightHeard);
    }

    void listen(DisplayObject& o, std::vector<Heard>& into) {
        // Holds references to the object and the list, so both must outlive the listener's last
        // call. The cast relies on events of this type being TouchEvents.
        o.addEventListener(TouchEvent::TOUCH, EventListener([&o, &into](Event& e) {
                               auto& te = static_cast<TouchEvent&>(e);
                               auto t = te.getTouch(o);
                               into.push_back({t ? std::optional(t->phase()) : std::nullopt,
                                               t ? t->getLocation(o) : Point()});
                           }));
    }

    void input(int id, TouchPhase phase, float x, float y) {
        stage->touchProcessor().enqueue(id, phase, x, y);
        // Advancing at once gives each input a frame of its own; tests that need several inputs in
        // one frame fill the queue themselves.
        stage->advanceTime(FRAME);
    }

    StagePtr stage;
    QuadPtr left;
    QuadPtr right;
    std::vector<Heard> leftHeard;
    std::vector<Heard> rightHeard;
};

}  // namespace

TEST_F(TouchScene, ATouchThatBeganOnAnObjectStaysWithItUntilItEnds) {
    input(1, TouchPhase::Began, 50, 50);
    input(1, TouchPhase::Moved, 250, 50);  // over the right quad now
    input(1, TouchPhase::Ended, 250, 50);
    ASSERT_EQ(leftHeard.size(), 3u);
    EXPECT_EQ(leftHeard[0].phase, TouchPhase::Began);
    EXPECT_EQ(leftHeard[1].phase, TouchPhase::Moved);
    EXPECT_EQ(leftHeard[2].phase, TouchPhase::Ended);
    // The position is in the left quad's space and lies far beyond its width of 100: a held touch
    // is not bound to the object's area.
    EXPECT_FLOAT_EQ(leftHeard[2].local.x, 250);
    EXPECT_TRUE(rightHeard.empty());
}

TEST_F(TouchScene, AHoverThatLeavesGivesTheObjectOneEventWithNoTouchOverIt) {
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 10, 10);
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 20, 10);
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 210, 10);
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 220, 10);
    // Unlike a press, a hover changes its target. The left quad hears two hovers and the leaving;
    // the move from 210 to 220 no longer concerns it.
    ASSERT_EQ(leftHeard.size(), 3u);
    EXPECT_EQ(leftHeard[0].phase, TouchPhase::Hover);
    EXPECT_EQ(leftHeard[1].phase, TouchPhase::Hover);
    EXPECT_EQ(leftHeard[2].phase, std::nullopt);
    ASSERT_EQ(rightHeard.size(), 2u);
    EXPECT_EQ(rightHeard[0].phase, TouchPhase::Hover);

    // With the mouse outside there is no new object to hover over, yet the right quad must still
    // learn that it was left.
    stage->touchProcessor().enqueueMouseLeftStage();
    stage->advanceTime(FRAME);
    ASSERT_EQ(rightHeard.size(), 3u);
    EXPECT_EQ(rightHeard[2].phase, std::nullopt);
    // The left quad was told already and is not told again.
    EXPECT_EQ(leftHeard.size(), 3u);
}

TEST_F(TouchScene, APressThatRestsIsStationaryWhileAnotherTouchMoves) {
    input(1, TouchPhase::Began, 10, 10);
    input(2, TouchPhase::Began, 210, 10);
    input(2, TouchPhase::Moved, 215, 10);
    // One event for each frame: its own beginning, then the beginning and the move of touch 2,
    // during which touch 1 rests.
    ASSERT_EQ(leftHeard.size(), 3u);
    EXPECT_EQ(leftHeard[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(leftHeard[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(rightHeard.back().phase, TouchPhase::Moved);
}

TEST_F(TouchScene, QueuedInputKeepsItsOrderWithinOneFrame) {
    // Hides the fixture's input(), which would advance the stage after every call.
    auto& input = stage->touchProcessor();
    input.enqueue(1, TouchPhase::Began, 10, 10);
    input.enqueue(1, TouchPhase::Moved, 20, 10);
    input.enqueue(1, TouchPhase::Ended, 30, 10);
    stage->advanceTime(FRAME);
    // Three inputs with one id in a single frame are not folded into the last: each phase arrives
    // as an event of its own.
    ASSERT_EQ(leftHeard.size(), 3u);
    EXPECT_EQ(leftHeard[0].phase, TouchPhase::Began);
    EXPECT_EQ(leftHeard[1].phase, TouchPhase::Moved);
    EXPECT_EQ(leftHeard[2].phase, TouchPhase::Ended);
    EXPECT_TRUE(stage->touchProcessor().touches().size() <= 1u);
}

TEST_F(TouchScene, PositionsPreviousPositionAndMovementInAnySpace) {
    auto holder = std::make_shared<Sprite>();
    auto inner = std::make_shared<Quad>(100, 100);
    holder->addChild(inner);
    holder->setX(300);
    // At x = 300 and half size the quad inside covers 300 to 350 on the stage, beyond the right
    // quad.
    holder->setScale(0.5f);
    stage->addChild(holder);
    // Copies, because the touches are looked at after the events that carried them are over.
    std::vector<Touch> seen;
    holder->addEventListener(TouchEvent::TOUCH, EventListener([&](Event& e) {
                                 if (auto t = static_cast<TouchEvent&>(e).getTouch(*holder))
                                     seen.push_back(*t);
                             }));
    input(1, TouchPhase::Began, 310, 10);
    input(1, TouchPhase::Moved, 320, 30);
    ASSERT_EQ(seen.size(), 2u);
    const Touch& moved = seen[1];
    // The target is the quad that was hit, although the listener sits on its parent.
    EXPECT_EQ(moved.target().get(), inner.get());
    // (320 - 300) / 0.5 = 40, and the position before, 310, gives 20. Down the screen the touch
    // moved 20 stage units, which are 40 in the holder.
    EXPECT_FLOAT_EQ(moved.getLocation(*holder).x, 40);
    EXPECT_FLOAT_EQ(moved.getPreviousLocation(*holder).x, 20);
    EXPECT_FLOAT_EQ(moved.getMovement(*holder).y, 40);
    EXPECT_FLOAT_EQ(moved.getMovement(*stage).y, 20);
    EXPECT_FLOAT_EQ(seen[0].getMovement(*stage).x, 0);  // a new touch has not moved
}

TEST_F(TouchScene, TwoFingersOnOneObjectArriveTogetherForAPinch) {
    auto sheet = std::make_shared<Sprite>();
    // Covers the whole stage in front of the fixture's quads, so both fingers land on it.
    sheet->addChild(std::make_shared<Quad>(400, 300));
    stage->addChild(sheet);
    std::vector<size_t> movingCounts;
    float distanceRatio = 0;
    sheet->addEventListener(TouchEvent::TOUCH, EventListener([&](Event& e) {
                                auto touches = static_cast<TouchEvent&>(e).getTouches(*sheet);
                                movingCounts.push_back(touches.size());
                                if (touches.size() == 2) {
                                    const Touch &a = touches[0], &b = touches[1];
                                    float now = Point::distance(a.getLocation(*sheet), b.getLocation(*sheet));
                                    float before = Point::distance(a.getPreviousLocation(*sheet),
                                                                   b.getPreviousLocation(*sheet));
                                    // Two fingers on the same spot would make the old distance 0
                                    // and the ratio meaningless.
                                    if (before > 0)
                                        distanceRatio = now / before;
                                }
                            }));
    auto& in = stage->touchProcessor();
    in.enqueue(1, TouchPhase::Began, 100, 100);
    in.enqueue(2, TouchPhase::Began, 200, 100);
    stage->advanceTime(FRAME);
    in.enqueue(1, TouchPhase::Moved, 50, 100);
    in.enqueue(2, TouchPhase::Moved, 250, 100);
    stage->advanceTime(FRAME);
    EXPECT_EQ(movingCounts.back(), 2u);
    // The distance grew from 100 to 200. Both fingers have to be in one event: handled one by one,
    // the ratios would be 1.5 and then 4 / 3.
    EXPECT_FLOAT_EQ(distanceRatio, 2);
}

TEST_F(TouchScene, TouchEventsBubbleAndEachAncestorHearsThemOnce) {
    auto holder = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(50, 50);
    auto b = std::make_shared<Quad>(50, 50);
    // The quads cover x 0 to 50 and 60 to 110, so the touches at 10 and 70 have different targets
    // with the same parent.
    b->setX(60);
    holder->addChild(a);
    holder->addChild(b);
    holder->setY(150);
    stage->addChild(holder);
    int holderHeard = 0, stageHeard = 0;
    holder->addEventListener(TouchEvent::TOUCH, EventListener([&](Event&) { ++holderHeard; }));
    stage->addEventListener(TouchEvent::TOUCH, EventListener([&](Event&) { ++stageHeard; }));
    auto& in = stage->touchProcessor();
    in.enqueue(1, TouchPhase::Began, 10, 160);
    in.enqueue(2, TouchPhase::Began, 70, 160);
    stage->advanceTime(FRAME);
    // Two touches on two children, yet the parent and the stage hear one event each for the frame.
    EXPECT_EQ(holderHeard, 1);
    EXPECT_EQ(stageHeard, 1);
}

TEST_F(TouchScene, TapsInQuickSuccessionAreCounted) {
    std::vector<int> taps;
    left->addEventListener(TouchEvent::TOUCH, EventListener([&](Event& e) {
                               // Asking for the phase leaves out the events of the ending touches,
                               // so each tap is counted when it begins.
                               if (auto t = static_cast<TouchEvent&>(e).getTouch(*left, TouchPhase::Began))
                                   taps.push_back(t->tapCount());
                           }));
    input(1, TouchPhase::Began, 10, 10);
    input(1, TouchPhase::Ended, 10, 10);
    // Another id and 2 units away, but soon after the first: it still counts as the second tap.
    input(2, TouchPhase::Began, 12, 10);
    input(2, TouchPhase::Ended, 12, 10);
    // 60 frames of 1/60 s let about a second pass, long enough for the next tap to count from 1
    // again.
    for (int i = 0; i < 60; ++i)
        stage->advanceTime(FRAME);
    input(3, TouchPhase::Began, 12, 10);
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(TouchScene, HandCursorFollowsTheHoveredObjectOrItsAncestors) {
    auto button = std::make_shared<Sprite>();
    button->addChild(std::make_shared<Quad>(50, 50));
    button->setY(200);
    // Set on the sprite, while the mouse hits the quad inside it; the flag has to be found on the
    // way up.
    button->setUseHandCursor(true);
    stage->addChild(button);
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 10, 210);
    EXPECT_TRUE(stage->touchProcessor().handCursor());
    // Now over the left quad, where neither the quad nor its parents ask for the hand.
    input(TouchProcessor::MOUSE_ID, TouchPhase::Hover, 10, 10);
    EXPECT_FALSE(stage->touchProcessor().handCursor());
}

TEST_F(TouchScene, WheelArrivesOnTheStageWithPositionAndDelta) {
    std::vector<std::pair<Point, float>> wheels;
    stage->addEventListener(MouseWheelEvent::MOUSE_WHEEL, EventListener([&](Event& e) {
                                auto& w = static_cast<MouseWheelEvent&>(e);
                                wheels.push_back({{w.stageX(), w.stageY()}, w.delta()});
                            }));
    // The position lies in the gap between the two quads, so the event does not depend on an
    // object under the mouse.
    stage->touchProcessor().enqueueWheel(120, 80, -3);
    stage->advanceTime(FRAME);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].first, Point(120, 80));
    EXPECT_FLOAT_EQ(wheels[0].second, -3);
}

TEST_F(TouchScene, ATargetDisposedMidTouchIsDroppedSafely) {
    input(1, TouchPhase::Began, 10, 10);
    left->dispose();
    // Drops the fixture's own reference as well. The list of what was heard belongs to the fixture
    // and can be read after the quad is gone.
    left.reset();
    input(1, TouchPhase::Moved, 20, 10);
    input(1, TouchPhase::Ended, 20, 10);
    // Just the beginning was heard; the move and the end of the same touch find no target to tell.
    EXPECT_EQ(leftHeard.size(), 1u);
}

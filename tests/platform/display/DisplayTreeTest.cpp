/*
 * Checks the display tree: parent and child links, events, geometry, hit testing and disposal.
 * Objects are built as shared pointers, joined with addChild, and then asked for their state,
 * mostly through raw pointers that do not own anything. Stage events and frame events depend on
 * whether an object currently hangs below a Stage, so several tests attach and detach the same
 * object. Geometry is compared in a named target space, with each object's pivot, scale, rotation
 * and position applied in that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// A tolerance is needed because rotations by fractions of pi do not come out exact in float.
void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

}  // namespace

TEST(DisplayTree, AddingMovesAChildAndKeepsOrder) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto q1 = std::make_shared<Quad>(10, 10);
    auto q2 = std::make_shared<Quad>(10, 10);
    auto q3 = std::make_shared<Quad>(10, 10);
    a->addChild(q1);
    a->addChild(q2);
    a->addChildAt(q3, 0);
    EXPECT_EQ(a->getChildIndex(q3.get()), 0);
    // Negative indexes count from the end: the order is now q3, q1, q2, so -1 is q2.
    EXPECT_EQ(a->getChildAt(-1), q2.get());
    // An object has one parent at a time, so adding it to b takes it out of a without a separate
    // remove call.
    b->addChild(q1);
    EXPECT_EQ(q1->parent(), b.get());
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(a->getChildIndex(q1.get()), -1);
    a->addChild(q3);  // already a child: moves to the top
    EXPECT_EQ(a->getChildAt(1), q3.get());
    // From here the order in a goes from q2, q3 to q3, q2, back to q2, q3 with the next swap, and
    // ends as q3, q2.
    a->swapChildren(q2.get(), q3.get());
    EXPECT_EQ(a->getChildAt(0), q3.get());
    a->swapChildrenAt(0, 1);
    EXPECT_EQ(a->getChildAt(0), q2.get());
    a->setChildIndex(q2.get(), 1);
    EXPECT_EQ(a->getChildAt(1), q2.get());
    EXPECT_EQ(a->getChildAt(5), nullptr);
    // The failed call must not move q1: the next line relies on q1 still being no child of a.
    EXPECT_THROW(a->addChildAt(q1, 7), std::out_of_range);
    EXPECT_THROW(a->swapChildren(q2.get(), q1.get()), std::invalid_argument);
}

TEST(DisplayTree, ContainsIsDeepAndCannotLoop) {
    auto root = std::make_shared<Sprite>();
    auto mid = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(root->contains(leaf.get()));
    // An object counts as containing itself, which also lets addChild refuse to add an object to
    // itself.
    EXPECT_TRUE(root->contains(root.get()));
    EXPECT_FALSE(mid->contains(root.get()));
    // Unlike contains, getChildIndex looks only at direct children.
    EXPECT_EQ(root->getChildIndex(leaf.get()), -1);
    EXPECT_THROW(mid->addChild(root), std::invalid_argument);
    EXPECT_THROW(mid->addChild(mid), std::invalid_argument);
}

TEST(DisplayTree, StageEventsReachTheWholeSubtreeOnce) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto holder = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    holder->addChild(leaf);
    std::vector<std::string> log;
    for (auto* o : std::vector<DisplayObject*>{holder.get(), leaf.get()}) {
        std::string who = o == leaf.get() ? "leaf" : "holder";
        for (const auto* type : {&Event::ADDED_TO_STAGE, &Event::REMOVED_FROM_STAGE}) {
            // The name is captured by value because the listener runs after this loop pass has
            // ended; the log is captured by reference so that all listeners share it.
            o->addEventListener(
                *type, EventListener([&log, who](Event& e) { log.push_back(who + " " + e.type()); }));
        }
    }
    stage->addChild(holder);
    EXPECT_EQ(log, (std::vector<std::string>{"holder addedToStage", "leaf addedToStage"}));
    log.clear();
    // The parent hears of the removal before its child, the same order as when they were added.
    holder->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"holder removedFromStage", "leaf removedFromStage"}));
    log.clear();
    auto off = std::make_shared<Sprite>();
    off->addChild(holder);  // not on the stage: no stage events
    EXPECT_TRUE(log.empty());
}

TEST(DisplayTree, EnterFrameOnlyReachesObjectsOnTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto on = std::make_shared<Sprite>();
    auto off = std::make_shared<Sprite>();
    auto deep = std::make_shared<Quad>(1, 1);
    on->addChild(deep);
    stage->addChild(on);
    std::vector<std::string> log;
    double passed = 0;
    auto listen = [&](DisplayObject& o, const std::string& who) {
        o.addEventListener(Event::ENTER_FRAME, EventListener([&log, &passed, who](Event& e) {
                               // The cast relies on ENTER_FRAME being dispatched as an
                               // EnterFrameEvent, which carries the time passed in to advanceTime.
                               log.push_back(who);
                               passed = static_cast<EnterFrameEvent&>(e).passedTime();
                           }));
    };
    listen(*on, "on");
    listen(*off, "off");
    listen(*deep, "deep");
    stage->advanceTime(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"on", "deep"}));
    EXPECT_DOUBLE_EQ(passed, 1.0 / 60);

    log.clear();
    // Taking off the parent silences deep as well, though deep itself was never removed from it.
    on->removeFromParent();
    stage->addChild(off);
    stage->advanceTime(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"off"}));
}

TEST(DisplayTree, EnterFrameSkipsAnObjectTakenOffEarlierInTheSameFrame) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    stage->addChild(first);
    stage->addChild(second);
    int secondFrames = 0;
    // The first sprite is called before the second because it was added first, so the removal
    // happens while the same frame is still being sent out.
    first->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) { second->removeFromParent(); }));
    second->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) { ++secondFrames; }));
    stage->advanceTime(0.016);
    EXPECT_EQ(secondFrames, 0);
}

TEST(DisplayTree, BoundsFollowPivotScaleAndRotation) {
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(100, 50);
    parent->addChild(quad);
    quad->setX(200);
    quad->setY(100);
    expectRect(quad->getBounds(parent.get()), 200, 100, 100, 50);

    // The pivot is the local point that lands on x and y, so the corner moves to 200 - 50 = 150
    // and 100 - 25 = 75.
    quad->setPivotX(50);
    quad->setPivotY(25);
    expectRect(quad->getBounds(parent.get()), 150, 75, 100, 50);

    // The pivot offset is scaled too: 200 - 50 * 2 = 100 and 100 - 25 * 0.5 = 87.5.
    quad->setScaleX(2);
    quad->setScaleY(0.5f);
    expectRect(quad->getBounds(parent.get()), 100, 87.5f, 200, 25);

    quad->setRotation(std::numbers::pi_v<float> / 2);
    // A quarter turn about the pivot: 200 wide becomes 200 high.
    expectRect(quad->getBounds(parent.get()), 187.5f, 0, 25, 200);
    // Width is measured in the parent's space after rotation, so it is now the scaled height.
    EXPECT_NEAR(quad->width(), 25, 1e-3);
    // In its own space the quad shows none of its position, scale or rotation.
    expectRect(quad->getBounds(quad.get()), 0, 0, 100, 50);

    // Seen from a scaled, moved ancestor space.
    parent->setScale(2);
    parent->setX(10);
    auto stage = std::make_shared<Stage>(1000, 1000);
    stage->addChild(parent);
    expectRect(quad->getBounds(stage.get()), 10 + 2 * 187.5f, 0, 50, 400);
    // A null target means the space of the topmost ancestor, here the stage.
    expectRect(quad->getBounds(nullptr), 10 + 2 * 187.5f, 0, 50, 400);
}

TEST(DisplayTree, RotationIsKeptWithinHalfATurnEachWay) {
    Quad q(1, 1);
    // Three quarters of a turn forward is stored as one quarter back.
    q.setRotation(3 * std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(q.rotation(), -std::numbers::pi_v<float> / 2, 1e-5);
}

TEST(DisplayTree, SettingWidthAndHeightRescales) {
    auto holder = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(40, 20);
    holder->addChild(quad);
    // Setting a size changes the scale: 120 / 40 gives 3 and, below, 10 / 20 gives 0.5.
    holder->setWidth(120);
    holder->setHeight(10);
    EXPECT_FLOAT_EQ(holder->scaleX(), 3);
    EXPECT_FLOAT_EQ(holder->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(holder->width(), 120);
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);  // nothing to scale: stays as it was
    EXPECT_FLOAT_EQ(empty->scaleX(), 1);
}

TEST(DisplayTree, LocalAndGlobalPointsRoundTrip) {
    auto stage = std::make_shared<Stage>(500, 500);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setX(100);
    outer->setScale(2);
    inner->setRotation(std::numbers::pi_v<float> / 2);
    inner->setPivotX(10);
    // Taking off the pivot leaves (0, 5), the quarter turn makes it (-5, 0), and the outer scale
    // and offset give -10 + 100 = 90.
    Point g = inner->localToGlobal({10, 5});
    EXPECT_NEAR(g.x, 100 - 10, 1e-4);
    EXPECT_NEAR(g.y, 0, 1e-4);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST(DisplayTree, TransformationMatrixRoundTripsThroughItsParts) {
    Quad q(1, 1);
    q.setX(5);
    q.setY(-3);
    q.setScaleX(-2);
    q.setScaleY(3);
    q.setRotation(0.5f);
    Matrix m = q.transformationMatrix();
    Quad copy(1, 1);
    copy.setTransformationMatrix(m);
    const Matrix& n = copy.transformationMatrix();
    // The matrix entries are compared, not scale and rotation, because a mirrored matrix can be
    // split into parts in more than one way.
    for (auto [a, b] :
         {std::pair{m.a, n.a}, {m.b, n.b}, {m.c, n.c}, {m.d, n.d}, {m.tx, n.tx}, {m.ty, n.ty}}) {
        EXPECT_NEAR(a, b, 1e-4);
    }
}

TEST(DisplayTree, HitTestFindsTheTopmostTouchableObject) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto below = std::make_shared<Quad>(100, 100);
    auto above = std::make_shared<Quad>(50, 50);
    stage->addChild(below);
    stage->addChild(above);
    EXPECT_EQ(stage->hitTest({10, 10}, true), above.get());
    above->setTouchable(false);
    EXPECT_EQ(stage->hitTest({10, 10}, true), below.get());
    above->setTouchable(true);
    above->setVisible(false);
    EXPECT_EQ(stage->hitTest({10, 10}, true), below.get());
    // A point that misses every child but lies within the stage hits the stage itself; beyond its
    // 200 units there is no hit.
    EXPECT_EQ(stage->hitTest({150, 150}, true), stage.get());
    EXPECT_EQ(stage->hitTest({250, 150}, true), nullptr);

    auto clipped = std::make_shared<Sprite>();
    clipped->addChild(std::make_shared<Quad>(100, 100));
    clipped->setClipRect(Rectangle(0, 0, 20, 20));
    stage->addChild(clipped);
    // The clipped quad lies on top and covers this point, but the clip rectangle ends at 20, so
    // the hit falls through.
    EXPECT_EQ(stage->hitTest({30, 30}, true), below.get());
    EXPECT_EQ(stage->hitTest({10, 10}, true), clipped->getChildAt(0));
    expectRect(clipped->getBounds(stage.get()), 0, 0, 20, 20);
}

TEST(DisplayTree, DisposeIsRecursiveDropsListenersEndsLifetimeAndDetaches) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto holder = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    holder->addChild(leaf);
    stage->addChild(holder);
    // The references are taken before disposal so that they can show both lifetimes ending, the
    // child's through its parent.
    LifetimeRef holderLife = holder->lifetime();
    LifetimeRef leafLife = leaf->lifetime();
    int heard = 0;
    leaf->addEventListener("x", EventListener([&](Event&) { ++heard; }));
    holder->dispose();
    EXPECT_FALSE(holderLife.alive());
    EXPECT_FALSE(leafLife.alive());
    EXPECT_TRUE(holder->disposed() && leaf->disposed());
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_FALSE(leaf->hasEventListener("x"));
    leaf->dispatchEventWith("x");
    EXPECT_EQ(heard, 0);
    holder->dispose();  // again: harmless
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST(DisplayTree, RemoveChildrenAndDispose) {
    auto holder = std::make_shared<Sprite>();
    // The vector keeps the quads alive after removal, so their disposed state can still be read.
    std::vector<QuadPtr> quads;
    for (int i = 0; i < 4; ++i) {
        quads.push_back(std::make_shared<Quad>(1, 1));
        holder->addChild(quads.back());
    }
    // Both ends of the range are included, so this removes two quads, and the last argument
    // disposes them as well.
    holder->removeChildren(1, 2, true);
    EXPECT_EQ(holder->numChildren(), 2);
    EXPECT_TRUE(quads[1]->disposed() && quads[2]->disposed());
    EXPECT_FALSE(quads[0]->disposed());
    holder->removeChildren();
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST(DisplayTree, StageMapsWindowPixelsToLogicalUnits) {
    Stage stage(768, 1024);
    stage.setViewPort(Rectangle(0, 0, 1536, 2048));
    EXPECT_FLOAT_EQ(stage.contentScaleFactor(), 2);
    // The viewport is twice the logical size, 1536 / 768, so window pixels are halved.
    Point p = stage.windowToStage({300, 400});
    EXPECT_FLOAT_EQ(p.x, 150);
    EXPECT_FLOAT_EQ(p.y, 200);
}

TEST(DisplayTree, AMirroringMatrixIsTakenApartIntoANegativeScale) {
    Quad q(40, 20);
    q.setX(10);
    Matrix m = q.transformationMatrix();
    m.a = -m.a;
    // The mirrored quad runs leftward from x = 40 + 10 = 50 back to 10, so its bounds stay where
    // they were. The flip has to come back as a negative x scale, not as a negative y scale with a
    // half turn.
    m.tx = q.width() + q.x();
    q.setTransformationMatrix(m);
    EXPECT_FLOAT_EQ(q.scaleX(), -1);
    EXPECT_FLOAT_EQ(q.scaleY(), 1);
    EXPECT_NEAR(q.rotation(), 0, 1e-6);
    expectRect(q.getBounds(nullptr), 10, 0, 40, 20);
}

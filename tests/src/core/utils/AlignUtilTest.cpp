/*
 * Checks the static layout helpers that move, scale, pivot, flip and fly display objects relative
 * to a source box. Most tests are tables: each row names an input and the coordinates worked out
 * by hand, and a fresh target is built per row so rows cannot affect each other. The helpers read
 * process-wide settings (rounding, stage size, tweener, random draw), which the fixture puts back
 * after every test. The flight tests step their own tweener and judge the list of positions the
 * object passed through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace dromly {
namespace {

using platform::Point;
using platform::Quad;
using platform::Rectangle;

// A sprite holding one quad whose top-left corner lies at (dx, dy) of the
// sprite's origin: the target whose content does not start at its origin.
std::shared_ptr<platform::Sprite> offsetBox(float dx, float dy, float width, float height) {
    auto sprite = std::make_shared<platform::Sprite>();
    auto quad = std::make_shared<Quad>(width, height);
    quad->setX(dx);
    quad->setY(dy);
    sprite->addChild(quad);
    return sprite;
}

class AlignUtilTest : public ::testing::Test {
protected:
    // These settings are static and would leak into the next test. The 768 x 1024 stage is also a
    // precondition: the keepOnScreen rows are worked out for that size.
    void TearDown() override {
        AlignUtil::ROUND_COORDINATES = false;
        AlignUtil::TWEENER = nullptr;
        AlignUtil::setStageSize(768, 1024);
        RandomSource::setDraw({});
    }
};

// The source spans x 100 to 300 and y 50 to 150. Each aligner must place the visible content, not
// the origin, and change one axis only.
TEST_F(AlignUtilTest, SingleAxisAlignersIgnoreWhereTheTargetWas) {
    const Rectangle source(100, 50, 200, 100);
    struct Case {
        // Default arguments do not apply through a function pointer, so every row states its
        // offset.
        void (*aligner)(AlignBox, AlignBox, double);
        double offset;
        bool horizontal;
        float expected;
    };
    // For right, the content's edge meets 300: 300 - 40 + 20 - 3 = 277. For top, the content
    // starts 10 above the origin: 50 + 10 + 2 = 62.
    for (const Case& c : {
             // 100 + 100 - 20 - (-20): the content starts 20 left of the origin.
             Case{&AlignUtil::center, 0, true, 200},
             Case{&AlignUtil::center, 5, true, 205},
             Case{&AlignUtil::left, 0, true, 120},
             Case{&AlignUtil::right, -3, true, 277},
             Case{&AlignUtil::middle, 0, false, 100},
             Case{&AlignUtil::top, 2, false, 62},
             Case{&AlignUtil::bottom, 0, false, 140},
         }) {
        // Three starting positions must give the same result, which fails if an aligner adds to
        // the old coordinate instead of replacing it.
        for (float previous : {-500.0f, 0.0f, 333.0f}) {
            auto target = offsetBox(-20, -10, 40, 20);
            target->setX(previous);
            target->setY(previous);
            c.aligner(source, target, c.offset);
            EXPECT_FLOAT_EQ(c.horizontal ? target->x() : target->y(), c.expected) << c.expected;
            EXPECT_FLOAT_EQ(c.horizontal ? target->y() : target->x(), previous);
        }
    }
}

TEST_F(AlignUtilTest, AlignmentStringsNameTheirAligners) {
    const Rectangle source(0, 0, 100, 100);
    struct Case {
        const std::string& alignment;
        Point expected;
    };
    // A 20 x 20 target in a 100 x 100 source with offset (5, 7) can land on x 5, 40 + 5 = 45 or 80
    // + 5 = 85, and on y 7, 47 or 87. An expected -1 is the starting value and means that axis
    // must stay untouched.
    for (const Case& c : {
             Case{AlignUtil::ALIGN_LEFT, {5, -1}},
             Case{AlignUtil::ALIGN_CENTER, {45, -1}},
             Case{AlignUtil::ALIGN_RIGHT, {85, -1}},
             Case{AlignUtil::ALIGN_TOP, {-1, 7}},
             Case{AlignUtil::ALIGN_MIDDLE, {-1, 47}},
             Case{AlignUtil::ALIGN_BOTTOM, {-1, 87}},
             Case{AlignUtil::ALIGN_CENTER_TOP, {45, 7}},
             Case{AlignUtil::ALIGN_CENTER_MIDDLE, {45, 47}},
             Case{AlignUtil::ALIGN_CENTER_BOTTOM, {45, 87}},
             Case{AlignUtil::ALIGN_LEFT_TOP, {5, 7}},
             Case{AlignUtil::ALIGN_LEFT_MIDDLE, {5, 47}},
             Case{AlignUtil::ALIGN_LEFT_BOTTOM, {5, 87}},
             Case{AlignUtil::ALIGN_RIGHT_TOP, {85, 7}},
             Case{AlignUtil::ALIGN_RIGHT_MIDDLE, {85, 47}},
             Case{AlignUtil::ALIGN_RIGHT_BOTTOM, {85, 87}},
         }) {
        Quad target(20, 20);
        target.setX(-1);
        target.setY(-1);
        AlignUtil::align(source, &target, c.alignment, Point(5, 7));
        EXPECT_EQ(Point(target.x(), target.y()), c.expected) << c.alignment;
    }
    // Strings that name no alignment leave the target alone, and a bare "left" is one of them. y
    // is not set here, so it stays at its initial 0.
    for (const std::string& alignment :
         {AlignUtil::ALIGN_NONE, AlignUtil::FLIP_HORIZONTAL, std::string("left")}) {
        Quad target(20, 20);
        target.setX(-1);
        AlignUtil::align(source, &target, alignment, Point(5, 7));
        EXPECT_EQ(target.x(), -1) << alignment;
        EXPECT_EQ(target.y(), 0) << alignment;
    }
    // Combined names are the horizontal name, a hyphen and the vertical name, so they can be put
    // together from the single ones.
    EXPECT_EQ(AlignUtil::ALIGN_LEFT_BOTTOM, AlignUtil::ALIGN_LEFT + "-" + AlignUtil::ALIGN_BOTTOM);
}

TEST_F(AlignUtilTest, RectanglesAreTargetsTooAndMissingBoxesDoNothing) {
    Rectangle target(0, 0, 10, 10);
    // A rectangle passed by pointer is changed in place: 100 - 10 = 90 and 50 - 10 = 40.
    AlignUtil::rightBottom(Rectangle(0, 0, 100, 50), &target);
    EXPECT_EQ(target, Rectangle(90, 40, 10, 10));
    Quad quad(10, 10);
    quad.setX(3);
    // A missing source or a missing target makes the call a no-op, so callers need not check
    // first.
    AlignUtil::center(nullptr, &quad);
    AlignUtil::center(&quad, nullptr);
    EXPECT_EQ(quad.x(), 3);
    EXPECT_FALSE(AlignUtil::getBounds(nullptr).has_value());
    EXPECT_EQ(AlignUtil::getBounds(Rectangle(1, 2, 3, 4)), Rectangle(1, 2, 3, 4));
}

TEST_F(AlignUtilTest, RoundingTakesHalvesUp) {
    AlignUtil::ROUND_COORDINATES = true;
    // With no size, the target's x is exactly the source's left edge, so only the rounding shows.
    Quad target(0, 0);
    AlignUtil::left(Rectangle(10.5f, 0, 0, 0), &target);
    EXPECT_EQ(target.x(), 11);
    // Halves go toward positive infinity: -10.5 becomes -10, where std::round would give -11.
    AlignUtil::left(Rectangle(-10.5f, 0, 0, 0), &target);
    EXPECT_EQ(target.x(), -10);
    AlignUtil::ROUND_COORDINATES = false;
    AlignUtil::left(Rectangle(-10.5f, 0, 0, 0), &target);
    EXPECT_EQ(target.x(), -10.5f);
    // position rounds by default even with ROUND_COORDINATES off; its last argument turns that
    // off.
    AlignUtil::position(&target, 2.5, -2.5);
    EXPECT_EQ(Point(target.x(), target.y()), Point(3, -2));
    AlignUtil::position(&target, 2.5, -2.5, false);
    EXPECT_EQ(Point(target.x(), target.y()), Point(2.5f, -2.5f));
}

TEST_F(AlignUtilTest, MultiAlignPicksItsReference) {
    struct Case {
        const std::string& alignment;
        std::vector<float> expectedX;
        std::vector<float> expectedY;
    };
    // Three quads: (10, 40) 20x20, (30, 0) 40x10, (0, 10) 10x60.
    for (const Case& c : {
             // ALIGN_LEFT uses the smallest left edge, 0. ALIGN_RIGHT uses the largest right edge,
             // 30 + 40 = 70, giving 70 - 20 = 50, 30 and 70 - 10 = 60. ALIGN_BOTTOM likewise uses
             // 10 + 60 = 70. The other axis keeps its values.
             Case{AlignUtil::ALIGN_LEFT, {0, 0, 0}, {40, 0, 10}},
             Case{AlignUtil::ALIGN_RIGHT, {50, 30, 60}, {40, 0, 10}},
             Case{AlignUtil::ALIGN_TOP, {10, 30, 0}, {0, 0, 0}},
             Case{AlignUtil::ALIGN_BOTTOM, {10, 30, 0}, {50, 60, 10}},
             // Centres 20, 50, 5 average 25: the first moves to 15, the others follow it.
             Case{AlignUtil::ALIGN_CENTER, {15, 5, 20}, {40, 0, 10}},
             Case{AlignUtil::ALIGN_NONE, {10, 30, 0}, {40, 0, 10}},
         }) {
        Quad a(20, 20), b(40, 10), d(10, 60);
        a.setX(10), a.setY(40), b.setX(30), d.setY(10);
        // The null entry must be skipped without upsetting the reference taken from the other
        // three.
        AlignUtil::multiAlign({&a, &b, nullptr, &d}, c.alignment);
        EXPECT_EQ((std::vector<float>{a.x(), b.x(), d.x()}), c.expectedX) << c.alignment;
        EXPECT_EQ((std::vector<float>{a.y(), b.y(), d.y()}), c.expectedY) << c.alignment;
    }
}

TEST_F(AlignUtilTest, MatchingSizesAndPositions) {
    Quad source(50, 30), target(10, 10);
    source.setX(7), source.setY(8);
    // The point is added to the size, not used as a factor: 50 + 2 = 52 and 30 - 4 = 26.
    AlignUtil::matchSize(&source, &target, Point(2, -4));
    EXPECT_FLOAT_EQ(target.width(), 52);
    EXPECT_FLOAT_EQ(target.height(), 26);
    AlignUtil::samePosition(&source, &target, Point(1, 1));
    EXPECT_EQ(Point(target.x(), target.y()), Point(8, 9));
    AlignUtil::scale(&target, 2);
    EXPECT_EQ(Point(target.scaleX(), target.scaleY()), Point(2, 2));
    // The scale is set, not multiplied: after the call with 2, this one gives a vertical scale of
    // 3, not 6.
    AlignUtil::scale(&target, 2, 3);
    EXPECT_EQ(target.scaleY(), 3);
}

TEST_F(AlignUtilTest, PivotsMoveAndTheObjectStaysPut) {
    Quad quad(40, 21);
    quad.setX(100);
    quad.setY(100);
    quad.setPivotX(4.7f);
    // The position moves by the pivot's change to make up for it: x is 100 + 20 - 4 = 116 and y is
    // 100 + 10.5 = 110.5.
    AlignUtil::pivotCenter(&quad);
    EXPECT_EQ(Point(quad.pivotX(), quad.pivotY()), Point(20, 10.5f));
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(116, 110.5f));  // old pivot counted as 4

    // The new pivot is rounded, (2.5, 0.4) to (3, 0), while the old one is cut, (20, 10.5) to (20,
    // 10). The returned change is their difference, (-17, -10), and the position takes the same
    // step: 116 - 17 = 99 and 110.5 - 10 = 100.5.
    Point change = AlignUtil::pivotSet(&quad, Point(2.5f, 0.4f));
    EXPECT_EQ(Point(quad.pivotX(), quad.pivotY()), Point(3, 0));
    EXPECT_EQ(change, Point(-17, -10));
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(99, 100.5f));
    // With the last argument false only the pivot changes and no compensation is made, so the
    // position stays.
    AlignUtil::pivotSet(&quad, Point(10, 10), false);
    EXPECT_EQ(Point(quad.x(), quad.y()), Point(99, 100.5f));
}

TEST_F(AlignUtilTest, FitShrinksCoversAndCentres) {
    struct Case {
        Rectangle target;
        bool shrinkOnly;
        bool invert;
        float scale;
        Point position;
    };
    const Rectangle source(0, 0, 200, 100);
    // Fitting takes the smaller of the two ratios and covering the larger. For 50 x 20 in 200 x
    // 100 these are 4 and 5: at 4 the height is 80, leaving 10 above; at 5 the width is 250, so x
    // is -25. Shrink-only holds the scale at 1 or less.
    for (const Case& c : {
             Case{{0, 0, 50, 20}, true, false, 1, {75, 40}},      // smaller: kept, centred
             Case{{0, 0, 400, 100}, true, false, 0.5f, {0, 25}},  // too wide: shrunk
             Case{{0, 0, 50, 20}, false, false, 4, {0, 10}},      // grown to fit
             Case{{0, 0, 50, 20}, false, true, 5, {-25, 0}},      // covers
         }) {
        Quad target(c.target.width, c.target.height);
        // A leftover scale and rotation must not enter the result: fit replaces both.
        target.setScale(3);
        target.setRotation(1);
        AlignUtil::fit(source, &target, c.shrinkOnly, 1, c.invert);
        EXPECT_FLOAT_EQ(target.scaleX(), c.scale);
        EXPECT_FLOAT_EQ(target.scaleY(), c.scale);
        EXPECT_EQ(target.rotation(), 0);
        EXPECT_NEAR(target.x(), c.position.x, 1e-4);
        EXPECT_NEAR(target.y(), c.position.y, 1e-4);
    }
    Quad half(100, 100);
    // The quad would fit at scale 1, since its height equals the source's; the factor 0.5 halves
    // that.
    AlignUtil::fit(source, &half, true, 0.5);
    EXPECT_FLOAT_EQ(half.scaleX(), 0.5f);
}

TEST_F(AlignUtilTest, FitRectFitsTheUsefulArea) {
    Quad source(200, 100);
    source.setX(10);
    Quad target(400, 400);
    Rectangle area(0, 0, 100, 50);
    // The area, not the whole target, decides the scale: min(200 / 100, 100 / 50) = 2, although
    // the 400 x 400 target then overflows the source. The area is also an output: it comes back as
    // the place it now covers, moved by the source's x of 10.
    AlignUtil::fitRect(&source, &target, &area);
    EXPECT_FLOAT_EQ(target.scaleX(), 2);
    EXPECT_EQ(area, Rectangle(10, 0, 200, 100));
    EXPECT_EQ(Point(target.x(), target.y()), Point(10, 0));
}

TEST_F(AlignUtilTest, PlaceAroundTakesTheFirstSideWithRoom) {
    struct Case {
        Rectangle source;
        std::string side;
        Point position;
    };
    AlignUtil::setStageSize(400, 300);
    // Sides are tried in the order left, right, top, bottom. In the first row left and right both
    // have room and left wins: x = 200 - 10 - 40 = 150, y = 100 + 25 - 10 + 10 = 125. In the last
    // row y would be 285 + 5 - 10 + 10 = 290, which is pulled up to 300 - 10 - 20 = 270.
    for (const Case& c : {
             // Beside the source, the distance apart, centred on it shifted by the other distance.
             Case{{200, 100, 50, 50}, AlignUtil::ALIGN_LEFT, {150, 125}},
             Case{{30, 100, 50, 50}, AlignUtil::ALIGN_RIGHT, {90, 125}},
             Case{{0, 100, 390, 50}, AlignUtil::ALIGN_TOP, {185, 70}},
             Case{{0, 10, 390, 50}, AlignUtil::ALIGN_BOTTOM, {185, 70}},
             // No room anywhere: over the source.
             Case{{0, 0, 400, 300}, AlignUtil::ALIGN_CENTER_MIDDLE, {190, 150}},
             // Placed beside, then kept inside the stage with the padding.
             Case{{200, 285, 50, 10}, AlignUtil::ALIGN_LEFT, {150, 270}},
         }) {
        Quad target(40, 20);
        // Starts far off the stage to show that the old position plays no part in the choice of
        // side.
        target.setX(-300);
        std::string side = AlignUtil::placeAround(c.source, &target, Point(10, 10), Point(10, 10));
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(Point(target.x(), target.y()), c.position) << c.side;
    }
    Quad target(10, 10);
    EXPECT_EQ(AlignUtil::placeAround(nullptr, &target), AlignUtil::ALIGN_NONE);
}

TEST_F(AlignUtilTest, KeepOnScreenShiftsBackInside) {
    struct Case {
        Rectangle box;
        Point shift;
    };
    // The padding of 10 narrows the allowed range on each side. From -5 the box moves 15 to reach
    // 10; a bottom edge at 1050 moves -36 to reach 1014; the wide box's right edge at 790 moves
    // -32 to reach 758.
    for (const Case& c : {
             Case{{-5, 10, 50, 50}, {15, 0}},
             Case{{10, 1000, 50, 50}, {0, -36}},
             Case{{100, 100, 50, 50}, {0, 0}},
             // Wider than the stage: the right edge wins, 768 - 10.
             Case{{-10, 0, 800, 10}, {-32, 0}},
         }) {
        Quad quad(c.box.width, c.box.height);
        quad.setX(c.box.x);
        quad.setY(c.box.y);
        EXPECT_EQ(AlignUtil::keepOnScreen(&quad, Point(10, 10)), c.shift);
        EXPECT_EQ(Point(quad.x(), quad.y()), Point(c.box.x + c.shift.x, c.box.y + c.shift.y));
    }
    // On the stage the stage's space counts, not the parent's.
    platform::Stage stage(768, 1024);
    // In the parent the quad sits at 50, inside the range, but on the stage at -100 + 50 = -50, so
    // it has to move by 50.
    auto holder = std::make_shared<platform::Sprite>();
    holder->setX(-100);
    stage.addChild(holder);
    auto quad = std::make_shared<Quad>(20, 20);
    quad->setX(50);
    holder->addChild(quad);
    EXPECT_EQ(AlignUtil::keepOnScreen(quad.get()), Point(50, 0));
}

TEST_F(AlignUtilTest, FlipMirrorsInPlace) {
    Quad quad(40, 20);
    quad.setX(10);
    quad.setY(5);
    AlignUtil::flip(&quad, AlignUtil::FLIP_HORIZONTAL);
    // A negative entry shows the mirroring, and the bounds show that the place is kept. Mirroring
    // about the origin alone would put the box at x -30 to 10, so the flip must make up for the
    // width of 40.
    EXPECT_FLOAT_EQ(quad.transformationMatrix().a, -1);
    EXPECT_EQ(quad.getBounds(nullptr), Rectangle(10, 5, 40, 20));
    AlignUtil::flip(&quad, AlignUtil::FLIP_VERTICAL);
    EXPECT_FLOAT_EQ(quad.transformationMatrix().d, -1);
    EXPECT_EQ(quad.getBounds(nullptr), Rectangle(10, 5, 40, 20));
}

TEST_F(AlignUtilTest, LocalToLocalGoesThroughGlobal) {
    platform::Sprite a, b;
    a.setX(10);
    b.setX(-5);
    b.setScale(2);
    // (1, 1) in the first sprite is (11, 1) globally; in the second, shifted by -5 and scaled by
    // 2, that is (11 + 5) / 2 = 8 and 1 / 2 = 0.5.
    EXPECT_EQ(AlignUtil::localToLocal(&a, &b, Point(1, 1)), Point(8, 0.5f));
    EXPECT_EQ(AlignUtil::localToLocal(nullptr, &b, Point(1, 1)), Point(0, 0));
}

// Adds a tweener that takes no clock and is stepped by hand. The inherited TearDown clears the
// static pointer before this member is destroyed.
class FlyPathTest : public AlignUtilTest {
protected:
    void SetUp() override { AlignUtil::TWEENER = &tweener; }
    // The path the object takes, frame by frame.
    std::vector<Point> fly(double seconds) {
        std::vector<Point> path;
        // Runs two frames past the given time so that rounding in the summed steps cannot leave a
        // tween just short of its end. Calls add up, as the tweener keeps its time between them.
        for (int frame = 0; frame < seconds * 60 + 2; ++frame) {
            tweener.advanceTime(1.0 / 60);
            path.emplace_back(quad->x(), quad->y());
        }
        return path;
    }

    platform::Tweener tweener;
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(10, 10);
};

TEST_F(FlyPathTest, NoCurvatureFliesStraightInTwoSeconds) {
    bool done = false;
    quad->setVisible(false);
    // The duration passed is 0, and the tween gets 2 s. The object was hidden beforehand to show
    // that the flight makes it visible.
    auto tween = AlignUtil::flyPath(
        quad.get(), Point(100, 50), 0.5, [&] { done = true; }, 0, 0, {}, false, 0);
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->duration(), 2);
    // 1.9 s gives 114 + 2 = 116 frames, about 1.93 s, so the flight is still under way. The next
    // call adds enough frames to pass 2 s.
    for (const Point& p : fly(1.9))
        EXPECT_NEAR(p.y, p.x / 2, 1e-3);
    EXPECT_TRUE(quad->visible());
    EXPECT_FALSE(done);
    fly(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(Point(quad->x(), quad->y()), Point(100, 50));
    EXPECT_FLOAT_EQ(quad->scaleX(), 0.5f);
}

TEST_F(FlyPathTest, UpwardPathsNeverBendBelowTheMidpoint) {
    // Every angle of the draw: 0 to 360 degrees.
    for (double draw : {0.1, 0.25, 0.4, 0.6, 0.9}) {
        // Fixing the draw makes the otherwise random bend repeatable and lets the loop cover
        // angles on both sides of the line.
        RandomSource::setDraw([draw] { return draw; });
        // The previous round left the object at (200, 0), so it has to go back to the start for
        // the path to be level again.
        quad->setX(0);
        quad->setY(0);
        AlignUtil::flyPath(quad.get(), Point(200, 0), 1, {}, 1, 0, {}, false, 0.3, true);
        // y grows downward, so the lowest point is the largest y. Both ends lie at 0, and so does
        // the midpoint that the path may not sink below.
        float lowest = 0;
        for (const Point& p : fly(1.1))
            lowest = std::max(lowest, p.y);
        EXPECT_LE(lowest, 1e-3) << draw;
    }
}

TEST_F(FlyPathTest, ViaPointsAreVisitedInOrder) {
    // The flight ends where it began, so only the via points make it leave the origin; the empty
    // entry between them is skipped.
    AlignUtil::flyPath(quad.get(), Point(0, 0), 1, {}, 1, 0, {Point(100, 0), std::nullopt, Point(100, 100)});
    std::vector<Point> path = fly(1.1);
    // Gives the index of the first frame within 3 units of a point, or -1 if the path never comes
    // that close. A tolerance is needed because positions are sampled once per frame and may step
    // over the exact point.
    auto near = [&](Point target) {
        for (size_t i = 0; i < path.size(); ++i) {
            if (Point::distance(path[i], target) < 3)
                return static_cast<int>(i);
        }
        return -1;
    };
    int first = near(Point(100, 0)), second = near(Point(100, 100));
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
}

TEST_F(FlyPathTest, BalisticPathBendsToTheSide) {
    // A bend of 0.3 over a distance of 200 should peak about 60 to the side. The absolute value is
    // taken because either side will do.
    AlignUtil::flyBalisticPath(quad.get(), Point(200, 0), 1, {}, 1, 0.3);
    float farthest = 0;
    for (const Point& p : fly(1.1))
        farthest = std::max(farthest, std::abs(p.y));
    EXPECT_NEAR(farthest, 60, 6);
    EXPECT_EQ(Point(quad->x(), quad->y()), Point(200, 0));
}

TEST_F(FlyPathTest, ReverseStartsAtTheDestination) {
    quad->setX(5);
    AlignUtil::flyPath(quad.get(), Point(100, 0), 1, {}, 1, 0, {}, true, 0);
    // The jump to the destination happens within the call, before any frame; the flight then leads
    // back to the starting x of 5.
    EXPECT_EQ(quad->x(), 100);
    fly(1.1);
    EXPECT_EQ(quad->x(), 5);
}

TEST_F(FlyPathTest, NothingWithoutObjectOrTweener) {
    // Without an object or a tweener there is no tween to return, so callers must test the result
    // before using it.
    EXPECT_FALSE(AlignUtil::flyPath(nullptr, Point(1, 1)));
    AlignUtil::TWEENER = nullptr;
    EXPECT_FALSE(AlignUtil::flyPath(quad.get(), Point(1, 1)));
}

}  // namespace
}  // namespace dromly

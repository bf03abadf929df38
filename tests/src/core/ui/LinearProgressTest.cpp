/*
 * Checks the progress bar that shows a value by scaling its meter image and cutting the meter's
 * texture coordinates to match. A value is first held within the limits, then turned into a
 * fraction of their range, and that fraction drives the scale and the texture coordinates along
 * the chosen axis. Untweened bars change at once, while tweened ones move as the fixture advances
 * frames. The tween duration is a static setting, so tests that change it put it back to 1.5 at
 * their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFrameFixture.h"
#include "core/ui/LinearProgress.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace dromly {
namespace {

using platform::Point;
using platform::Texture;

class LinearProgressTest : public testing::UiFrameFixture {
protected:
    // The meter is 200 x 20, so a horizontal fraction f covers 200 * f units and a vertical one 20
    // * f. The expected positions in the tests below rest on these sizes.
    LinearProgressPtr make(const std::string& axis, bool inverted, Point meterPos = {0, 0},
                           bool tweened = false) {
        return std::make_shared<LinearProgress>(Texture::empty(220, 40), Texture::empty(200, 20), meterPos,
                                                tweened, axis, inverted);
    }
};

// Expects four entries in corner order: top left, top right, bottom left, bottom right.
void expectUv(const platform::Image& meter, std::vector<Point> uv) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(meter.texCoords(i).x, uv[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(meter.texCoords(i).y, uv[i].y) << "corner " << i;
    }
}

// One row of the table: value is what the test sets, shown is what the bar must report after
// limiting it to the default range 0 to 1.
struct FillCase {
    std::string axis;
    bool inverted;
    double value;
    double shown;
    std::vector<Point> uv;  // TL, TR, BL, BR
};

class LinearProgressFill : public LinearProgressTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(LinearProgressFill, MeterScaleAndTextureCoordinatesFollowTheFraction) {
    const FillCase& c = GetParam();
    auto bar = make(c.axis, c.inverted);
    bar->setValue(c.value);
    EXPECT_DOUBLE_EQ(bar->value(), c.shown);
    // Picks the scale on the bar's own axis; the scale on the other axis must stay 1, whatever the
    // value.
    float scale = c.axis == LinearProgress::VERTICAL_SCALE ? bar->meter()->scaleY() : bar->meter()->scaleX();
    float other = c.axis == LinearProgress::VERTICAL_SCALE ? bar->meter()->scaleX() : bar->meter()->scaleY();
    EXPECT_FLOAT_EQ(scale, static_cast<float>(c.shown));
    EXPECT_FLOAT_EQ(other, 1);
    expectUv(*bar->meter(), c.uv);
}

// The texture is cut at the moving edge and not squeezed. A plain scaleX bar at 0.5 draws u 0 to
// 0.5, an inverted one 0.5 to 1. A plain scaleY bar grows from the bottom, so at 0.25 its top edge
// has v = 1 - 0.25 = 0.75. At 0 both edges meet at the fixed side, which is u = 1 for an inverted
// scaleX bar. The values 1.5, 2 and -0.2 test the limits.
INSTANTIATE_TEST_SUITE_P(
    AxesAndValues, LinearProgressFill,
    ::testing::Values(FillCase{"scaleX", false, 0, 0, {{0, 0}, {0, 0}, {0, 1}, {0, 1}}},
                      FillCase{"scaleX", false, 0.5, 0.5, {{0, 0}, {0.5, 0}, {0, 1}, {0.5, 1}}},
                      FillCase{"scaleX", false, 1, 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                      FillCase{"scaleX", false, 1.5, 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                      FillCase{"scaleX", false, -0.2, 0, {{0, 0}, {0, 0}, {0, 1}, {0, 1}}},
                      FillCase{"scaleX", true, 0.5, 0.5, {{0.5, 0}, {1, 0}, {0.5, 1}, {1, 1}}},
                      FillCase{"scaleX", true, 0, 0, {{1, 0}, {1, 0}, {1, 1}, {1, 1}}},
                      FillCase{"scaleY", false, 0.25, 0.25, {{0, 0.75}, {1, 0.75}, {0, 1}, {1, 1}}},
                      FillCase{"scaleY", false, 1, 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                      FillCase{"scaleY", true, 0.5, 0.5, {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}}},
                      FillCase{"scaleY", true, 2, 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}}));

TEST_F(LinearProgressTest, AnAtlasMeterDrawsOnlyTheMatchingPartOfItsRegion) {
    // Meter region (100, 0, 200, 20) of a 400 x 100 atlas: at half it draws u 0.25 .. 0.5.
    auto atlas = Texture::fromConcrete(std::make_shared<platform::ConcreteTexture>(400, 100));
    auto bar =
        std::make_shared<LinearProgress>(Texture::fromTexture(atlas, {0, 50, 220, 40}),
                                         Texture::fromTexture(atlas, {100, 0, 200, 20}), Point{10, 10});
    bar->setValue(0.5);
    // With the background hidden the meter is all that is drawn, so the one batch holds exactly
    // its four vertices.
    bar->bar()->setVisible(false);
    stage->addChild(bar);
    platform::DrawFrame drawn = platform::Painter::drawFrame(*stage);
    ASSERT_EQ(drawn.batches.size(), 1u);
    const auto& v = drawn.batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 110);  // left edge 10, half of 200 wide
    EXPECT_FLOAT_EQ(v[0].x, 10);
    // Vertex 2 is a bottom corner: the region ends 20 units down an atlas 100 high.
    EXPECT_FLOAT_EQ(v[2].v, 0.2f);
}

TEST_F(LinearProgressTest, FixedEdgesStayPutWhileTheMeterGrows) {
    // The meter at (5, 7) spans x 5 to 205 and y 7 to 27. The side a bar grows from must keep its
    // coordinate at each step: bottom 27, right 205 and left 5.
    auto bottomUp = make(LinearProgress::VERTICAL_SCALE, false, {5, 7});
    auto rightToLeft = make(LinearProgress::HORIZONTAL_SCALE, true, {5, 7});
    auto leftToRight = make(LinearProgress::HORIZONTAL_SCALE, false, {5, 7});
    for (double v : {0.25, 0.5, 1.0}) {
        bottomUp->setValue(v);
        rightToLeft->setValue(v);
        leftToRight->setValue(v);
        auto b = bottomUp->meter()->getBounds(bottomUp.get());
        EXPECT_FLOAT_EQ(b.bottom(), 27) << v;
        EXPECT_FLOAT_EQ(b.height, static_cast<float>(20 * v));
        auto r = rightToLeft->meter()->getBounds(rightToLeft.get());
        EXPECT_FLOAT_EQ(r.right(), 205) << v;
        EXPECT_FLOAT_EQ(r.width, static_cast<float>(200 * v));
        auto l = leftToRight->meter()->getBounds(leftToRight.get());
        EXPECT_FLOAT_EQ(l.left(), 5) << v;
    }
    // The origin position is the fixed edge in the bar's coordinates: 7 + 20 for growth upwards, 5
    // + 200 for growth to the left.
    EXPECT_FLOAT_EQ(bottomUp->originPosition().y, 27);
    EXPECT_FLOAT_EQ(rightToLeft->originPosition().x, 205);
}

TEST_F(LinearProgressTest, StarMetersBetweenThresholdsShowEmptyBelowTheirLowerLimit) {
    auto second = make(LinearProgress::HORIZONTAL_SCALE, false);
    // Without a third argument the value, 0 so far, ends up at the new lower limit.
    second->setLimits(1000, 2500);
    EXPECT_DOUBLE_EQ(second->value(), 1000);
    EXPECT_FLOAT_EQ(second->meter()->scaleX(), 0);
    second->setValue(1750);
    // (1750 - 1000) / (2500 - 1000) = 0.5.
    EXPECT_FLOAT_EQ(second->meter()->scaleX(), 0.5f);
    // The third argument sets the value together with the limits, here 3 of 4.
    second->setLimits(0, 4, 3);
    EXPECT_DOUBLE_EQ(second->value(), 3);
    EXPECT_FLOAT_EQ(second->meter()->scaleX(), 0.75f);
}

TEST_F(LinearProgressTest, EqualLimitsShowEmptyInsteadOfNotANumber) {
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false);
    // The value 9 is brought to the only one allowed, 5. The range is zero wide, so a plain
    // division would be 0 / 0, and the NaN would spread into the scale and texture coordinates.
    bar->setLimits(5, 5, 9);
    EXPECT_DOUBLE_EQ(bar->value(), 5);
    EXPECT_FLOAT_EQ(bar->meter()->scaleX(), 0);
    // A NaN passed in must not reach the value or the meter either.
    bar->setValue(std::nan(""));
    EXPECT_DOUBLE_EQ(bar->value(), 5);
    EXPECT_FALSE(std::isnan(bar->meter()->texCoords(1).x));
}

TEST_F(LinearProgressTest, LoadingBarTweensToANewRatioOverItsDuration) {
    LinearProgress::TWEEN_DURATION = 0.7;
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false, {12, 55}, true);
    int updates = 0;
    bar->setTweenUpdate([&] { ++updates; });
    bar->setValue(0.8);
    // Setting a value only starts the tween; nothing moves before a frame has passed.
    EXPECT_DOUBLE_EQ(bar->value(), 0);
    // Half of the 0.7 s. Quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the way by then,
    // so the bar stands near 0.6.
    seconds(0.35);
    double midway = bar->value();
    EXPECT_GT(midway, 0.4);  // quadratic ease-out: past half the way at half the time
    EXPECT_LT(midway, 0.8);
    EXPECT_FLOAT_EQ(bar->meter()->scaleX(), static_cast<float>(midway));
    EXPECT_FLOAT_EQ(bar->meter()->texCoords(1).x, static_cast<float>(midway));
    seconds(0.35);
    EXPECT_DOUBLE_EQ(bar->value(), 0.8);
    // One report per frame: 42 in 0.7 s is 60 frames a second.
    EXPECT_EQ(updates, 42);
    int before = updates;
    frames(5);
    EXPECT_EQ(updates, before);
    LinearProgress::TWEEN_DURATION = 1.5;
}

TEST_F(LinearProgressTest, TweenedTargetIsHeldWithinTheLimitsAndInitialValueIsImmediate) {
    LinearProgress::TWEEN_DURATION = 0.5;
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false, {0, 0}, true);
    // The target is cut to the upper limit 1 before the tween ends there.
    bar->setValue(3);
    seconds(0.5);
    EXPECT_DOUBLE_EQ(bar->value(), 1);
    bar->setInitialValue(0.25);
    // No frame runs in between, so the initial value bypasses the tween.
    EXPECT_DOUBLE_EQ(bar->value(), 0.25);
    LinearProgress::TWEEN_DURATION = 1.5;
}

TEST_F(LinearProgressTest, ANewValueDuringATweenStartsFromTheValueShownAndTheNewestWins) {
    LinearProgress::TWEEN_DURATION = 1;
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false, {0, 0}, true);
    int updates = 0;
    bar->setTweenUpdate([&] { ++updates; });
    // This tween is half done when the next value comes, and it is not cancelled: it keeps running
    // and reporting until its own second is over.
    bar->setValue(1);
    seconds(0.5);
    double shown = bar->value();
    bar->setValue(0.2);
    frame();
    EXPECT_LT(bar->value(), shown);  // follows the newest tween down, not the old one up
    int before = updates;
    frame();
    EXPECT_EQ(updates, before + 2);  // both running tweens report
    // After two frames and this half second, the first tween has passed its 1 s, while the second
    // is only a little past half way.
    seconds(0.5);
    before = updates;
    frame();
    EXPECT_EQ(updates, before + 1);  // the first has ended
    // Takes the second tween past its full second as well, so the bar rests on the newest target.
    seconds(0.5);
    EXPECT_DOUBLE_EQ(bar->value(), 0.2);
    LinearProgress::TWEEN_DURATION = 1.5;
}

TEST_F(LinearProgressTest, ValuePositionIsMeasuredInTheParentAndLeavesTheValueShown) {
    auto holder = std::make_shared<platform::Sprite>();
    holder->setX(100);
    holder->setY(10);
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false, {12, 55});
    EXPECT_EQ(bar->getValuePosition(0.5), (Point{0, 0}));  // no parent yet
    holder->addChild(bar);
    bar->setX(3);
    bar->setValue(0.25);
    // Bar x 3 plus meter x 12 plus half of 200. The holder's own position (100, 10) does not
    // count, as the result is in the holder's space.
    EXPECT_EQ(bar->getValuePosition(0.5), (Point{3 + 12 + 100, 55}));
    EXPECT_DOUBLE_EQ(bar->value(), 0.25);
    EXPECT_FLOAT_EQ(bar->meter()->scaleX(), 0.25f);
    // The current position follows the value shown: a quarter of 200 is 50.
    EXPECT_EQ(bar->currentPosition(), (Point{3 + 12 + 50, 55}));

    auto vertical = make(LinearProgress::VERTICAL_SCALE, false, {0, 0});
    holder->addChild(vertical);
    // A bar growing upwards starts at y 20, so value 1 lies at y 0 and 0.5 at 20 - 10 = 10.
    EXPECT_EQ(vertical->getValuePosition(1), (Point{0, 0}));
    EXPECT_EQ(vertical->getValuePosition(0.5), (Point{0, 10}));
    auto down = make(LinearProgress::VERTICAL_SCALE, true, {0, 0});
    holder->addChild(down);
    // Inverted, it grows down from y 0. Half of 20 again gives 10, but measured from the other
    // edge.
    EXPECT_EQ(down->getValuePosition(0.5), (Point{0, 10}));
    auto leftward = make(LinearProgress::HORIZONTAL_SCALE, true, {0, 0});
    holder->addChild(leftward);
    // Growth starts at the right edge: 200 - 0.25 * 200 = 150.
    EXPECT_EQ(leftward->getValuePosition(0.25), (Point{150, 0}));
}

TEST_F(LinearProgressTest, DestroyRemovesAndDisposesBothImagesAndStopsItsTween) {
    auto bar = make(LinearProgress::HORIZONTAL_SCALE, false, {0, 0}, true);
    // Both images are fetched before destroy so that their state can be checked afterwards.
    auto meter = bar->meter();
    auto image = bar->bar();
    int updates = 0;
    bar->setTweenUpdate([&] { ++updates; });
    bar->setValue(1);
    frame();
    bar->destroy();
    EXPECT_TRUE(meter->disposed());
    EXPECT_TRUE(image->disposed());
    EXPECT_EQ(bar->numChildren(), 0);
    int before = updates;
    // Two seconds outlast the 1.5 s tween, so one still running would have reported.
    seconds(2);
    EXPECT_EQ(updates, before);
    bar->setValue(0.5);  // harmless once emptied
    bar->setInitialValue(0.3);
    EXPECT_EQ(bar->getValuePosition(0.5), (Point{0, 0}));
}

// A package short of the bar's pictures: the bar is built with what there
// is, and every call on it is harmless.
TEST_F(LinearProgressTest, MissingTexturesLeaveAnEmptyBarThatTakesEveryCall) {
    for (bool barThere : {true, false}) {
        // The meter texture is missing in both passes; the background is there only in the first.
        LinearProgress bar(barThere ? Texture::empty(220, 40) : nullptr, nullptr);
        EXPECT_EQ(bar.meter(), nullptr);
        EXPECT_EQ(bar.bar() != nullptr, barThere);
        EXPECT_EQ(bar.numChildren(), barThere ? 1 : 0);
        bar.setLimits(0, 10, 5);
        bar.setValue(7);
        EXPECT_EQ(bar.getValuePosition(3), (Point{0, 0}));
        bar.destroy();
    }
}

}  // namespace
}  // namespace dromly

/*
 * Checks the number helpers of MathUtil and the random streams beneath them. Chance is made
 * predictable in two ways: a scripted draw replaces the rule stream with known values, so results
 * can be worked out by hand, or a seed makes the generator repeat itself. Both are static state in
 * RandomSource; the fixtures remove the script after each test, and tests that need a fresh
 * sequence seed right before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/Rndm.h"

namespace dromly {
namespace {

using platform::Value;

class ScriptedDraws : public testing::Test {
protected:
    void TearDown() override { RandomSource::setDraw(nullptr); }
    void drawAlways(double value) {
        RandomSource::setDraw([value] { return value; });
    }
};

TEST(MathUtil, RoundingModes) {
    struct Case {
        double value;
        int decimals;
        std::string type;
        double expected;
    };
    const std::vector<Case> cases = {
        {2.5, 0, "round", 3},        {-2.5, 0, "round", -2},      {1.239, 2, "floor", 1.23},
        {1.231, 2, "ceil", 1.24},    {-1.231, 2, "floor", -1.24}, {1.125, 2, "round", 1.13},
        {0.5, 0, "round", 1},        {-0.5, 0, "round", 0},       {1.239, 2, "nearest", 1.239},
        {1234.5, -2, "floor", 1200},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(MathUtil::roundNumber(c.value, c.decimals, c.type), c.expected)
            << c.value << " " << c.decimals << " " << c.type;
    }
    // The defaults are two decimals and "floor"; rounding would give 1.24.
    EXPECT_DOUBLE_EQ(MathUtil::roundNumber(1.239), 1.23);
    // Adding 0.5 to this largest double below one half rounds to 1.0, so a plain floor(x + 0.5)
    // would wrongly give 1.
    EXPECT_EQ(MathUtil::roundHalfUp(0.49999999999999994), 0);
}

TEST(MathUtil, AnglesAndRanges) {
    // Angles come back within half a turn of zero, and 180 itself stays positive: 540 - 360 = 180,
    // but 190 - 360 = -170.
    EXPECT_DOUBLE_EQ(MathUtil::unwrapDegrees(540), 180);
    EXPECT_DOUBLE_EQ(MathUtil::unwrapDegrees(-190), 170);
    EXPECT_DOUBLE_EQ(MathUtil::unwrapDegrees(190), -170);
    EXPECT_DOUBLE_EQ(MathUtil::unwrapRadian(3 * MathUtil::PI / 2), -MathUtil::PI / 2);
    EXPECT_DOUBLE_EQ(MathUtil::radiansToDegrees(MathUtil::PI), 180);
    EXPECT_EQ(MathUtil::radiansToDegrees(NAN), 0);
    EXPECT_DOUBLE_EQ(MathUtil::degreesToRadians(90), MathUtil::PI / 2);
    EXPECT_EQ(MathUtil::degreesToRadians(NAN), 0);
    EXPECT_EQ(MathUtil::signum(-3), -1);
    EXPECT_EQ(MathUtil::signum(0.1), 1);
    EXPECT_EQ(MathUtil::signum(NAN), 0);
    // The plain range excludes its upper end and the full range includes it. The array forms
    // follow the same rule, and an array without both bounds contains nothing.
    EXPECT_TRUE(MathUtil::inRange(1, 1, 2));
    EXPECT_FALSE(MathUtil::inRange(2, 1, 2));
    EXPECT_TRUE(MathUtil::inFullRange(2, 1, 2));
    EXPECT_TRUE(MathUtil::inRangeArray(1.5, Value::array({1, 2})));
    EXPECT_FALSE(MathUtil::inRangeArray(2, Value::array({1, 2})));
    EXPECT_TRUE(MathUtil::inFullRangeArray(2, Value::array({1, 2})));
    EXPECT_FALSE(MathUtil::inFullRangeArray(2, Value::array({1})));
    EXPECT_EQ(MathUtil::clampNumber(1.5), 1);
    EXPECT_EQ(MathUtil::clampNumber(-4, -3, 3), -3);
    EXPECT_EQ(MathUtil::clampNumber(0.25), 0.25);
    EXPECT_EQ(MathUtil::length(3, 4), 5);
    // Text holding a number is added as a number: 1 + 2 + 3.5.
    EXPECT_EQ(MathUtil::sum(Value::array({1, "2", 3.5})), 6.5);
    EXPECT_EQ(MathUtil::average(Value::array({1, 2, 6})), 3);
    EXPECT_TRUE(std::isnan(MathUtil::average(Value::array())));
}

// The bytes are written lowest first unless the second argument is true, always as eight digits.
// So 0x12345678 becomes 78 56 34 12, with the two digits inside each byte in normal order.
TEST(MathUtil, HexadecimalBytes) {
    EXPECT_EQ(MathUtil::toHex(1), "01000000");
    EXPECT_EQ(MathUtil::toHex(1, true), "00000001");
    EXPECT_EQ(MathUtil::toHex(255), "ff000000");
    EXPECT_EQ(MathUtil::toHex(0x12345678, true), "12345678");
    EXPECT_EQ(MathUtil::toHex(0x12345678), "78563412");
    EXPECT_EQ(MathUtil::toHex(-1), "ffffffff");
}

TEST(MathUtil, WeightedChoiceFromTheSeededGenerator) {
    Rndm rndm(1234567);
    EXPECT_EQ(MathUtil::chanceQuantityFrom(std::vector<double>{60, 30, 10}, &rndm), 1);
    // One step of the generator per choice.
    Rndm reference(1234567);
    // Equal seeds after one step prove that the choice took exactly one draw; a second one would
    // shift everything drawn later from the same generator.
    reference.random();
    EXPECT_EQ(rndm.currentSeed(), reference.currentSeed());
}

// The draw is scaled by the sum of the weights and the slot it lands in is returned. With 60, 30,
// 10 a draw of 0.599 gives 59.9, slot 0, and 0.6 gives 60, slot 1. Weights are cut to whole
// numbers first: 2.7, 0, 1 count as 2, 0, 1, so 0.7 * 3 = 2.1 falls in slot 2. If the weights add
// up to nothing, the result is their count, one past the last index, which callers must expect.
TEST_F(ScriptedDraws, WeightedChoiceEdges) {
    struct Case {
        std::vector<double> weights;
        double draw;
        int expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 0.5, 2},         {{0, 5}, 0.0, 1},       {{0, 5}, 0.99, 1},         {{60, 30, 10}, 0.0, 0},
        {{60, 30, 10}, 0.599, 0}, {{60, 30, 10}, 0.6, 1}, {{60, 30, 10}, 0.9999, 2}, {{}, 0.3, 0},
        {{1.5, 1.5}, 0.4, 0},     {{2.7, 0, 1}, 0.7, 2},
    };
    for (const Case& c : cases) {
        drawAlways(c.draw);
        EXPECT_EQ(MathUtil::chanceQuantityFrom(c.weights), c.expected) << "draw " << c.draw;
    }
    drawAlways(0.9);
    EXPECT_EQ(MathUtil::chanceQuantityFrom(Value::array({"1", 0, 9})), 2);
}

TEST_F(ScriptedDraws, RandomIntegersAndCoins) {
    for (double draw : {0.0, 0.5, 0.999999}) {
        drawAlways(draw);
        EXPECT_EQ(MathUtil::randomInt(3, 3), 3);
    }
    drawAlways(0.999999);
    // Both ends can be drawn: -2 + floor(0.999999 * 5) = 2.
    EXPECT_EQ(MathUtil::randomInt(-2, 2), 2);
    drawAlways(0.0);
    EXPECT_EQ(MathUtil::randomInt(-2, 2), -2);
    // The coin compares with "at most", so a chance of 0 still succeeds on a draw of exactly 0,
    // but not on 1e-12.
    EXPECT_TRUE(MathUtil::flipCoin(0));
    drawAlways(1e-12);
    EXPECT_FALSE(MathUtil::flipCoin(0));
    drawAlways(0.999999);
    EXPECT_TRUE(MathUtil::flipCoin(1));
    drawAlways(0.25);
    EXPECT_EQ(MathUtil::randomNumber(10, 20), 12.5);
}

TEST(RandomSource, SeededSourceReplays) {
    RandomSource::seed(99);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(RandomSource::random());
    RandomSource::seed(99);
    for (double expected : first)
        EXPECT_EQ(RandomSource::random(), expected);
    for (int i = 0; i < 1000; ++i) {
        double r = RandomSource::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

// Picture draws, and the draws that make seeds, come from streams of their
// own: however many of them a view or a start-up makes, the rule draws of a
// seeded run stay the same.
TEST(RandomSource, PictureAndSeedDrawsLeaveTheRuleStreamAlone) {
    for (RandomSource::Stream side : {RandomSource::Stream::Pictures, RandomSource::Stream::Seeds}) {
        SCOPED_TRACE(side == RandomSource::Stream::Pictures ? "pictures" : "seeds");
        // Seeds, then takes four rule draws with the given number of side draws before each. The
        // rule values must match whether that number is 0 or 3.
        auto ruleDraws = [side](int sideDrawsBetween) {
            RandomSource::seed(7);
            std::vector<double> rules;
            for (int i = 0; i < 4; ++i) {
                for (int p = 0; p < sideDrawsBetween; ++p)
                    MathUtil::randomNumber(0, 1, side);
                rules.push_back(MathUtil::randomNumber(0, 1));
            }
            return rules;
        };
        EXPECT_EQ(ruleDraws(0), ruleDraws(3));

        // seed restarts every stream, so each comparison below looks at the first draw of its
        // stream.
        RandomSource::seed(7);
        double drawn = RandomSource::random(side);
        RandomSource::seed(7);
        EXPECT_NE(RandomSource::random(), drawn) << "the streams of one seed differ";
        RandomSource::seed(7);
        EXPECT_EQ(RandomSource::random(side), drawn) << "and each replays";
    }
    RandomSource::seed(7);
    EXPECT_NE(RandomSource::random(RandomSource::Stream::Pictures),
              RandomSource::random(RandomSource::Stream::Seeds));
}

TEST_F(ScriptedDraws, AScriptedDrawScriptsTheRulesOnly) {
    drawAlways(0.25);
    // 0.25 * 4 = 1, the second of the four possible values.
    EXPECT_EQ(MathUtil::randomInt(0, 3), 1);
    RandomSource::seed(5);
    std::vector<double> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(RandomSource::random(RandomSource::Stream::Pictures));
    EXPECT_NE(pictures[0], pictures[1]) << "the picture stream keeps drawing from its generator";
}

}  // namespace
}  // namespace dromly

namespace dromly {
namespace {

class Geometry : public testing::Test {
protected:
    void TearDown() override { RandomSource::setDraw(nullptr); }
    // Hands out the draws in turn and starts over at the end. The position is held by a shared
    // pointer because the lambda cannot change its own captures, and copies of it must go on
    // counting together.
    void drawSequence(std::vector<double> draws) {
        auto index = std::make_shared<size_t>(0);
        RandomSource::setDraw([draws, index] { return draws[(*index)++ % draws.size()]; });
    }
};

// The angle is in degrees unless the last argument is true. It covers only half a turn, so (-1,
// -1) gives 45 like (1, 1), and converting such a point back does not return it. An angle that is
// NaN counts as 0.
TEST_F(Geometry, PolarAndBack) {
    MathUtil::Polar polar = MathUtil::toPolar({3, 4});
    EXPECT_DOUBLE_EQ(polar.r, 5);
    EXPECT_NEAR(polar.q, 53.13010235415598, 1e-5);
    // Left of the origin: the angle of the opposite point.
    EXPECT_NEAR(MathUtil::toPolar({-1, -1}).q, 45, 1e-5);
    EXPECT_NEAR(MathUtil::toPolar({0, 2}, true).q, MathUtil::PI / 2, 1e-6);
    platform::Point back = MathUtil::toCartesian({2, 90});
    EXPECT_NEAR(back.x, 0, 1e-6);
    EXPECT_NEAR(back.y, 2, 1e-6);
    EXPECT_EQ(MathUtil::toCartesian({2, NAN}), platform::Point(2, 0));
    platform::Point radians = MathUtil::toCartesian({1, MathUtil::PI}, true);
    EXPECT_NEAR(radians.x, -1, 1e-6);
}

TEST_F(Geometry, RandomPositions) {
    drawSequence({0.5, 0.25});
    // x is drawn first, then y, each over the side less 4: 14 + 0.5 * 96 = 62 and 24 + 0.25 * 36 =
    // 33.
    EXPECT_EQ(MathUtil::randomPositionRectangle({10, 20, 100, 40}, 4),
              platform::Point(10 + 4 + 48, 20 + 4 + 9));

    // Distance drawn first, then the angle over the interval.
    drawSequence({0.5, 0.25});
    // 0.5 * 10 puts the point 5 from the centre, and 0.25 * 360 = 90 degrees moves it along y
    // alone.
    platform::Point onDisc = MathUtil::randomPositionCircle({100, 100}, 10, true, 0, 360);
    EXPECT_NEAR(onDisc.x, 100, 1e-4);
    EXPECT_NEAR(onDisc.y, 105, 1e-4);
    // With false the point lies on the edge, so no distance is drawn and the single draw sets the
    // angle: 180 degrees, straight left.
    drawSequence({0.5});
    platform::Point onCircle = MathUtil::randomPositionCircle({0, 0}, 10, false, 0, 360);
    EXPECT_NEAR(onCircle.x, -10, 1e-4);

    EXPECT_EQ(MathUtil::randomPositionLine({1, 1}, {1, 1}, 0.5), platform::Point(1, 1));
    // A given fraction is used as it is; without one, as in the last check, it is drawn.
    EXPECT_EQ(MathUtil::randomPositionLine({0, 0}, {10, 20}, 0.25), platform::Point(2.5, 5));
    drawSequence({0.5});
    EXPECT_EQ(MathUtil::randomPositionLine({0, 0}, {10, 20}), platform::Point(5, 10));
}

}  // namespace
}  // namespace dromly

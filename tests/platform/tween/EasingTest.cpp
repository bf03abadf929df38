/*
 * Checks easing functions as plain maps from progress to eased progress. One parameterised test
 * pins the start, the middle and the end of each listed curve, and a separate test looks at the
 * back curves where they leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Easing.h"

namespace platform {
namespace {

struct EaseCase {
    std::string name;
    Ease ease;
    double atHalf;
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

// The middle value tells the curves apart, since they share their ends. For backIn it is negative,
// 0.25 * (1.35079 - 1.70158) = -0.0877, and backOut mirrors it at 1.0877.
TEST_P(Eases, RunFromZeroToOneThroughTheirHalfwayValue) {
    const auto& c = GetParam();
    EXPECT_NEAR(c.ease(0), 0, 1e-12);
    EXPECT_NEAR(c.ease(1), 1, 1e-12);
    EXPECT_NEAR(c.ease(0.5), c.atHalf, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    All, Eases,
    ::testing::Values(
        EaseCase{"linear", Easing::linear, 0.5}, EaseCase{"quadIn", Easing::quadIn, 0.25},
        EaseCase{"quadOut", Easing::quadOut, 0.75}, EaseCase{"quadInOut", Easing::quadInOut, 0.5},
        EaseCase{"cubicIn", Easing::cubicIn, 0.125}, EaseCase{"cubicOut", Easing::cubicOut, 0.875},
        EaseCase{"cubicInOut", Easing::cubicInOut, 0.5}, EaseCase{"sineInOut", Easing::sineInOut, 0.5},
        EaseCase{"sineIn", Easing::sineIn, 1 - std::sqrt(0.5)},
        EaseCase{"sineOut", Easing::sineOut, std::sqrt(0.5)},
        // t^2((s+1)t - s) at 1/2 with s = 1.70158
        EaseCase{"backIn", Easing::backIn, 0.25 * (2.70158 * 0.5 - 1.70158)},
        EaseCase{"backOut", Easing::backOut, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
        EaseCase{"backOutOvershoot1", Easing::backOutWith(1), 1 - 0.25 * (2 * 0.5 - 1)},
        EaseCase{"backInOut", Easing::backInOutWith(Easing::BACK_OVERSHOOT), 0.5}),
    [](const auto& info) { return info.param.name; });

TEST(Easing, BackCurvesWindUpAndOvershoot) {
    EXPECT_LT(Easing::backIn(0.2), 0);   // a short wind-up before it goes
    EXPECT_GT(Easing::backOut(0.8), 1);  // past the end before settling
    // With overshoot 1 the value at 0.8 is 1 - 0.04 * (2 * 0.2 - 1) = 1.024.
    EXPECT_GT(Easing::backOutWith(1)(0.8), 1);
    EXPECT_EQ(Easing::defaultEase(0.3), Easing::quadOut(0.3));
}

}  // namespace
}  // namespace platform

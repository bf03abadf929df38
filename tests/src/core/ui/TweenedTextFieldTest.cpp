/*
 * Checks a text field whose number counts toward a target over time. The fixture installs its
 * tweener as AlignUtil::TWEENER before each test, and a started count moves only as the test steps
 * frames of 1/60 s. The tests compare the counter's current value, the text written into the
 * shared field and the number of completion calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFrameFixture.h"
#include "core/ui/TweenedTextField.h"
#include "core/utils/StringUtil.h"
#include "platform/tween/Tween.h"

namespace dromly {
namespace {

class TweenedTextFieldTest : public testing::UiFrameFixture {
protected:
    std::shared_ptr<platform::TextField> field = std::make_shared<platform::TextField>(200, 40);
};

TEST_F(TweenedTextFieldTest, VariableDelayCountsAThousandUnitsInThreeSeconds) {
    int completes = 0;
    // With VARIABLE_DELAY and a duration of 0 the counter takes 0.003 s per unit, so the distance
    // sets the length: 1000 * 0.003 = 3 s.
    TweenedTextField counter(field, TweenedTextField::VARIABLE_DELAY, 0, {}, [&] { ++completes; });
    EXPECT_DOUBLE_EQ(counter.duration(), 0.003);
    auto tween = counter.setQueuedText(1000);
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->totalDuration(), 3);
    seconds(1.5);
    // Frame time sums to a hair under 1.5 s, and the count is cut toward zero.
    EXPECT_NEAR(counter.currentValue(), 500, 1);
    EXPECT_EQ(field->text(), std::to_string(counter.currentValue()));
    // 90 frames have run, so these bring the total to 179 of 180; the single frame after them must
    // both land the value and complete.
    frames(89);
    EXPECT_LT(counter.currentValue(), 1000);
    EXPECT_EQ(completes, 0);
    frame();
    EXPECT_EQ(counter.currentValue(), 1000);
    EXPECT_EQ(counter.text(), 1000);
    EXPECT_EQ(field->text(), "1000");
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenedTextFieldTest, CountingDownShowsTheValueCutTowardZero) {
    TweenedTextField counter(field, TweenedTextField::FIXED_DELAY, 1);
    counter.setInitialText(10.9);
    EXPECT_EQ(counter.currentValue(), 10);
    EXPECT_EQ(field->text(), "10");
    counter.setQueuedText(0);
    frame();  // 10 - 10/60 is below 10 already
    EXPECT_EQ(field->text(), "9");
    // 61 frames in all, one more than the count needs, so the end does not hang on rounding in the
    // summed frame time.
    seconds(1);
    EXPECT_EQ(field->text(), "0");
}

TEST_F(TweenedTextFieldTest, ACountToTheSameNumberOnlyCallsComplete) {
    int completes = 0;
    TweenedTextField counter(field, TweenedTextField::VARIABLE_DELAY, 0, {}, [&] { ++completes; });
    counter.setInitialText(42);
    field->setText("untouched");
    // 42.7 is cut to 42, the value already shown, so the tween has no length. The marker text
    // proves that the field is not written again.
    auto tween = counter.setQueuedText(42.7);
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->totalDuration(), 0);
    frame();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(field->text(), "untouched");
}

TEST_F(TweenedTextFieldTest, FixedDelayTakesTheDurationSetAtConstruction) {
    TweenedTextField::FIXED_TWEEN_DURATION = 0.7;
    TweenedTextField counter(field, TweenedTextField::FIXED_DELAY);
    // Changed after construction to show that the counter keeps its own 0.7. The static outlives
    // this test, so 1.5 stays set for whatever runs next in the process.
    TweenedTextField::FIXED_TWEEN_DURATION = 1.5;
    EXPECT_DOUBLE_EQ(counter.duration(), 0.7);
    auto tween = counter.setText(123456);
    EXPECT_DOUBLE_EQ(tween->totalDuration(), 0.7);
    TweenedTextField given(field, TweenedTextField::FIXED_DELAY, 2);
    EXPECT_DOUBLE_EQ(given.duration(), 2);
}

TEST_F(TweenedTextFieldTest, TransformFormatsEveryStepAndTheCountSoundPlaysEachStep) {
    std::vector<std::string> played;
    TweenedTextField counter(field, TweenedTextField::FIXED_DELAY, 0.5, [](int32_t v) {
        return StringUtil::addDigitSeparators(platform::Value(v)) + " coins";
    });
    counter.setSound("countTick", [&](const std::string& id) { played.push_back(id); });
    counter.setQueuedText(25000);
    // 30 frames of about 833 units each, so the number changes on every frame and the sound plays
    // 30 times.
    seconds(0.5);
    EXPECT_EQ(field->text(), "25,000 coins");
    EXPECT_EQ(played.size(), 30u);
    EXPECT_EQ(played.front(), "countTick");
}

TEST_F(TweenedTextFieldTest, EasingShapesTheCount) {
    TweenedTextField counter(field, TweenedTextField::FIXED_DELAY, 1);
    counter.setEasing(platform::Easing::quadIn);
    counter.setQueuedText(100);
    seconds(0.5);
    EXPECT_NEAR(counter.currentValue(), 25, 1);  // a quarter of the way at half the time
}

TEST_F(TweenedTextFieldTest, ClearAndDisposeStopTheCount) {
    int completes = 0;
    TweenedTextField counter(field, TweenedTextField::FIXED_DELAY, 1, {}, [&] { ++completes; });
    counter.setQueuedText(100);
    frames(10);
    counter.clear();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(counter.currentValue(), 0);
    counter.dispose();
    EXPECT_EQ(counter.targetTextField(), nullptr);
    // Longer than the whole 1 s count, so a tween still running would have completed and written
    // to the field.
    seconds(2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(field->text(), "");
    counter.dispose();
}

TEST_F(TweenedTextFieldTest, WithoutATweenerTheCountLandsAtOnce) {
    // Undoes what SetUp installed. No frame is stepped below, so the text and the completion must
    // come from within setQueuedText itself.
    AlignUtil::TWEENER = nullptr;
    int completes = 0;
    TweenedTextField counter(field, TweenedTextField::VARIABLE_DELAY, 0, {}, [&] { ++completes; });
    EXPECT_EQ(counter.setQueuedText(77), nullptr);
    EXPECT_EQ(field->text(), "77");
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace dromly

/*
 * Checks the strip that slides between a goals page at x 0 and a boosters page one stage width to
 * the left. The two buttons start the slides, and the strip's drawn x is compared with the page it
 * reports through currentPosition(), which can differ while a slide runs. The fixture also counts
 * the close-tutorial events the strip sends out.
 */
#include <memory>

#include "BarsFixture.h"
#include "core/utils/AlignUtil.h"
#include "single/events/TutorialEvent.h"
#include "single/view/bars/LongBar.h"

namespace dromly::testing {
namespace {

class LongBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        strip = std::make_shared<LongBar>();
        Context::dispatcher()->addEventListener(TutorialEvent::CLOSE_TUTORIAL, this, &LongBarTest::onClose);
    }
    void TearDown() override {
        // The dispatcher was given a pointer to this fixture, so the listener has to come off
        // before the fixture is destroyed.
        Context::dispatcher()->removeEventListener(TutorialEvent::CLOSE_TUTORIAL, this,
                                                   &LongBarTest::onClose);
        strip->dispose();
        BarsFixture::TearDown();
    }
    void onClose(platform::Event&) { ++closes; }
    static float W() { return float(AlignUtil::STAGE_WIDTH); }

    std::shared_ptr<LongBar> strip;
    int closes = 0;
};

TEST_F(LongBarTest, TheStripSlidesAStageWidthToTheBoostersAndBackInASecondEach) {
    strip->clickShowHelpersButton();
    EXPECT_FLOAT_EQ(strip->currentPosition().x, -W()) << "the page is known at once";
    seconds(0.5);
    EXPECT_LT(strip->x(), 0);
    EXPECT_GT(strip->x(), -W());
    seconds(0.6);
    EXPECT_FLOAT_EQ(strip->x(), -W());

    strip->clickShowGoalsButton();
    // The two directions differ: the move to the boosters is recorded at the click, the move back
    // only when the slide ends.
    EXPECT_FLOAT_EQ(strip->currentPosition().x, -W()) << "the goals page counts once it is there";
    seconds(1.1);
    EXPECT_FLOAT_EQ(strip->x(), 0);
    EXPECT_FLOAT_EQ(strip->currentPosition().x, 0);
    EXPECT_EQ(closes, 2) << "each slide closes a tutorial bubble";
}

TEST_F(LongBarTest, ASlideStartedDuringAnotherTakesOverAndTheFirstNeverCompletes) {
    strip->clickShowHelpersButton();
    seconds(0.5);
    strip->clickShowGoalsButton();
    seconds(0.2);
    strip->clickShowHelpersButton();
    // The replaced slide back would have ended 0.8 seconds into this wait, so a late completion
    // would have set the page to 0 by now.
    seconds(1.2);
    EXPECT_FLOAT_EQ(strip->x(), -W());
    EXPECT_FLOAT_EQ(strip->currentPosition().x, -W())
        << "the replaced slide back did not record the goals page";
}

TEST_F(LongBarTest, ThePagesAndButtonsSpanTwoStageWidths) {
    EXPECT_NEAR(strip->width(), 2 * W(), 1);
    // The first page covers 0 to W and holds the button that leads to the boosters; the button
    // back lies on the second page, from W on.
    EXPECT_LT(strip->buttonShowHelpers()->x(), W());
    EXPECT_GE(strip->buttonShowGoals()->x(), W());
}

}  // namespace
}  // namespace dromly::testing

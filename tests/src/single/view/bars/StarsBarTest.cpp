/*
 * Checks the dial, the three stars and the score text that follow the player's score. The fixture
 * loads level 7 with its thresholds, makes the bar and sends the start event; from then on score()
 * sets the model and sends the update the bar reacts to, in that order. The last test calls the
 * progress calculation directly, without a fixture. That progress, from 0 to 99, is what the
 * dial's angle is made from.
 */
#include <memory>

#include "BarsFixture.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/ToolTip.h"
#include "single/events/ScoreEvent.h"
#include "single/view/bars/StarsBar.h"

namespace dromly::testing {
namespace {

class StarsBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        registerSound("starAchieve");
        levelSeven({100, 200, 300});
        bar = std::make_shared<StarsBar>();
        send(GameEvent::START_GAME, {{"level", 7}});
    }
    void TearDown() override {
        bar->dispose();
        BarsFixture::TearDown();
    }
    void score(int32_t points) {
        Context::gameModel().setScore(points);
        ScoreEvent update(ScoreEvent::SCORE_UPDATE);
        Context::dispatcher()->dispatchEvent(update);
    }

    std::shared_ptr<StarsBar> bar;
};

TEST_F(StarsBarTest, TheDialStandsAt120DegreesAtNoScoreAndClimbsThroughTheThresholds) {
    struct Case {
        int32_t score;
        double degrees;
        int32_t stars;
    };
    // The angles fit 120 - 1.2 * progress. At 50 points, half of the first threshold, progress is
    // 7.5 and the angle 111. The thresholds give 15, 45 and 99, hence 102, 66 and 1.2, and a score
    // past the third stays at 1.2.
    const Case cases[] = {{0, 120, 0},  {50, 111, 0},  {100, 102, 1},
                          {200, 66, 2}, {300, 1.2, 3}, {900, 1.2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        score(c.score);
        EXPECT_NEAR(bar->dialRotation(), c.degrees, 0.01);
        EXPECT_EQ(bar->currentStars(), c.stars);
    }
}

TEST_F(StarsBarTest, PassingTheThirdThresholdAtOnceLightsAllStarsPulsesOnlyTheThirdAndChimesOnce) {
    // One step from 0 to 350 crosses all three thresholds, so the bar has to light the stars it
    // skipped as well as the last one.
    score(350);
    EXPECT_EQ(bar->currentStars(), 3);
    for (int star = 1; star <= 3; ++star)
        EXPECT_TRUE(bar->isStarBright(star)) << star;
    EXPECT_TRUE(playing("starAchieve"));
    seconds(0.1);
    // The pulse is under way after 0.1 seconds, so a scale of exactly 1 means that this star was
    // lit without one.
    EXPECT_FLOAT_EQ(bar->brightStar(1)->scaleX(), 1);
    EXPECT_FLOAT_EQ(bar->brightStar(2)->scaleX(), 1);
    EXPECT_GT(bar->brightStar(3)->scaleX(), 1) << "pulsing";
    seconds(0.4);
    EXPECT_FLOAT_EQ(bar->brightStar(3)->scaleX(), 1) << "back after the pulse";
    // The earlier chime is silenced first, otherwise the check below could not tell it from a new
    // one.
    silence("starAchieve");
    score(400);
    EXPECT_FALSE(playing("starAchieve")) << "no star left to reach";
    EXPECT_NEAR(bar->dialRotation(), 1.2, 0.01);
}

TEST_F(StarsBarTest, EqualFirstAndSecondThresholdsLightStarTwoWithAPulseAndStarOneWithout) {
    levelSeven({100, 100, 300});
    // The thresholds were replaced after the fixture's own start event, so the level is started
    // again for the bar to work with the new ones.
    send(GameEvent::START_GAME, {{"level", 7}});
    score(100);
    EXPECT_EQ(bar->currentStars(), 2);
    EXPECT_TRUE(bar->isStarBright(1));
    EXPECT_TRUE(bar->isStarBright(2));
    EXPECT_FALSE(bar->isStarBright(3));
    seconds(0.1);
    EXPECT_FLOAT_EQ(bar->brightStar(1)->scaleX(), 1);
    EXPECT_GT(bar->brightStar(2)->scaleX(), 1);
}

TEST_F(StarsBarTest, ANewLevelPutsOutTheStarsAndTurnsTheDialBack) {
    score(250);
    send(GameEvent::START_GAME, {{"level", 7}});
    // No score event follows, so the bar must have gone back to no stars without one.
    Context::gameModel().setScore(0);
    EXPECT_EQ(bar->currentStars(), 0);
    EXPECT_FALSE(bar->isStarBright(1));
    EXPECT_NEAR(bar->dialRotation(), 120, 0.01);
}

TEST_F(StarsBarTest, TheScoreStandsBesideTheDialAndInItsTooltipWithSeparators) {
    score(12345);
    EXPECT_EQ(bar->txtScore()->text(), "12,345");
    auto tip = std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(bar->background()));
    ASSERT_TRUE(tip);
    // The tooltip's text can hold more than one type, and get_if gives null when it is not a
    // string, so that is checked before the pointer is used.
    const auto* text = std::get_if<std::string>(&tip->text());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("12,345"), std::string::npos);
}

TEST(StarsBarProgress, GapsBelowOneTakeTheFixedValues) {
    // Here the first threshold is 0, so the way to it has no length to divide by, and the
    // section's end value of 15 is used. The next two calls do the same for the second and third
    // sections, with 45 and 99.
    EXPECT_DOUBLE_EQ(StarsBar::progressFor(0, 10, 0, 10, 20), 15);
    EXPECT_DOUBLE_EQ(StarsBar::progressFor(1, 10, 10, 10, 20), 45);
    EXPECT_DOUBLE_EQ(StarsBar::progressFor(2, 20, 10, 20, 20), 99);
    // Equal first and second thresholds do not disturb the third section: 15 is halfway from 10 to
    // 20, so progress is 45 + 27 = 72.
    EXPECT_DOUBLE_EQ(StarsBar::progressFor(2, 15, 10, 10, 20), 45 + 54 * 0.5);
}

}  // namespace
}  // namespace dromly::testing

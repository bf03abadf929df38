/*
 * Checks how the goals bar builds a row of cells from the level's goals, ticks them off, reports
 * where an icon stands and makes it jump. The fixture hangs the bar inside a strip, because an
 * icon's position has to follow the strip's slide. Goals travel through the shared game model: a
 * test stores them there, the bar builds its cells from them, and later changes to the same tasks
 * show after the text is refreshed. Animated parts are read before, during and after a stretch of
 * time run with seconds().
 */
#include <memory>

#include "BarsFixture.h"
#include "core/utils/AlignUtil.h"
#include "single/board/types/GameConsts.h"
#include "single/view/bars/GoalsBar.h"
#include "single/view/bars/LongBar.h"

namespace dromly::testing {
namespace {

class GoalsBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        registerSound("taskComplete");
        strip = std::make_shared<LongBar>();
        bar = std::make_shared<GoalsBar>(strip);
        strip->addChild(bar);
        // The board's origin is a global that goalIconPosition() subtracts, so it gets uneven
        // values here that make a missing or swapped offset show up. TearDown puts it back to zero
        // for the tests that follow.
        GameConsts::GAME_FIELD_INIT_POINT = platform::Point(14, 150);
    }
    void TearDown() override {
        // The child goes before the strip that holds it, and both go before the base fixture takes
        // its own state down.
        bar->dispose();
        strip->dispose();
        GameConsts::GAME_FIELD_INIT_POINT = platform::Point(0, 0);
        BarsFixture::TearDown();
    }
    void goals(GameModel::Tasks tasks) {
        // createGoals() takes no arguments, so the model has to hold the goals before the bar is
        // built.
        Context::gameModel().setTasks(std::move(tasks));
        bar->createGoals();
    }

    std::shared_ptr<LongBar> strip;
    std::shared_ptr<GoalsBar> bar;
};

TEST_F(GoalsBarTest, GoalsStandInOneRowFourUnitsApartWithTheirIconsAndAmounts) {
    goals({task(1, 20), task(300, 5), task(8, 12)});
    ASSERT_EQ(bar->goalsCount(), 3u);
    const float w = bar->cell(0)->width();
    EXPECT_GT(w, 0);
    EXPECT_FLOAT_EQ(bar->cell(0)->x(), 0);
    EXPECT_FLOAT_EQ(bar->cell(1)->x(), w + 4);
    // Cell i starts at i * (w + 4), which puts the third one at 2w + 8.
    EXPECT_FLOAT_EQ(bar->cell(2)->x(), 2 * w + 8);
    EXPECT_EQ(bar->countLabel(0)->text(), "20");
    EXPECT_EQ(bar->countLabel(1)->text(), "5");
    ASSERT_TRUE(bar->icon(1));
    EXPECT_EQ(bar->icon(1)->texture(), Context::assetsManager().getTexture("icons/icon300"));
    EXPECT_FALSE(bar->checkMark(0)->visible());
    EXPECT_FALSE(logged("missing")) << "every picture is there";
}

TEST_F(GoalsBarTest, ANewLevelReplacesTheCells) {
    goals({task(1, 20), task(2, 20)});
    goals({task(3, 9)});
    EXPECT_EQ(bar->goalsCount(), 1u);
    // Counting the group's children as well shows that the old cells left the display and not just
    // the bar's own list.
    EXPECT_EQ(bar->goalsGroup()->numChildren(), 1);
    goals({});
    EXPECT_EQ(bar->goalsCount(), 0u);
}

TEST_F(GoalsBarTest, TheCheckMarkAndItsSoundComeOnceWhenNothingIsLeftToArrive) {
    GameModel::Tasks tasks = {task(1, 2), task(2, 3)};
    goals(tasks);
    // The goals were passed on by copying the container of pointers, so these setters change the
    // very tasks the model holds. With amount 0 and achieved 1 the label reads "1": it shows what
    // has yet to arrive, not what has yet to be sent.
    tasks[0]->setAmount(0);
    tasks[0]->setAchieved(1);
    bar->updateGoalsText();
    EXPECT_EQ(bar->countLabel(0)->text(), "1");
    EXPECT_FALSE(bar->checkMark(0)->visible()) << "sent off but not arrived";
    EXPECT_FALSE(playing("taskComplete"));

    tasks[0]->setAchieved(0);
    bar->updateGoalsText();
    EXPECT_TRUE(bar->checkMark(0)->visible());
    EXPECT_FALSE(bar->countLabel(0)->visible());
    EXPECT_FALSE(bar->checkMark(1)->visible());
    EXPECT_TRUE(playing("taskComplete"));
    silence("taskComplete");
    bar->updateGoalsText();
    EXPECT_FALSE(playing("taskComplete")) << "once per goal";
}

TEST_F(GoalsBarTest, AGoalPointIsItsIconInBoardPixelsAndFollowsTheStrip) {
    goals({task(1, 20), task(2, 20)});
    bar->setX(100);
    bar->setY(20);
    const platform::Point second = bar->goalIconPosition(1);
    // The icon's offsets are added up through its parents, with the strip still at x 0. The 100
    // and 20 are the bar's own place.
    const float iconX = bar->icon(1)->x() + bar->cell(1)->x() + bar->goalsGroup()->x() + 100;
    const float iconY = bar->icon(1)->y() + bar->goalsGroup()->y() + 20;
    EXPECT_FLOAT_EQ(second.x, iconX - 14);
    EXPECT_FLOAT_EQ(second.y, iconY - 150);
    strip->clickShowHelpersButton();
    seconds(1.1);
    EXPECT_FLOAT_EQ(bar->goalIconPosition(1).x, second.x - float(AlignUtil::STAGE_WIDTH))
        << "off the stage with the goals page";
}

TEST_F(GoalsBarTest, ABlinkJumpsTheIconOnceWhileItsJumpRuns) {
    goals({task(1, 20)});
    platform::Image* icon = bar->icon(0);
    const float home = icon->x();
    bar->blinkGoal(0);
    EXPECT_FLOAT_EQ(icon->x(), home - 5);
    // The jump is still running after 0.2 seconds and is over by 0.7, so the second blink falls
    // inside it.
    seconds(0.2);
    const float during = icon->x();
    bar->blinkGoal(0);
    EXPECT_FLOAT_EQ(icon->x(), during) << "a blink during the jump plays nothing";
    seconds(0.5);
    EXPECT_FLOAT_EQ(icon->x(), home);
}

}  // namespace
}  // namespace dromly::testing

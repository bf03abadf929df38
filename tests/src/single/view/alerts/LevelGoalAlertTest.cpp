/*
 * Opens the level goal alert through the bus event and checks its row of goals, its timed close
 * and its close on a touch. open() loads level 7 with the given goals, dispatches the event with a
 * counting callback and picks the alert out of the panels layer. From SetUp to TearDown
 * onTrigger() listens for the tutorial event, so triggers and callbacks together show that a close
 * is announced once and called back once. The tests step the clock themselves with seconds() and
 * frames(), which makes the moments they check exact.
 */
#include <memory>
#include <string>

#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/view/alerts/LevelGoalAlert.h"
#include "single/view/components/PrelevelGoalItem.h"
#include "single/view/components/PrelevelGoals.h"
#include "tests/src/single/view/bars/BarsFixture.h"

namespace dromly::testing {
namespace {

class LevelGoalAlertTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        Context::dispatcher()->addEventListener(TutorialEvent::TRIGGER_TUTORIAL, this,
                                                &LevelGoalAlertTest::onTrigger);
    }
    void TearDown() override {
        // The listener goes before the panels are closed, so a close made by this clean-up cannot
        // reach onTrigger() and its checks.
        Context::dispatcher()->removeEventListener(TutorialEvent::TRIGGER_TUTORIAL, this,
                                                   &LevelGoalAlertTest::onTrigger);
        Context::popUpManager().closeAllPanels();
        // Gives the closing transitions 90 frames to play out before the base fixture takes the
        // game down.
        seconds(1.5);
        BarsFixture::TearDown();
    }
    void onTrigger(platform::Event& event) {
        auto* trigger = dynamic_cast<TutorialEvent*>(&event);
        // A failed ASSERT returns from this method, so the null pointer is not read below.
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->trigger().value_or(""), "gameStarted");
        EXPECT_EQ(trigger->triggerValue(), 7);
        ++triggers;
    }
    // Opened as the level start opens it, the callback counting.
    std::shared_ptr<LevelGoalAlert> open(const platform::Value& goals) {
        // The goals travel in the levels model, not in the event, which names the level by number;
        // the level must therefore be loaded first.
        levelSeven({100, 200, 300}, goals);
        OpenAlertEvent event(OpenAlertEvent::LEVEL_GOAL_ALERT,
                             {{"initObj", {{"levelNo", 7}}}, {"offset", {{"x", 0}, {"y", -80}}}});
        event.setCallback([this] { ++callbacks; });
        Context::dispatcher()->dispatchEvent(event);
        // Takes the first alert of this type, so one still sliding out from an earlier open()
        // could be found instead of the new one.
        for (const auto& child : panelsLayer().children())
            if (auto alert = std::dynamic_pointer_cast<LevelGoalAlert>(child))
                return alert;
        return nullptr;
    }
    platform::Sprite& panelsLayer() {
        return *Context::layersManager().getLayer(LayersManager::PANELS_LAYER);
    }
    static platform::Value goalsOf(int count) {
        // One, three and four digits, to exercise the icon names. The array has five entries, so
        // count must not exceed 5.
        const int targets[] = {1, 300, 1001, 8, 2};
        platform::Value goals = platform::Value::array();
        for (int i = 0; i < count; ++i)
            goals.push_back({{"taskType", "colorTask"}, {"target", targets[i]}, {"amount", 10 + i}});
        return goals;
    }

    int triggers = 0;
    int callbacks = 0;
};

TEST_F(LevelGoalAlertTest, OneToFourGoalsTakeTheirPlacesShiftedToTheCentre) {
    // The shift is 57 for each free place of the four: one goal leaves three free, 3 * 57 = 171,
    // and four goals leave none.
    const float shifts[] = {171, 114, 57, 0};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto alert = open(goalsOf(n));
        ASSERT_TRUE(alert);
        PrelevelGoals* row = alert->prelevelGoals();
        for (int i = 0; i < n; ++i) {
            PrelevelGoalItem* item = row->item(std::size_t(i));
            ASSERT_TRUE(item);
            const float place =
                LayoutManager::askPoint("PrelevelGoals.prelevelGoalItem" + std::to_string(i + 1)).x;
            EXPECT_FLOAT_EQ(item->x(), place + shifts[n - 1]);
            EXPECT_EQ(item->txtAmount()->text(), std::to_string(10 + i));
        }
        // The target is padded to three digits: 1 becomes 001, while 300 and 1001 stay as they
        // are.
        EXPECT_EQ(row->item(0)->iconName(), "icons/icon001");
        if (n >= 2) {
            EXPECT_EQ(row->item(1)->iconName(), "icons/icon300");
        }
        if (n >= 3) {
            EXPECT_EQ(row->item(2)->iconName(), "icons/icon1001");
        }
        alert->doClose();
        seconds(1.5);
    }
}

TEST_F(LevelGoalAlertTest, AFifthGoalIsLoggedAndTheFirstFourAreShown) {
    auto alert = open(goalsOf(5));
    ASSERT_TRUE(alert);
    for (std::size_t i = 0; i < PrelevelGoals::SLOTS; ++i)
        EXPECT_TRUE(alert->prelevelGoals()->item(i));
    EXPECT_TRUE(logged("has 5 goals"));
}

TEST_F(LevelGoalAlertTest, ItClosesByItselfAfterTwoSecondsAndCallsBackOnceATenthLater) {
    auto alert = open(goalsOf(2));
    ASSERT_TRUE(alert);
    const float puffHome = LayoutManager::askPoint("LevelGoalAlert.puff1").x;
    EXPECT_LT(alert->puff()->x(), 0) << "the penguin waits off the alert's left edge";
    seconds(1.5);
    EXPECT_GT(alert->puff()->x(), -alert->puff()->width());
    EXPECT_FALSE(alert->isClosed());
    // 90 and 33 frames make 2.05 seconds: past the close at 2, but short of the callback at 2.1.
    seconds(0.55);
    EXPECT_FLOAT_EQ(alert->puff()->x(), puffHome);
    EXPECT_TRUE(alert->isClosed());
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(callbacks, 0);
    // Seven more frames reach about 2.17 seconds, past the callback.
    seconds(0.12);
    EXPECT_EQ(callbacks, 1);
    seconds(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(panelsLayer().numChildren(), 0) << "slid out and gone";
}

TEST_F(LevelGoalAlertTest, ATouchAnywhereClosesItAtOnceAndTheTimedCloseDoesNothing) {
    auto alert = open(goalsOf(1));
    ASSERT_TRUE(alert);
    seconds(0.5);
    Context::stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, 20, 1000);
    Context::stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, 20, 1000);
    frames(2);
    EXPECT_TRUE(alert->isClosed());
    EXPECT_EQ(triggers, 1);
    // Runs well past the two-second mark, so a timed close that still acted would raise the
    // counts.
    seconds(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(triggers, 1);
}

TEST_F(LevelGoalAlertTest, ALevelWithoutGoalsShowsTheSignAndThePenguinWithAnEmptyRow) {
    auto alert = open(platform::Value::array());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->prelevelGoals()->numChildren(), 0);
    EXPECT_TRUE(alert->support());
    EXPECT_TRUE(alert->puff());
}

}  // namespace
}  // namespace dromly::testing

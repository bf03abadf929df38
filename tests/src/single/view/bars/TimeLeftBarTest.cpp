/*
 * Checks the countdown bar from the outside, through its text and the game model's remaining time,
 * which are expected to agree. The fixture loads one timed level of 60 seconds, switches the bar's
 * listeners on and then starts the game, so the bar takes its time from that start. The tests send
 * game events and move the clock with seconds(), and counting begins with GAME_STARTED, so a test
 * that wants the time to run calls started() first.
 */
#include <memory>
#include <string>
#include <utility>

#include "BarsFixture.h"
#include "core/managers/LangManager.h"
#include "platform/display/EventListener.h"
#include "single/events/HelperEvent.h"
#include "single/model/HelpersModel.h"
#include "single/view/bars/TimeLeftBar.h"

namespace dromly::testing {
namespace {

// Minutes are padded to two digits but hours are not: 3665 is 3600 + 60 + 5 and reads "1:01:05". A
// negative time reads as zero.
TEST(TimeLeftBarFormat, MinutesAndSecondsWithHoursOnlyWhenThereAreHours) {
    const std::pair<int32_t, std::string> cases[] = {{0, "00:00"},      {5, "00:05"},      {59, "00:59"},
                                                     {60, "01:00"},     {65, "01:05"},     {3599, "59:59"},
                                                     {3600, "1:00:00"}, {3665, "1:01:05"}, {-4, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeftBar::formatTime(seconds), text) << seconds;
}

class TimeLeftBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        platform::Value settings = {{"score", 100}, {"time", 60}, {"objectTypes", {1, 2, 3}}, {"tasks", {}}};
        Context::levelsModel().loadLevels(platform::Value::array(
            {platform::Value::array({7, "time", {10, 50, 100}, settings, {"1 2 3", "3 2 1"}, "0,0", 1})}));
        bar = std::make_shared<TimeLeftBar>();
        // The listeners go on before startGame(), because a bar that is not listening at the start
        // keeps its "-" instead of the level's time.
        bar->setupListeners(true);
        Context::gameModel().startGame(7);
    }
    void TearDown() override {
        bar->dispose();
        BarsFixture::TearDown();
    }
    std::string shown() const { return bar->txtTimeLeft()->text(); }
    void started() { send(GameEvent::GAME_STARTED); }

    std::shared_ptr<TimeLeftBar> bar;
};

TEST_F(TimeLeftBarTest, ShowsTheLevelsTimeAtTheStartAndCountsFromGameStarted) {
    EXPECT_EQ(bar->lblTimeLeft()->text(), Context::langManager().getLang("timeLeft_label"));
    EXPECT_EQ(shown(), "01:00") << "the level's time, before the clock runs";
    seconds(3);
    EXPECT_EQ(shown(), "01:00");
    started();
    // The extra hundredth carries the clock safely past the whole second, so rounding in the
    // summed steps cannot hide a tick.
    seconds(1.01);
    EXPECT_EQ(shown(), "00:59");
    EXPECT_EQ(Context::gameModel().timeLeft(), 59);
}

TEST_F(TimeLeftBarTest, ThirtySecondsAddedWithTenLeftShowForty) {
    started();
    seconds(50.01);
    ASSERT_EQ(shown(), "00:10");
    bar->addExtraTime(30);
    EXPECT_EQ(shown(), "00:40");
    EXPECT_EQ(Context::gameModel().timeLeft(), 40);
    seconds(2);
    EXPECT_EQ(shown(), "00:38") << "counting on";
}

TEST_F(TimeLeftBarTest, AtZeroItStaysAtZeroAndTheLevelPausesOnce) {
    int pauses = 0;
    const platform::EventListener counter([&](platform::Event&) { ++pauses; });
    Context::dispatcher()->addEventListener(GameEvent::PAUSE_GAME, counter);
    started();
    seconds(60.01);
    EXPECT_EQ(shown(), "00:00");
    seconds(5);
    EXPECT_EQ(shown(), "00:00");
    EXPECT_EQ(Context::gameModel().timeLeft(), 0);
    EXPECT_FALSE(bar->running());
    EXPECT_EQ(pauses, 1);
    Context::dispatcher()->removeEventListener(GameEvent::PAUSE_GAME, counter);
}

TEST_F(TimeLeftBarTest, PausingStopsTheClockAndResumingGoesOn) {
    started();
    seconds(5.01);
    // The ten paused seconds do not count: 60 - 5 leaves 55, and two more after resuming leave 53.
    Context::gameModel().pauseGame(true);
    seconds(10);
    EXPECT_EQ(shown(), "00:55");
    Context::gameModel().resumeGame();
    seconds(2);
    EXPECT_EQ(shown(), "00:53");
    send(GameEvent::END_GAME);
    seconds(3);
    EXPECT_EQ(shown(), "00:53") << "the end stops it";
}

TEST_F(TimeLeftBarTest, TheTimeBoostersAddTheirSeconds) {
    // The helper is worth 15 seconds, so 60 - 10 + 15 gives 65, shown as "01:05".
    Context::helpersModel().loadHelpers(platform::Value::array({platform::Value::array(
        {"extraTime", "fixed", 900, "coins", false, 0, {{"extraTime", 15}}, {"time"}, 1})}));
    started();
    seconds(10.01);
    HelperEvent activate(HelperEvent::ACTIVATE_HELPER, {{"helper", "extraTime"}});
    Context::dispatcher()->dispatchEvent(activate);
    EXPECT_EQ(shown(), "01:05");
}

TEST_F(TimeLeftBarTest, WithItsListenersOffItNeitherTakesTheTimeNorCounts) {
    // A second bar beside the fixture's own, which goes on listening; TearDown() does not know
    // this one, so the test disposes it.
    auto idle = std::make_shared<TimeLeftBar>();
    idle->setupListeners(true);
    idle->setupListeners(false);
    send(GameEvent::START_GAME);
    started();
    seconds(3);
    EXPECT_EQ(idle->txtTimeLeft()->text(), "-");
    EXPECT_FALSE(idle->running());
    idle->dispose();
}

}  // namespace
}  // namespace dromly::testing

/*
 * Drives the player's lives with a hand-moved clock and checks the count, the timer and what
 * leaves the model: events, queued server calls, the copy kept on the device and the notification
 * requests. Lives are a fractional number whose fraction is progress towards the next one, and
 * while unlimited lives run that progress stands still. A test starts the fixture, loads a record,
 * moves the clock or makes a change, and then compares those outputs. Loading may itself leave a
 * notification request behind, so tests that expect none call forget first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/utils/LogUtil.h"
#include "platform/codec/JsonText.h"
#include "single/events/LifeEvent.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In seconds, while the clock is moved in milliseconds; hence the factors of 1000 in the tests.
constexpr double LIFE_TIME = 1800;
constexpr double HOUR_MS = 3600 * 1000.0;

class LivesModelTest : public ModelFixture {
protected:
    // The record has no time stamp, so nothing is credited for time spent closed and the lives
    // come out as given.
    void load(double livesCount, int slots, int unlimited = 0) {
        lives().loadLives({{"lives", livesCount}, {"lifeSlots", slots}, {"freeLives", unlimited}});
    }
    // A record written `agoMs` before now by the device's clock.
    void loadStamped(double livesCount, int slots, double agoMs) {
        // A negative agoMs puts the stamp ahead of the device clock.
        double stamp = clock.wallMilliseconds() - agoMs;
        lives().loadLives(
            {{"lives", livesCount}, {"lifeSlots", slots}, {"freeLives", 0}, {"timeStamp", stamp}});
    }
    double deviceLives() { return deviceRecord()["lives"]["lives"].get<double>(); }
    void forget() {
        events.clear();
        notifications->requests.clear();
    }
};

TEST_F(LivesModelTest, TheNextLifeIsTheMissingFractionOfTheLifeTime) {
    start();
    load(4.5, 5);
    // Half a life is missing, so half of 1800 seconds remains. Whole lives are counted downwards:
    // 4.5 gives 4.
    EXPECT_EQ(lives().timeToNextLife(), 900);
    EXPECT_EQ(lives().fullLives(), 4);
    EXPECT_FALSE(lives().hasMaximumLives());
}

TEST_F(LivesModelTest, AMissingRecordGivesFourOfFourWithoutATimer) {
    start();
    lives().loadLives(nullptr);
    EXPECT_EQ(lives().lives(), 4);
    EXPECT_EQ(lives().lifeSlots(), 4);
    EXPECT_FALSE(lives().hasUnlimitedLives());
    EXPECT_FALSE(lives().isTimerRunning());
}

TEST_F(LivesModelTest, TimeWhileClosedIsCreditedUpToTheSlots) {
    start();
    // Two hours are 4 life times, so 1.5 would become 5.5 and is held at the 5 slots. Half an hour
    // is exactly one life, which gives 2.5.
    loadStamped(1.5, 5, 2 * HOUR_MS);
    EXPECT_EQ(lives().lives(), 5);
    EXPECT_FALSE(lives().isTimerRunning());

    loadStamped(1.5, 5, 0.5 * HOUR_MS);
    EXPECT_DOUBLE_EQ(lives().lives(), 2.5);
    EXPECT_TRUE(lives().isTimerRunning());
}

TEST_F(LivesModelTest, AStampAheadOfTheDeviceClockTakesLivesButNeverBelowNone) {
    start();
    // One hour ahead takes 2 lives: 0.5 - 2 is held at 0, and the device copy is corrected too.
    // Half an hour ahead takes one life from 3.
    loadStamped(0.5, 5, -HOUR_MS);
    EXPECT_EQ(lives().lives(), 0);
    EXPECT_EQ(deviceLives(), 0);

    loadStamped(3, 5, -0.5 * HOUR_MS);
    EXPECT_DOUBLE_EQ(lives().lives(), 2);
}

TEST_F(LivesModelTest, ALifeRegeneratesEveryLifeTimeAndTheTimerStopsWhenFull) {
    start();
    load(3, 5);
    listen({LifeEvent::LIVES_CHANGE});
    // One second short of a full life time no whole life is gained, and no event fires:
    // LIVES_CHANGE follows whole lives, not the fraction.
    clock.advance(LIFE_TIME * 1000 - 1000);
    EXPECT_EQ(lives().fullLives(), 3);
    EXPECT_THAT(events, IsEmpty());
    clock.advance(1000);
    EXPECT_EQ(lives().fullLives(), 4);
    EXPECT_THAT(events, ElementsAre(LifeEvent::LIVES_CHANGE));
    // The extra 5 seconds show that the count stays at exactly 5 after the slots are full.
    clock.advance(LIFE_TIME * 1000 + 5000);
    EXPECT_EQ(lives().lives(), 5);
    EXPECT_FALSE(lives().isTimerRunning());
}

TEST_F(LivesModelTest, ATickCountsTheTimeSinceThePreviousOneSoASuspensionStillCounts) {
    start();
    load(1, 5);
    clock.advance(1000);
    // The application is held for ten minutes; the timer learns of it once.
    double before = lives().lives();
    clock.advance(600 * 1000);
    // 600 of 1800 seconds is a third of a life. If a tick were worth a fixed second, one late tick
    // would add far less.
    EXPECT_NEAR(lives().lives() - before, 600 / LIFE_TIME, 1e-9);
}

TEST_F(LivesModelTest, TakingALifeAnnouncesTicksWritesCallsAndNotifiesInThatOrder) {
    start();
    load(4.5, 5);
    // Clears what the load left behind; the event and request hooks are installed after it, so the
    // trace starts with removeLife.
    forget();
    std::vector<std::string> trace;
    // Records at the moment of each event or request what the device copy holds and how many calls
    // are queued, which turns the order of the side effects into text that can be compared.
    auto snapshot = [&](const std::string& what) {
        trace.push_back(what + " device " + std::to_string(deviceLives()) + " calls " +
                        std::to_string(queued().size()));
    };
    listen({LifeEvent::LIVES_CHANGE, LifeEvent::LIVES_TICK});
    onEventSeen = [&](platform::Event& event) { snapshot(event.type()); };
    notifications->onRequest = [&] { snapshot(notifications->requests.back().what); };

    lives().removeLife();

    // Taking a life from 4.5 leaves 3.5, and the timer then credits one second at once, 1/1800 of
    // a life.
    double after = 3.5 + 1 / LIFE_TIME;
    EXPECT_NEAR(lives().lives(), after, 1e-12);
    std::string before = std::to_string(4.5);
    // Both events still see the old copy of 4.5 and no queued call. By the first cancel the copy
    // is written and the call is queued, so a notification request is not made from an outdated
    // state.
    EXPECT_THAT(trace, ElementsAre("livesChange device " + before + " calls 0",
                                   "livesTick device " + before + " calls 0",
                                   "cancel device " + std::to_string(after) + " calls 1",
                                   "cancel device " + std::to_string(after) + " calls 1",
                                   "schedule device " + std::to_string(after) + " calls 1"));
    EXPECT_THAT(queuedEndpoints(), ElementsAre("single/removeLife"));
    ASSERT_EQ(notifications->requests.size(), 3u);
    const auto& scheduled = notifications->requests.back();
    EXPECT_EQ(scheduled.id, 111);
    // The delay is the time until all slots are full: about 1.4994 missing lives times 1800, close
    // to 2699 seconds, cut to a whole number.
    EXPECT_EQ(scheduled.delaySeconds, static_cast<int>(std::trunc((5 - after) * LIFE_TIME)));
    EXPECT_EQ(scheduled.notification.title, "Full");
    EXPECT_EQ(scheduled.notification.body, "Play now");
    EXPECT_EQ(scheduled.notification.alert, "Lives");
    EXPECT_EQ(scheduled.notification.largeIcon, "assets/notifications/icons/heart.png");
}

// At full lives the timer stands still, so the hour is not saved up. If it were, the 2 lives it is
// worth would fill the freed slot at once instead of leaving 4 and one second.
TEST_F(LivesModelTest, FullLivesEarnNothingAndTheNextLifeStartsFromTheTakenOne) {
    start();
    load(5, 5);
    clock.advance(HOUR_MS);
    lives().removeLife();
    EXPECT_NEAR(lives().lives(), 4 + 1 / LIFE_TIME, 1e-12);
    EXPECT_TRUE(lives().isTimerRunning());
}

TEST_F(LivesModelTest, AWonLevelMayGiveBackALifeAboveTheSlots) {
    start();
    load(5, 5);
    // The argument false lifts the limit: 5 becomes 6 here, while a plain addLife at the slots is
    // refused, as the addAtTheSlots case shows.
    lives().addLife(false);
    EXPECT_EQ(lives().lives(), 6);
    EXPECT_TRUE(lives().hasMaximumLives());
    EXPECT_FALSE(lives().isTimerRunning());
    EXPECT_THAT(queuedEndpoints(), ElementsAre("single/addLife"));
    // The notification is cancelled, and nothing is due.
    ASSERT_FALSE(notifications->requests.empty());
    EXPECT_EQ(notifications->requests.back().what, "cancel");

    load(4.5, 5);
    // 4.5 + 1 is 5.5, which has reached the 5 slots and therefore loses its half.
    lives().addLife(false);
    EXPECT_EQ(lives().lives(), 5) << "at the slots the fraction goes";
}

// One change that the model must turn down. The name becomes part of the test name, so it has to
// be unique and made of letters, digits or underscores.
struct RefusedChange {
    std::string name;
    double lives;
    int unlimited;
    std::function<void(LivesModel&)> change;
};

class RefusedChanges : public LivesModelTest, public ::testing::WithParamInterface<RefusedChange> {};

TEST_P(RefusedChanges, ChangeNothingAndSendNothing) {
    start();
    load(GetParam().lives, 5, GetParam().unlimited);
    // Loading comes first and its traces are cleared, so the empty checks below speak about the
    // change alone. The clock is not moved, which keeps the unlimited seconds at their loaded
    // value.
    forget();
    listen({LifeEvent::LIVES_CHANGE});
    double before = lives().lives();
    GetParam().change(lives());
    EXPECT_EQ(lives().lives(), before);
    EXPECT_EQ(lives().unlimitedLivesLeft(), GetParam().unlimited);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(queued(), IsEmpty());
    EXPECT_THAT(notifications->requests, IsEmpty());
}

// 0.9 is less than the whole life that a removal needs. With 600 unlimited seconds left, adding,
// removing and refilling are all refused, even addLife(false), which may otherwise pass the slots.
// A reward type the model does not know is ignored.
INSTANTIATE_TEST_SUITE_P(
    Lives, RefusedChanges,
    ::testing::Values(RefusedChange{"removeWithoutAWholeLife", 0.9, 0, [](LivesModel& m) { m.removeLife(); }},
                      RefusedChange{"removeWhileUnlimited", 3, 600, [](LivesModel& m) { m.removeLife(); }},
                      RefusedChange{"addAtTheSlots", 5, 0, [](LivesModel& m) { m.addLife(); }},
                      RefusedChange{"addWhileUnlimited", 2, 600, [](LivesModel& m) { m.addLife(false); }},
                      RefusedChange{"refillWhenFull", 5, 0, [](LivesModel& m) { m.refillLives(); }},
                      RefusedChange{"refillWhileUnlimited", 1, 600, [](LivesModel& m) { m.refillLives(); }},
                      RefusedChange{"alterWhenFull", 5, 0, [](LivesModel& m) { m.alterLives(2); }},
                      RefusedChange{"unknownReward", 2, 0,
                                    [](LivesModel& m) {
                                        m.awardOfflineLives({{"type", "week"}, {"amount", 3}});
                                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(LivesModelTest, RefillAndAlterStopAtTheSlots) {
    start();
    load(1.25, 5);
    lives().alterLives(2);
    // The sum is 3.25, and as in removeLife the timer adds one second at once.
    EXPECT_DOUBLE_EQ(lives().lives(), 3.25 + 1 / LIFE_TIME);
    lives().alterLives(10);
    EXPECT_EQ(lives().lives(), 5);
    load(2, 5);
    lives().refillLives();
    EXPECT_EQ(lives().lives(), 5);
    // The one queued call comes from refillLives; neither alterLives call sends anything.
    EXPECT_THAT(queuedEndpoints(), ElementsAre("single/buyLives"));
}

TEST_F(LivesModelTest, TheDailyBonusLifeComesEvenAtFullOrUnlimitedLives) {
    start();
    load(5.5, 5, 100);
    // 5.5 + 1 gives 6.5, and above the slots the fraction is dropped, leaving 6. Unlike addLife
    // this works while unlimited lives run, and it sends no server call.
    lives().addLifeFromDailyBonus();
    EXPECT_EQ(lives().lives(), 6);
    EXPECT_THAT(queued(), IsEmpty());
}

TEST_F(LivesModelTest, UnlimitedLivesCountDownOneSecondATickAndCountAsOneLife) {
    start();
    load(0.2, 5, 3);
    listen({LifeEvent::LIVES_CHANGE});
    // With 0.2 lives there is no whole life, yet running unlimited lives count as one so that a
    // level can be played. When the 3 seconds are over the answer falls back to 0, and the
    // fraction grows again from the next second.
    EXPECT_EQ(lives().fullLives(), 1);
    clock.advance(3000);
    EXPECT_EQ(lives().unlimitedLivesLeft(), 0);
    EXPECT_THAT(events, ElementsAre(LifeEvent::LIVES_CHANGE));
    EXPECT_DOUBLE_EQ(lives().lives(), 0.2) << "no regeneration while unlimited lives run";
    EXPECT_EQ(lives().fullLives(), 0);
    clock.advance(1000);
    EXPECT_GT(lives().lives(), 0.2);
}

TEST_F(LivesModelTest, AnHourOfUnlimitedLivesAtFullLivesStartsCountingAtOnce) {
    start();
    load(5, 5);
    ASSERT_FALSE(lives().isTimerRunning());
    lives().awardOfflineLives({{"type", "duration"}, {"amount", 3600}});
    // The amount is in seconds, and the award counts one tick at once: 3600 - 1 = 3599. A second
    // award adds to what is left and ticks again, ending at 3658.
    EXPECT_EQ(lives().unlimitedLivesLeft(), 3599);
    EXPECT_TRUE(lives().isTimerRunning());
    lives().awardOfflineLives({{"type", "duration"}, {"amount", 60}});
    EXPECT_EQ(lives().unlimitedLivesLeft(), 3599 + 60 - 1);
    // The single request stems from the load, as forget is not called here.
    EXPECT_THAT(notifications->requests.size(), 1u) << "rewards do not touch the notification";
}

TEST_F(LivesModelTest, CountedRewardsAddWholeLivesWithoutACap) {
    start();
    load(4.5, 5);
    forget();
    // The reward is cut to 2 whole lives, and 4.5 + 2 = 6.5 passes the 5 slots. In contrast to
    // addLife the half is kept, and the device copy follows.
    lives().awardOfflineLives({{"type", "count"}, {"amount", 2.7}});
    EXPECT_DOUBLE_EQ(lives().lives(), 6.5);
    EXPECT_DOUBLE_EQ(deviceLives(), 6.5);
    EXPECT_THAT(notifications->requests, IsEmpty());
}

// A number of unlimited seconds and the text it must show.
struct UnlimitedText {
    int seconds;
    std::string text;
};

class UnlimitedTexts : public LivesModelTest, public ::testing::WithParamInterface<UnlimitedText> {};

TEST_P(UnlimitedTexts, RoundUpToTheNextWholeUnit) {
    start();
    load(1, 5, GetParam().seconds);
    EXPECT_EQ(lives().timeLeftForUnlimitedLives(), GetParam().text);
}

// Above one hour the text is the number of whole units plus one, even on an exact boundary: 86400
// seconds are 24 hours and read "25 hours", 172800 are 2 days and read "3 days", and 5400 are one
// and a half hours and read "2 hours". At one hour and below it is a clock text.
INSTANTIATE_TEST_SUITE_P(Lives, UnlimitedTexts,
                         ::testing::Values(UnlimitedText{172800, "3 days"}, UnlimitedText{86400, "25 hours"},
                                           UnlimitedText{7200, "3 hours"}, UnlimitedText{5400, "2 hours"},
                                           UnlimitedText{3600, "1:00:00"}, UnlimitedText{59, "00:59"}));

TEST_F(LivesModelTest, TheDeviceCopyCarriesTheStampOfTheDeviceClock) {
    start();
    // Moves the clock off its starting time, so the stamp has to come from the moment of the load.
    clock.advance(5000);
    load(2.5, 6, 40);
    const Value& copy = deviceRecord()["lives"];
    EXPECT_EQ(copy["lives"], 2.5);
    EXPECT_EQ(copy["lifeSlots"], 6);
    EXPECT_EQ(copy["freeLives"], 40);
    EXPECT_EQ(copy["timeStamp"], clock.wallMilliseconds());
}

TEST_F(LivesModelTest, TheBrowserBuildKeepsNoCopyAndSchedulesNothing) {
    startInBrowser();
    load(2.5, 5);
    // The server call is still queued; what the browser build leaves out is the device copy and
    // the notifications.
    lives().removeLife();
    EXPECT_FALSE(deviceRecord().contains("lives"));
    EXPECT_THAT(notifications->requests, IsEmpty());
    EXPECT_THAT(queuedEndpoints(), ElementsAre("single/removeLife"));
}

TEST_F(LivesModelTest, AnOfflineStartSchedulesNoNotification) {
    start();
    // Switched off before the load, because the load alone would already make a request.
    SetupMap::ENABLE_PUSH_NOTIFICATIONS = false;
    load(2.5, 5);
    lives().removeLife();
    EXPECT_THAT(notifications->requests, IsEmpty());
}

TEST_F(LivesModelTest, AKeyOfTheWrongKindIsLoggedAndReadsAsItsDefault) {
    start();
    // Drops what the start printed, so the count below covers the load.
    console.clear();
    lives().loadLives({{"lives", "many"}, {"lifeSlots", 6}, {"freeLives", Value::array()}});
    EXPECT_EQ(lives().lives(), 4);
    EXPECT_EQ(lives().lifeSlots(), 6);
    EXPECT_EQ(lives().unlimitedLivesLeft(), 0);
    int logged = 0;
    for (const auto& line : console)
        logged += line.find("LivesModel,lives record") == 0 ? 1 : 0;
    // One line for the text in lives and one for the array in freeLives. Each falls back
    // separately, to 4 and 0, while the valid lifeSlots of 6 is kept.
    EXPECT_EQ(logged, 2);
}

TEST_F(LivesModelTest, WithoutALifeTimeInTheGameDataLivesStillRegenerate) {
    // The game data is empty, so the life time comes from DEFAULT_FREE_LIFE_TIME, in seconds.
    start(Value::object());
    console.clear();
    load(1, 5);
    clock.advance(LivesModel::DEFAULT_FREE_LIFE_TIME * 1000.0);
    EXPECT_EQ(lives().fullLives(), 2);
    int logged = 0;
    for (const auto& line : console)
        logged += line.find("FREE_LIFE_TIME") != std::string::npos ? 1 : 0;
    // The missing key is reported once, not again on each tick of the timer.
    EXPECT_EQ(logged, 1);
}

TEST_F(LivesModelTest, ReloadingFromTheServerTakesTheReplyAndPassesItOn) {
    start();
    load(1, 5);
    http->queueAnswer(platform::FakeHttpClient::Answer::ok(R"({"lives":3.5,"lifeSlots":7,"freeLives":0})"));
    Value heard = "nothing yet";
    lives().getLives([&](const Value& reply) { heard = reply; });
    // The queued answer is delivered by poll, so the model and the callback have their values
    // after this line.
    http->poll();
    EXPECT_EQ(http->requests().back().url, API + "/single/getLives");
    EXPECT_EQ(lives().lifeSlots(), 7);
    EXPECT_DOUBLE_EQ(lives().lives(), 3.5);
    EXPECT_EQ(heard["lifeSlots"], 7);

    http->queueAnswer(platform::FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect));
    lives().getLives([&](const Value& reply) { heard = reply; });
    http->poll();
    // After a failed request the callback still runs, now with null, and the slots from the
    // earlier reply stay in place.
    EXPECT_TRUE(heard.is_null());
    EXPECT_EQ(lives().lifeSlots(), 7);
}

}  // namespace
}  // namespace dromly::testing

// Rewarded videos and interstitials through the ad-mediation model, played
// against the desktop's advert sandboxes as the running game plays them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/events/SoundEvent.h"
#include "core/utils/RandomSource.h"
#include "platform/clock/RealClock.h"
#include "platform/codec/JsonText.h"
#include "platform/native/SandboxAdMediation.h"
#include "platform/native/SandboxAdvertConsent.h"
#include "single/controller/StatsController.h"
#include "single/events/AdsEvent.h"
#include "single/events/GameEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Step = platform::SandboxService::Step;
using Model = AdMediationModel;

// begin() hands this address to the stats controller and adRecords() filters the requests by it,
// so the two have to agree.
const std::string RELAY = "https://stats.dromly.test/relay";
// Length of a sandbox video. Tests run for this plus a second, so that the closing callbacks have
// happened too.
constexpr double VIDEO_MS = 15000;

// A placement that is ready at once and open from level 1. The duration has a fraction on purpose:
// the cooldown shows it cut to 600, while the stats record keeps 600.7.
Value placement(const std::string& name, Value awards, Value extra = Value::object()) {
    Value record = {{"name", name},     {"cooldown", 0},  {"duration", 600.7},
                    {"awards", awards}, {"adshow", true}, {"minLevel", 1}};
    // Keys in extra overwrite the defaults above, which is how a test sets its own cooldown or
    // minLevel.
    record.update(extra);
    return record;
}

Value coins(int amount) {
    return Value::array({{{"name", "coins"}, {"amount", amount}}});
}

// The player has completed `levels` levels.
Value playerWith(int levels) {
    // The level lists run in parallel, one entry per completed level at the same index, so they
    // have to grow together. For 0 levels the loop adds nothing and the five keys are absent.
    Value record = {{"userId", "fb77"}, {"coins", 100}, {"currentTime", 1700000000}};
    for (int level = 1; level <= levels; ++level) {
        record["levelNums"].push_back(level);
        record["highScores"].push_back(1000);
        record["levelStars"].push_back(2);
        record["levelFails"].push_back(0);
        record["fuuuFactor"].push_back(0);
    }
    return record;
}

class AdMediationModelTest : public ModelFixture {
protected:
    // Puts the sandboxes into the services before begin() starts the game, so that the model finds
    // them there.
    void SetUp() override {
        ModelFixture::SetUp();
        ads->setVideoDurationMs(VIDEO_MS);
        services.adMediation = ads;
        services.advertConsent = consent;
    }

    // Brings up a game with 100 coins, full lives and one helper, the state the expected totals
    // are counted from. Listening comes last, so events sent while loading aren't recorded.
    void begin(int completedLevels = 4) {
        start();
        user().loadUserData(playerWith(completedLevels));
        lives().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        Context::helpersModel().loadHelpers(
            Value::parse(R"([["stripes", "preLevel", 900, "coins", false, 0, {}, null, 3]])"));
        bool ready = false;
        Context::statsController().initStats("https://stats.dromly.test/init", RELAY, false,
                                             [&] { ready = true; });
        // The callback has to have run by now, since no time is advanced. A failed ASSERT in a
        // helper leaves just the helper, not the test that called it.
        ASSERT_TRUE(ready);
        listen({AdsEvent::UPDATE_ADS_READY, AdsEvent::UPDATE_HELPERS, AdsEvent::PAUSE, AdsEvent::UN_PAUSE,
                SoundEvent::PAUSE_SOUNDS, SoundEvent::UN_PAUSE_SOUNDS});
    }

    Model& model() { return Context::adMediationModel(); }

    // The two inputs of load() sit apart in the reply: the placements under the user's
    // ads_profile, the switch under ads.
    static Value reply(const Value& placements, bool adsSwitch = true) {
        return {{"userData", {{"ads_profile", {{"placements", placements}}}}},
                {"ads", {{"switch", adsSwitch}}}};
    }

    // The game's clock and the sandboxes' time move on together, a frame at
    // a time, as the frame loop moves them.
    void run(double ms) {
        // Moves on in whole frames and so may overshoot the target by part of a frame. Checks near
        // a deadline leave a margin for that. The sandboxes are updated after the clock, with the
        // time it has just reached.
        const double until = clock.milliseconds() + ms;
        while (clock.milliseconds() < until) {
            clock.advanceFrames(1);
            ads->update(clock.milliseconds());
            consent->update(clock.milliseconds());
        }
    }

    // Loaded, consent given and the service started with a video and an
    // interstitial ready.
    void startService(const Value& placements) {
        // The placements are loaded before the start, and 200 ms cover the consent and the first
        // loads. The recorded events are cleared at the end, so that count() sees what the test
        // itself causes.
        model().load(reply(placements));
        model().init();
        run(200);
        ASSERT_TRUE(Model::started());
        ASSERT_TRUE(ads->rewardedReady());
        events.clear();
    }

    std::vector<Value> adRecords() const { return relayRecords(http->requests(), RELAY, "ad"); }
    // Counts the server calls waiting in the queue that report a used placement.
    int placementsQueued() {
        const auto endpoints = queuedEndpoints();
        return static_cast<int>(std::count(endpoints.begin(), endpoints.end(), "setPlacement"));
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    std::shared_ptr<platform::SandboxAdMediation> ads = std::make_shared<platform::SandboxAdMediation>();
    std::shared_ptr<platform::SandboxAdvertConsent> consent =
        std::make_shared<platform::SandboxAdvertConsent>(true);
};

// --- Attempts -------------------------------------------------------------------------------

struct AttemptCase {
    const char* name;
    // False means that the award is credited straight away, without a video.
    bool adshow;
    // Swaps the order in which the sandbox reports completion and dismissal. The model has to pay
    // once in either order.
    bool completionAfterDismissal;
    // The sandbox's "showRewarded": answer, cancel (closed halfway) or fail.
    Step::Kind show;
    bool offline;
    // What the attempt gives.
    int coinsAdded;
    // Cooldown seen at the moment of the credit: 600 from a duration of 600.7, or 0 when nothing
    // was paid.
    int cooldownAfter;
    // A watched video leaves two records, a credit without a video one, and an unpaid attempt
    // none.
    int adRecords;
    int setPlacements;
    int dismissCalls;
    int doneCalls;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of its raw bytes.
void PrintTo(const AttemptCase& row, std::ostream* out) {
    *out << row.name;
}

class AdMediationAttempt : public AdMediationModelTest, public ::testing::WithParamInterface<AttemptCase> {};

// An attempt ends in one of two ways: credit, with cooldown, stats record and queued call, or none
// of these and a dismissal. Either way the model must be free for the next request, which the
// second half proves for the unpaid rows.
TEST_P(AdMediationAttempt, PaysOnlyAWatchedAndClosedVideoAndEndsEveryOtherAttemptAsAClosedOne) {
    const AttemptCase& row = GetParam();
    begin();
    startService(Value::array({placement("adCoins", coins(50), {{"adshow", row.adshow}})}));
    ads->setCompletionAfterDismissal(row.completionAfterDismissal);
    if (row.show == Step::Kind::Cancel)
        ads->script("showRewarded", Step::cancel());
    if (row.show == Step::Kind::Fail)
        ads->script("showRewarded", Step::fail("the video does not play"));
    // The connection goes after the service has started and its video is ready, so the offline row
    // tests the check at show time and not a failed load.
    device.setReachable(!row.offline);
    int dismissed = 0;
    int done = 0;
    // A start value that getDuration doesn't give in these tests, where -1 stands for an unknown
    // placement and 0 for a ready one.
    int cooldownAtCredit = -2;
    model().showAdsAndGetAward(
        "adCoins",
        [&] {
            ++done;
            // Read inside the callback for two reasons: it shows that the cooldown restarts before
            // the caller is told, and it takes the value before the ticks of the remaining second
            // lower it.
            cooldownAtCredit = model().getDuration("adCoins");
        },
        [&] { ++dismissed; });
    run(VIDEO_MS + 1000);

    EXPECT_EQ(user().coins(), 100 + row.coinsAdded);
    if (row.doneCalls > 0)
        EXPECT_EQ(cooldownAtCredit, row.cooldownAfter) << "restarted at the whole duration";
    else
        EXPECT_EQ(model().getDuration("adCoins"), 0) << "no cooldown restarted";
    EXPECT_EQ(adRecords().size(), static_cast<std::size_t>(row.adRecords));
    EXPECT_EQ(placementsQueued(), row.setPlacements);
    EXPECT_EQ(dismissed, row.dismissCalls);
    EXPECT_EQ(done, row.doneCalls);
    EXPECT_FALSE(model().adsShowing) << "the next request is heard";
    // Holds for the row without a video and the failed ones too: whichever way the attempt ends,
    // the sounds are released exactly once.
    EXPECT_EQ(count(SoundEvent::UN_PAUSE_SOUNDS), 1) << "the sounds come back once";
    if (row.adRecords > 0) {
        EXPECT_EQ(adRecords()[0]["ad_id"], "adCoins");
        EXPECT_EQ(adRecords()[0]["duration"], 600.7);
        EXPECT_EQ(adRecords()[0]["max_level"], 4);
    }
    if (row.coinsAdded > 0)
        return;
    // Nothing was paid and no cooldown runs: the next request plays and pays.
    ads->script("showRewarded", Step::answer());
    // Undoes what made the attempt fail, then asks for a video again and gives it 100 ms to load,
    // because an attempt that failed may have left none ready.
    device.setReachable(true);
    model().loadRewardedVideo();
    run(100);
    model().showAdsAndGetAward("adCoins", [&] { ++done; });
    run(VIDEO_MS + 1000);
    EXPECT_EQ(user().coins(), 150);
    EXPECT_EQ(done, 1);
}

// The numbers follow the fields: coins, cooldown, stats records, queued calls, dismissals,
// credits. A paid video also calls the dismissal callback, so that callback alone doesn't mean
// failure; the credit without a video has nothing to dismiss.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdMediationAttempt,
    ::testing::Values(
        AttemptCase{"completed then dismissed", true, false, Step::Kind::Answer, false, 50, 600, 2, 1, 1, 1},
        AttemptCase{"dismissed then completed", true, true, Step::Kind::Answer, false, 50, 600, 2, 1, 1, 1},
        AttemptCase{"dismissed before its end", true, false, Step::Kind::Cancel, false, 0, 0, 0, 0, 1, 0},
        AttemptCase{"credited without a video", false, false, Step::Kind::Answer, false, 50, 600, 1, 1, 0, 1},
        AttemptCase{"the video does not play", true, false, Step::Kind::Fail, false, 0, 0, 0, 0, 1, 0},
        AttemptCase{"offline at show time", true, false, Step::Kind::Answer, true, 0, 0, 0, 0, 1, 0}));

// The request made while another runs is dropped silently. Its caller gets neither callback and so
// must not wait for one.
TEST_F(AdMediationModelTest, ASecondRequestWhileOneRunsCallsNothingBack) {
    begin();
    startService(Value::array({placement("adCoins", coins(50)), placement("adLives", coins(5))}));
    model().showAdsAndGetAward("adCoins");
    ASSERT_TRUE(model().adsShowing);
    ASSERT_FALSE(model().isReady()) << "no button offers a video meanwhile";
    int calls = 0;
    // Both callbacks raise the same counter, so either of them being called would show.
    model().showAdsAndGetAward(
        "adLives", [&] { ++calls; }, [&] { ++calls; });
    run(VIDEO_MS + 1000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(user().coins(), 150) << "only the first attempt pays";
}

TEST_F(AdMediationModelTest, AVideoThatNeverBecomesReadyIsDroppedAfterThirtyTries) {
    begin();
    startService(Value::array({placement("adCoins", coins(50))}));
    model().showAdsAndGetAward("adCoins");        // takes the ready video
    ads->setZoneFill("android-rewarded", false);  // the next load finds none
    run(VIDEO_MS + 1000);
    ASSERT_FALSE(ads->rewardedReady());
    int dismissed = 0;
    // The first attempt left a cooldown of 600 seconds. Loading the placements afresh replaces it,
    // so the request isn't turned away before it starts trying.
    model().load(reply(Value::array({placement("adCoins", coins(50))})));  // the cooldown is gone
    model().showAdsAndGetAward("adCoins", nullptr, [&] { ++dismissed; });
    // Tries come a second apart, the first at 0 s, the thirtieth at 29 s. After 29.5 s the
    // thirtieth has failed, but the attempt ends with the next one at 30 s.
    run(29500);
    EXPECT_TRUE(model().adsShowing) << "still trying";
    EXPECT_EQ(dismissed, 0);
    run(1000);  // the thirty-first try, thirty seconds after the first
    EXPECT_FALSE(model().adsShowing);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(user().coins(), 150);
}

TEST_F(AdMediationModelTest, AServiceThatCannotStartEndsTheAttemptAtOnce) {
    begin();
    // The service waits for the consent step, so an error there keeps it from starting at all.
    consent->script("update", Step::fail("no network", "3"));
    model().load(reply(Value::array({placement("adCoins", coins(50))})));
    model().init();
    run(200);
    ASSERT_FALSE(Model::started());
    int dismissed = 0;
    // No time is run after this call: the dismissal has to come before it returns, where a merely
    // missing video would be retried.
    model().showAdsAndGetAward("adCoins", nullptr, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(model().adsShowing);
    EXPECT_EQ(user().coins(), 100);
}

// --- Consent --------------------------------------------------------------------------------

TEST_F(AdMediationModelTest, TheServiceStartsWithWhatThePlayerChose) {
    begin();
    consent->script("form", Step::cancel());  // personalised adverts declined
    model().load(reply(Value::array({placement("adCoins", coins(50))})));
    EXPECT_FALSE(model().isReady()) << "nothing before the start";
    model().init();
    run(200);
    ASSERT_TRUE(Model::started()) << "a refusal still starts the service";
    // Two separate answers: consent "0" withholds personalisation, while canRequestAds "1" still
    // allows adverts. Both are passed on as text.
    EXPECT_EQ(ads->config().userConsent, "0");
    EXPECT_EQ(ads->config().canRequestAds, "1");
    EXPECT_EQ(ads->config().applicationId, "android-application");
    EXPECT_EQ(ads->config().rewardedZoneId, "android-rewarded");
    EXPECT_TRUE(model().isReady());
}

// --- Offer rules and ticks ------------------------------------------------------------------

TEST_F(AdMediationModelTest, OfferRules) {
    // Four completed levels, one short of the minimum of 5 that adCoins asks for.
    begin(4);
    model().load(reply(Value::array({placement("adCoins", coins(50), {{"minLevel", 5}}),
                                     placement("adLives", coins(1), {{"cooldown", 30.9}}),
                                     placement("stripes", coins(1))})));
    EXPECT_EQ(model().getItem("adCoins"), nullptr);
    EXPECT_EQ(model().getAvailableItem("adCoins"), nullptr) << "withheld below its minimum level";
    // getAvailableItem still returns a placement that is cooling down, with its timeLeft for
    // display; getItem demands in addition that the time has run out and the switch is on. Both
    // give null for one withheld by level.
    Value* lives = model().getAvailableItem("adLives");
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ((*lives)["timeLeft"], 30) << "the fraction cut";
    EXPECT_EQ(model().getItem("adLives"), nullptr) << "cooling down";
    EXPECT_EQ(model().getDuration("unknown"), -1);
    ASSERT_NE(model().getItem("stripes"), nullptr);

    // Same placements with the switch off: they can still be looked up but no longer offered.
    model().load(reply(model().placements(), false));
    EXPECT_EQ(model().getItem("stripes"), nullptr) << "the switch is off";
    EXPECT_NE(model().getAvailableItem("stripes"), nullptr);

    user().loadUserData(playerWith(5));
    // This load also turns the switch on again through the default of reply(); the new level alone
    // wouldn't bring adCoins back.
    model().load(reply(model().placements()));
    EXPECT_NE(model().getItem("adCoins"), nullptr);
}

TEST_F(AdMediationModelTest, AReadyPlacementSaysSoEverySecond) {
    begin();
    model().load(reply(
        Value::array({placement("adCoins", coins(50)), placement("adLives", coins(1), {{"cooldown", 2}})})));
    // In the first second adCoins is ready and announces itself, while adLives goes from 2 to 1.
    // In the next adLives reaches 0 and both announce, so the total is 1 + 2 = 3.
    run(1000);
    EXPECT_EQ(count(AdsEvent::UPDATE_HELPERS), 1);
    EXPECT_EQ(count(AdsEvent::UPDATE_ADS_READY), 1);
    EXPECT_EQ(model().getDuration("adLives"), 1);
    run(1000);
    EXPECT_EQ(count(AdsEvent::UPDATE_ADS_READY), 3) << "both ready now";
    EXPECT_EQ(model().getDuration("adLives"), 0);
}

// A late tick, as after a suspension: the real clock's logic on a hand-moved
// source.
TEST_F(AdMediationModelTest, ATickTakesTheRealTimeElapsed) {
    begin();
    std::int64_t ns = 0;
    // The clock reads ns by reference, so raising ns and calling update() is one tick of that
    // length. The model is declared after the clock and therefore destroyed before it.
    platform::RealClock late([&] { return ns; }, [] { return 0.0; });
    Model standalone(late);
    standalone.load(reply(Value::array({placement("adCoins", coins(50), {{"cooldown", 10}})})));
    ns += 1'000'000'000;
    late.update();
    EXPECT_EQ(standalone.getDuration("adCoins"), 9) << "the first tick takes exactly one second";
    ns += 2'500'000'000;
    late.update();
    // 6.5 seconds remain, and getDuration cuts the fraction. The remainder itself keeps it: 6.5 -
    // 6.1 leaves 0.4 at the next tick.
    EXPECT_EQ(standalone.getDuration("adCoins"), 6) << "9 - 2.5";
    ns += 6'100'000'000;
    late.update();
    EXPECT_EQ(standalone.getDuration("adCoins"), 0) << "0.4 s left";
    ASSERT_NE(standalone.getAvailableItem("adCoins"), nullptr);
    EXPECT_EQ((*standalone.getAvailableItem("adCoins"))["timeLeft"], 0);
    // Readiness goes by the exact remainder and not by the cut number, so a placement can show 0
    // and still be withheld.
    EXPECT_EQ(standalone.getItem("adCoins"), nullptr) << "not before the next tick";
    ns += 1'000'000'000;
    late.update();
    EXPECT_NE(standalone.getItem("adCoins"), nullptr);
}

// --- Awards ---------------------------------------------------------------------------------

TEST_F(AdMediationModelTest, AwardsOfEveryKind) {
    begin();
    // Covers the forms an award can take: unlimited lives for a time, amounts given as text or as
    // number, and a helper recognised by its type, with the name saying which.
    const Value awards = Value::parse(R"([
        {"name": "life", "unlimitedFor": 3600},
        {"name": "life", "amount": "2"},
        {"name": "freeSpin", "amount": 1},
        {"name": "stripes", "type": "helper", "amount": 2},
        {"name": "coins", "amount": "25"}])");
    model().load(reply(Value::array({placement("adLives", awards, {{"adshow", false}})})));
    // With adshow false the awards are credited within this call, so neither a started service nor
    // any running time is needed.
    model().showAdsAndGetAward("adLives");
    // The lives' own countdown takes its first second as it starts.
    EXPECT_NEAR(lives().unlimitedLivesLeft(), 3600, 1);
    // 5 + 2: an award isn't capped at the five slots.
    EXPECT_EQ(lives().lives(), 7) << "past the slots";
    EXPECT_TRUE(Context::dailyBonusModel().freeSpin());
    EXPECT_EQ(Context::helpersModel().getHelper("stripes")->amount(), 2);
    EXPECT_EQ(user().coins(), 125);
}

// --- Interstitials --------------------------------------------------------------------------

TEST_F(AdMediationModelTest, TwoInterstitialsARunEvenAcrossAReload) {
    begin();
    // With showPercentage at 100 chance plays no part, which leaves the cap as the one limit.
    const Value interstitial =
        placement("interstitial", Value::array(), {{"showPercentage", 100}, {"cap", 2}});
    startService(Value::array({interstitial}));
    // Sends the event that asks for an interstitial and runs six seconds, long enough for it to
    // show and close before the next request.
    auto levelEnds = [&] {
        GameEvent ended(GameEvent::ADS);
        Context::dispatcher()->dispatchEvent(ended);
        run(6000);
    };
    levelEnds();
    EXPECT_EQ(ads->interstitialsShown(), 1);
    // The reload brings the same cap again but must not reset the count: one shown before it, one
    // after, and the third request is refused.
    model().load(reply(Value::array({interstitial})));
    levelEnds();
    levelEnds();
    EXPECT_EQ(ads->interstitialsShown(), 2);
    EXPECT_EQ(model().interstitialsCounted(), 2);
    EXPECT_EQ(count(SoundEvent::PAUSE_SOUNDS), 2);
    EXPECT_EQ(count(SoundEvent::UN_PAUSE_SOUNDS), 2);
}

TEST_F(AdMediationModelTest, AnInterstitialWithoutACapNeverShows) {
    begin();
    // A missing cap counts as none allowed, not as unlimited, even at 100 percent.
    startService(Value::array({placement("interstitial", Value::array(), {{"showPercentage", 100}})}));
    GameEvent ended(GameEvent::ADS);
    Context::dispatcher()->dispatchEvent(ended);
    run(6000);
    EXPECT_EQ(ads->interstitialsShown(), 0);
    EXPECT_EQ(model().interstitialsCounted(), 0);
}

TEST_F(AdMediationModelTest, OffAPhoneNothingIsHeld) {
    // Started without begin(), as a browser game. The placements in the reply are discarded, and
    // isReady() is true because there is no video to wait for, not because one could be shown.
    startInBrowser();
    model().load(reply(Value::array({placement("adCoins", coins(50))})));
    EXPECT_TRUE(model().placements().empty());
    EXPECT_TRUE(model().isReady()) << "nothing to wait for";
    int dismissed = 0;
    model().showAdsAndGetAward("adCoins", nullptr, [&] { ++dismissed; });
    // The caller still gets its dismissal, within the call, so code waiting for the end of the
    // attempt carries on.
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace dromly::testing

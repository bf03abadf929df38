// The advert trigger configuration: loading, matching by typed parameter,
// the draw by probability and the launch hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/utils/RandomSource.h"
#include "single/events/AdEvent.h"
#include "single/model/AdsModel.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdsModelTest : public ModelFixture {
protected:
    AdsModel& model() { return Context::adsModel(); }
    // Everything but the trigger list and `showAds` is fixed, so a test that needs adverts off
    // passes false as the second argument and leaves "switch" on.
    static Value config(const Value& triggers, bool showAds = true) {
        return {{"switch", true},
                {"showAds", showAds},
                {"reportPurchases", false},
                {"networks", {"netA"}},
                {"triggers", triggers}};
    }
    // The event goes through the shared dispatcher and not to a method of the model, so what
    // fired() shows also depends on the model's subscription.
    void trigger(const Value& data) {
        AdEvent event(AdEvent::TRIGGER_AD, data);
        Context::dispatcher()->dispatchEvent(event);
    }
};

TEST_F(AdsModelTest, LoadsOnceWithTheDefaultType) {
    start();
    model().loadAdsConfig(config(Value::parse(R"([{"name": "StoryExit"},
        {"name": "LevelAttempt", "type": "video", "params": [3]}])")));
    ASSERT_EQ(model().triggers().size(), 2u);
    EXPECT_EQ(model().triggers()[0].type(), "interstitial");
    EXPECT_EQ(model().triggers()[1].type(), "video");
    EXPECT_THAT(model().networks(), ElementsAre("netA"));
    // The second configuration is dropped whole, not merged: the count stays at 2 and its "MapAd"
    // never becomes active.
    model().loadAdsConfig(config(Value::parse(R"([{"name": "MapAd"}])")));
    EXPECT_EQ(model().triggers().size(), 2u) << "the first configuration stays for the run";
    EXPECT_TRUE(model().isTriggerActive("StoryExit"));
    EXPECT_FALSE(model().isTriggerActive("MapAd"));
}

TEST_F(AdsModelTest, NoTriggerIsActiveWhileAdvertsAreOff) {
    start();
    // Both names are configured, so only the false `showAds` can account for their being inactive.
    model().loadAdsConfig(config(Value::parse(R"([{"name": "StoryExit"}, {"name": "MapAd"}])"), false));
    EXPECT_FALSE(model().isTriggerActive("StoryExit"));
    EXPECT_FALSE(model().isTriggerActive("MapAd"));
    trigger({{"trigger", "StoryExit"}});
    EXPECT_THAT(model().fired(), IsEmpty());
}

TEST_F(AdsModelTest, ParamsAreComparedByTypedEquality) {
    start();
    model().loadAdsConfig(config(Value::parse(R"([{"name": "LevelAttempt", "params": ["3"]},
        {"name": "LevelAttempt", "params": [3]}, {"name": "LevelAttempt", "params": [7]}])")));
    trigger({{"trigger", "LevelAttempt"}, {"param", 3}});
    trigger({{"trigger", "LevelAttempt"}, {"param", "3"}});
    // Four events go out and three entries come back, because a parameter that no entry lists
    // fires nothing. The last event has no parameter, and its entry in fired() is the bare name.
    trigger({{"trigger", "LevelAttempt"}, {"param", 5}});
    trigger({{"trigger", "LevelAttempt"}});
    EXPECT_THAT(model().fired(), ElementsAre("LevelAttempt 3", "LevelAttempt 3", "LevelAttempt"))
        << "the number matches [3], the text matches [\"3\"], 5 matches none, none matches the first";
}

TEST_F(AdsModelTest, AProbabilityIsADraw) {
    start();
    model().loadAdsConfig(config(Value::parse(R"([{"name": "StoryExit", "probability": 0.3},
        {"name": "DailyBonusCollect"}])")));
    // Draws are used in order, one for each StoryExit event. The third equals the probability and
    // still passes, so the bound is inclusive. 0.99 is left over when DailyBonusCollect fires.
    drawing({0.2, 0.31, 0.3, 0.99});
    for (int i = 0; i < 3; ++i)
        trigger({{"trigger", "StoryExit"}});
    trigger({{"trigger", "DailyBonusCollect"}});
    EXPECT_THAT(model().fired(), ElementsAre("StoryExit", "StoryExit", "DailyBonusCollect"))
        << "0.2 and 0.3 pass, 0.31 does not; without a probability every time, no draw taken";
}

TEST_F(AdsModelTest, TheLaunchHookKeepsLookingForANetworkEverySecond) {
    start();
    model().loadAdsConfig(config(Value::parse(R"([{"name": "AppLaunch"}])"), false));
    // Tasks due within the first second run before the baseline is taken, so later counts can be
    // compared with it.
    clock.advance(1000);
    const std::size_t steady = clock.numScheduled();
    model().tryAppLaunchTrigger();
    EXPECT_EQ(clock.numScheduled(), steady) << "nothing to look for while adverts are off";
    // Another loadAdsConfig would be ignored after the first, so the static switch is set directly
    // to turn adverts on.
    AdsModel::SHOW_ADS = true;
    model().tryAppLaunchTrigger();
    EXPECT_EQ(clock.numScheduled(), steady + 1);
    for (int second = 0; second < 3; ++second) {
        // A look that ended without re-arming would drop the count to `steady`, and one that armed
        // two successors would raise it.
        clock.advance(1000);
        EXPECT_EQ(clock.numScheduled(), steady + 1) << "re-armed every second";
    }
    EXPECT_THAT(model().fired(), IsEmpty()) << "no network is ever chosen, so nothing is sent";
}

}  // namespace
}  // namespace dromly::testing

// The map's free-coins and free-life video buttons, as the player meets them
// with the sandbox's videos.

#include <gtest/gtest.h>

#include <string>

#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Rectangle.h"
#include "single/Context.h"
#include "single/events/AdsEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/LivesModel.h"
#include "single/model/ProfileModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/AdCoinsBar.h"
#include "single/view/bars/AdLivesBar.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/bars/SpecialSaleBar.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Builds one placement entry in the shape of the start-up reply. The cooldown is the number of
// seconds still to wait, so 0 can play at once and 90 reads 01:30 on the button. The fixed
// duration of 600 is the wait that follows a watched video, which the free-life test sees as
// 10:00.
platform::Value placement(const std::string& name, const std::string& award, int amount, int cooldown = 0) {
    return {{"name", name},  {"cooldown", cooldown}, {"duration", 600},
            {"minLevel", 2}, {"adshow", true},       {"awards", {{{"name", award}, {"amount", amount}}}}};
}

// Starts each test on the map with the network on but no placement, so a test that needs a video
// calls offer() first.
class AdBarsOnTheMap : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // A video plays only with the network.
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
    }
    // SetUp reads the size through this virtual call, so a derived fixture changes the window by
    // overriding it and nothing else.
    virtual Options::WindowSize window() const { return {450, 800}; }

    AdMediationModel& ads() { return Context::adMediationModel(); }
    // The start-up reply's placements, and the sandbox's first video loaded.
    void offer(int coinsCooldown = 0, int livesCooldown = 0) {
        // Each load stands for a fresh start-up reply, so a test may call offer() again to drop a
        // cooldown that an earlier video left behind.
        ads().load({{"userData",
                     {{"ads_profile",
                       {{"placements",
                         {placement(AdMediationModel::AD_COINS, "coins", 50, coinsCooldown),
                          placement(AdMediationModel::AD_LIVES, "life", 1, livesCooldown)}}}}}},
                    {"ads", {{"switch", true}}}});
        ads().init();
        // A failed assertion returns from this helper only. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the test would go on without a video.
        ASSERT_TRUE(until([&] { return ads().isReady(); }, 600)) << "the sandbox's video loads";
    }
    // Sets the lives out of five slots with no free lives, so 5 means full. Fractions are
    // accepted, as 0.5 is used for less than one whole life.
    void livesOf(double lives) {
        Context::livesModel().loadLives({{"lives", lives}, {"lifeSlots", 5}, {"freeLives", 0}});
    }
    // A button without a label reads as an empty string, so a comparison fails with a message
    // instead of throwing.
    static std::string labelOf(const RewardedAdBar& bar) {
        return bar.rewardedAdButton()->label().value_or("");
    }
    static bool enabled(const RewardedAdBar& bar) { return bar.rewardedAdButton()->isEnabled(); }
    // The profile's one-second tick, now.
    static void tick() {
        // Dispatched by hand so that a test can read the label straight afterwards, at a moment it
        // chooses, rather than wait for the profile's own tick.
        ProfileEvent event(ProfileEvent::TICK);
        Context::dispatcher()->dispatchEvent(event);
    }
    // Calls of the endpoint waiting for the server (the game runs offline).
    static int queuedCalls(const std::string& endpoint) {
        int calls = 0;
        // Counts the whole queue, calls left by earlier steps included, so a test compares the
        // number before and after its own action.
        for (const auto& call : Context::serviceCaller().queueObject())
            calls += call["endpoint"] == endpoint ? 1 : 0;
        return calls;
    }

    // Both bars whole on the stage, clear of each other and of the map's
    // other bars.
    void expectTheBarsStandClear(const std::string& shot) {
        // Two of five lives keep the lives bar in view, since it hides when the slots are full.
        livesOf(2);
        ASSERT_NO_FATAL_FAILURE(offer());
        Context::profileModel().loadProfile(nullptr);
        // The sale is switched on so that its bar takes part in the overlap check.
        Context::profileModel().enableSpecialSale("3001");
        // Slightly over a second, so at least one profile tick has passed and the bars have read
        // their placements before they are measured.
        seconds(1.1);
        screenshot(shot);
        AdCoinsBar& coins = *map().adCoinsBar();
        AdLivesBar& lives = *map().adLivesBar();
        ASSERT_TRUE(coins.visible());
        ASSERT_TRUE(lives.visible());
        const platform::Rectangle stage = AlignUtil::stageRect();
        // The order matters to the loops below: the two video bars come first, at 0 and 1, and the
        // bars they must keep clear of follow at 2 and 3.
        const platform::Rectangle boxes[] = {coins.getBounds(nullptr), lives.getBounds(nullptr),
                                             map().specialSaleBar()->getBounds(nullptr),
                                             map().buttonsBar()->getBounds(nullptr)};
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(boxes[i].width, 200) << "the icon and the button are there";
            EXPECT_GE(boxes[i].x, stage.x);
            EXPECT_LE(boxes[i].right(), stage.right());
            EXPECT_GE(boxes[i].y, stage.y);
            // Starting at i + 1 compares a pair once and never a box with itself: 0 meets 1, 2 and
            // 3, then 1 meets 2 and 3. The sale bar and the buttons bar are not compared with each
            // other.
            for (int other = i + 1; other < 4; ++other)
                EXPECT_FALSE(boxes[i].intersects(boxes[other])) << i << " overlaps " << other;
        }
        EXPECT_FALSE(logged("missing texture")) << "no picture left out";
    }
};

// Only the window differs. The tests written for the base fixture are not run again here, just
// those that name this one.
class AdBarsOnATablet : public AdBarsOnTheMap {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(AdBarsOnTheMap, TheMapBuildsBothBarsHiddenWithoutAPlacement) {
    ASSERT_NE(map().adCoinsBar(), nullptr) << "the coins switch is on in this game";
    ASSERT_NE(map().adLivesBar(), nullptr);
    // Long enough for profile ticks to pass, so the bars stay hidden after reading the model too,
    // not merely at build.
    seconds(2);
    EXPECT_FALSE(map().adCoinsBar()->visible()) << "no placement without a start-up reply";
    EXPECT_FALSE(map().adLivesBar()->visible());
}

TEST_F(AdBarsOnTheMap, TheCoinsLabelHasNoSpaceAtBuildAndOneFromTheFirstTick) {
    ASSERT_NO_FATAL_FAILURE(offer());
    // Built after the offer, unlike the map's own bars, so that the label given at build already
    // has an award to show.
    AdCoinsBar coins;
    AdLivesBar lives;
    EXPECT_EQ(labelOf(coins), "FREE+50");
    EXPECT_EQ(labelOf(lives), "FREE+1");
    EXPECT_TRUE(coins.visible()) << "a ready video of an offered placement";
    // Without a free slot the lives bar would hide at the tick.
    livesOf(2);
    seconds(1);
    EXPECT_EQ(labelOf(coins), "FREE +50");
    EXPECT_EQ(labelOf(lives), "FREE");
    EXPECT_TRUE(enabled(coins));
    EXPECT_TRUE(enabled(lives));
    // These bars belong to the test and not to the map, so the test disposes of them itself.
    coins.dispose();
    lives.dispose();
}

// The bar reads the placement at each of the profile's ticks; between two
// readings here the model has counted one second down.
TEST_F(AdBarsOnTheMap, ACooldownCountsDownWithTheButtonDisabledAndEndsReady) {
    ASSERT_NO_FATAL_FAILURE(offer(90));
    AdCoinsBar coins;
    tick();
    EXPECT_EQ(labelOf(coins), "01:30");
    EXPECT_FALSE(enabled(coins));
    EXPECT_TRUE(coins.visible()) << "the countdown shows while the video cools down";
    seconds(1);
    tick();
    EXPECT_EQ(labelOf(coins), "01:29");
    EXPECT_FALSE(enabled(coins));
    // 89 seconds are left at this point, so 90 more carry the countdown past its end and through a
    // tick that restores the label.
    seconds(90);
    EXPECT_EQ(labelOf(coins), "FREE +50");
    EXPECT_TRUE(enabled(coins)) << "ready again with a video loaded";
    coins.dispose();
}

// Offline the video cannot play: the tap leaves the button off, and the
// next word that a video is ready gives it back.
TEST_F(AdBarsOnTheMap, AVideoThatCannotPlayLeavesTheButtonOffUntilTheNextVideoIsReady) {
    ASSERT_NO_FATAL_FAILURE(offer());
    seconds(1);
    AdCoinsBar& bar = *map().adCoinsBar();
    ASSERT_TRUE(bar.visible());
    ASSERT_TRUE(enabled(bar));
    // The network goes only after the video has loaded, so the button is still enabled and the tap
    // reaches the attempt to play.
    game->device().setNetworkOverride(false);
    tap(*bar.rewardedAdButton());
    EXPECT_FALSE(enabled(bar));
    EXPECT_FALSE(ads().adsShowing) << "the attempt ended at once";
    game->device().setNetworkOverride(true);
    AdsEvent ready(AdsEvent::UPDATE_ADS_READY);
    Context::dispatcher()->dispatchEvent(ready);
    EXPECT_TRUE(enabled(bar));
}

TEST_F(AdBarsOnTheMap, TheLivesBarHidesOnEveryTickWhileEverySlotIsFull) {
    ASSERT_NO_FATAL_FAILURE(offer());
    AdLivesBar& bar = *map().adLivesBar();
    struct Case {
        double lives;
        bool shown;
    };
    // One bar goes through the whole sequence, so it must come back after hiding as well as hide:
    // full, one slot free, full again, then half a life.
    for (const Case& c : {Case{5, false}, Case{4, true}, Case{5, false}, Case{0.5, true}}) {
        livesOf(c.lives);
        seconds(1);
        EXPECT_EQ(bar.visible(), c.shown) << c.lives << " of 5 lives";
    }
}

TEST_F(AdBarsOnTheMap, AFreeLifeVideoAddsALifeOnTopOfItsAwardUpToTheSlots) {
    struct Case {
        double before;
        int after;
        int addLifeCalls;
    };
    // From 2 lives the award gives 3 and the extra life 4, with one addLife call. From 4 the award
    // fills the fifth slot, so no extra life is added and no call is queued.
    for (const Case& c : {Case{2, 4, 1}, Case{4, 5, 0}}) {
        SCOPED_TRACE(c.before);
        livesOf(c.before);
        // A new start-up reply: the placement no longer cools down.
        ASSERT_NO_FATAL_FAILURE(offer());
        seconds(1);
        AdLivesBar& bar = *map().adLivesBar();
        ASSERT_TRUE(bar.visible());
        ASSERT_TRUE(enabled(bar));
        // The queue is not emptied between the two cases, so the second would otherwise count the
        // call of the first.
        const int addLifeBefore = queuedCalls("single/addLife");
        tap(*bar.rewardedAdButton());
        EXPECT_FALSE(enabled(bar)) << "the tap disables it";
        EXPECT_TRUE(ads().adsShowing) << "the video plays";
        ASSERT_TRUE(until([&] { return !ads().adsShowing; }, 60 * 30)) << "the video ends";
        frames(2);
        EXPECT_EQ(Context::livesModel().fullLives(), c.after);
        EXPECT_EQ(queuedCalls("single/addLife") - addLifeBefore, c.addLifeCalls) << "for the server to pay";
        EXPECT_FALSE(enabled(bar)) << "cooling down now";
        seconds(1);
        // In the second case the slots are full and the bar may be hidden. Otherwise the 600
        // seconds read 10:00, or 09:59 once a second has been counted down.
        EXPECT_TRUE(!bar.visible() || labelOf(bar) == "10:00" || labelOf(bar) == "09:59") << labelOf(bar);
    }
}

TEST_F(AdBarsOnTheMap, OnAPhoneTheBarsStandClearOfTheOtherBars) {
    expectTheBarsStandClear("ad_bars_phone.png");
}

TEST_F(AdBarsOnATablet, OnATabletTheBarsStandClearOfTheOtherBars) {
    expectTheBarsStandClear("ad_bars_tablet.png");
}

}  // namespace
}  // namespace dromly

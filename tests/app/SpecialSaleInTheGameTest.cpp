// The deal's countdown on the map, as the player meets it after buying the
// package that starts it.

#include <gtest/gtest.h>

#include <string>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Rectangle.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/ProfileModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/SpecialSaleBar.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Puts a sale into the profile model of a running game and reads the result off the bar on the
// map, so the path from model to bar is tested without a purchase. A sale starts either from a
// loaded profile with a chosen cooldown or from the call that enables one for a full hour. Frames
// then bring the ticks that count it down. Alerts and panels asked for by a tap are counted
// through the events recorded in the set-up.
class SpecialSaleOnTheMap : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        // Recording starts once the map is up. The counts add up from here to the end of a test
        // and are not reset between taps.
        record({OpenPanelEvent::DEALS_PANEL, OpenAlertEvent::SERVER_ERROR_ALERT});
    }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }
    SpecialSaleBar& bar() { return *map().specialSaleBar(); }
    ProfileModel& profile() { return Context::profileModel(); }
    // Whole seconds as frames, 60 to each: seconds(2) runs 120 frames.
    void seconds(int count) { frames(count * 60); }
    virtual Options::WindowSize window() const { return {450, 800}; }

    // The running deal's tag stands whole by the right edge of the stage,
    // its countdown under it.
    void expectTheBarStandsWhole(const std::string& shot) {
        // Clears any earlier sale, so the one enabled next starts from its full hour.
        profile().loadProfile(nullptr);
        profile().enableSpecialSale("3001");
        // One frame more than a second, so exactly one tick has passed: 3600 seconds become 3599,
        // which reads "59:59".
        frames(61);
        screenshot(shot);
        // Bounds taken with a null target, compared below with the stage's left, right and top
        // edges.
        const platform::Rectangle box = bar().getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH);
        EXPECT_GE(box.y, 0);
        EXPECT_GT(box.width, 80) << "the tag's picture is there";
        EXPECT_EQ(bar().timerText(), "59:59");
        EXPECT_FALSE(logged("missing texture")) << "no picture left out";
    }
};

class SpecialSaleOnATablet : public SpecialSaleOnTheMap {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(SpecialSaleOnTheMap, TheBarShowsOnlyWhileADealRunsAndCountsItDown) {
    ASSERT_NE(map().specialSaleBar(), nullptr);
    EXPECT_FALSE(bar().visible());
    EXPECT_EQ(bar().timerText(), "") << "empty until the first sale tick";

    // 91 seconds show as nothing at first. The text comes with the tick: 90 left after one second
    // reads "01:30", 89 after two reads "01:29".
    profile().loadProfile({{"specialSale", {{"saleId", "3001"}, {"cooldown", 91}}}});
    EXPECT_EQ(bar().timerText(), "");
    seconds(1);
    EXPECT_EQ(bar().timerText(), "01:30");
    seconds(1);
    EXPECT_EQ(bar().timerText(), "01:29");

    // Enabling a sale writes the text at once, without a tick, and replaces the 89 seconds still
    // running with a full hour.
    profile().enableSpecialSale("3001");
    EXPECT_TRUE(bar().visible());
    EXPECT_EQ(bar().timerText(), "1:00:00") << "the hours of the day when there are any";

    // The shortest run: one tick takes the cooldown from 1 to 0, the text reaches "00:00" and the
    // bar hides.
    profile().loadProfile({{"specialSale", {{"saleId", "3001"}, {"cooldown", 1}}}});
    seconds(1);
    EXPECT_EQ(bar().timerText(), "00:00");
    EXPECT_FALSE(bar().visible()) << "the sale ran out";
}

TEST_F(SpecialSaleOnTheMap, ATapOpensTheDealsPanelOnlineAndTheOfflineAlertOffline) {
    profile().loadProfile(nullptr);
    profile().enableSpecialSale("3001");
    frames(2);
    ASSERT_TRUE(bar().visible());
    online(false);
    tap(*bar().button());
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 1);
    EXPECT_EQ(count(OpenPanelEvent::DEALS_PANEL), 0);
    frames(60);
    // The alert is closed and given a second to leave, so that it does not lie over the bar when
    // it is tapped again.
    Context::popUpManager().closeAllPanels();
    frames(60);
    online(true);
    tap(*bar().button());
    // The count was still 0 after the offline tap, so this one comes from the tap made online.
    EXPECT_EQ(count(OpenPanelEvent::DEALS_PANEL), 1);
}

TEST_F(SpecialSaleOnTheMap, OnAPhoneTheBarStandsWhole) {
    expectTheBarStandsWhole("specialSaleBar-phone");
}

TEST_F(SpecialSaleOnATablet, OnATabletTheBarStandsWhole) {
    expectTheBarStandsWhole("specialSaleBar-tablet");
}

}  // namespace
}  // namespace dromly

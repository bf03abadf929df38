// The booster confirmation panel, asked for by its id in the running game, as
// a build that confirms its boosters would ask for it.

#include <gtest/gtest.h>

#include <string>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/UserVO.h"
#include "single/view/panels/ConfirmBuyPanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Each test here sends an open-panel event over the game's bus, waits for the panel to settle,
// then judges it by its widgets, the player's coins and the answers gathered in calledWith. SetUp
// must have put the game on the map with a known balance before confirm is called. The count owned
// that confirm sets decides what the panel offers: one or more gives use mode, zero gives a price
// and the balance.
class ConfirmBuyPanelInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        Context::userModel().user()->setCoins(2500);
    }
    // Called from SetUp rather than from a constructor, so the phone fixture's override is in
    // force when the game starts.
    virtual Options::WindowSize window() const { return {768, 1024}; }

    // The panel for this booster, the player owning `owned` of it.
    std::shared_ptr<ConfirmBuyPanel> confirm(const std::string& name, int32_t owned) {
        // A name outside the catalogue gives a null helper; the stock is then left alone but the
        // event still goes out, which the unknown-name test relies on.
        if (HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name))
            helper->setAmount(owned);
        OpenPanelEvent open(OpenPanelEvent::CONFIRM_BUY_PANEL,
                            {{"initObj", {{"params", platform::Value::array({name, "fromTest"})}}}});
        // The callback writes into this fixture, so it must not be called after the test has
        // ended.
        open.setCallback([this](const platform::Value& params) { calledWith.push_back(params.dump()); });
        Context::dispatcher()->dispatchEvent(open);
        frames(60);
        return shown<ConfirmBuyPanel>();
    }
    // One dumped answer for each confirmation, in order; empty means that nothing was confirmed.
    std::vector<std::string> calledWith;
};

class ConfirmBuyPanelOnAPhone : public ConfirmBuyPanelInTheGame {
protected:
    Options::WindowSize window() const override { return {450, 800}; }
};

TEST_F(ConfirmBuyPanelInTheGame, AnOwnedBoosterIsOfferedAsAGiftAndTheButtonHandsItBackWithoutCharging) {
    std::shared_ptr<ConfirmBuyPanel> panel = confirm("booster1", 3);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->useMode());
    ASSERT_NE(panel->giftSymbol(), nullptr);
    EXPECT_TRUE(panel->giftSymbol()->visible());
    EXPECT_FALSE(panel->currencySymbol()->visible());
    EXPECT_FALSE(panel->balance()->visible());
    // The cost text has two uses: the count owned in use mode, the price in buy mode.
    EXPECT_EQ(panel->costText().text(), "3") << "the count owned";
    EXPECT_EQ(panel->txtTitle()->text(), "Use Hammer?");
    tap(*panel->purchaseButton());
    frames(60);
    EXPECT_FALSE(shown<ConfirmBuyPanel>());
    ASSERT_EQ(calledWith.size(), 1u);
    EXPECT_EQ(calledWith[0], R"(["booster1","fromTest"])");
    EXPECT_EQ(Context::userModel().coins(), 2500) << "the panel charges nothing";
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 3) << "nor takes from the stock";
}

TEST_F(ConfirmBuyPanelInTheGame, ABoosterNotOwnedShowsItsPriceAndTheBalance) {
    struct Case {
        const char* name;
        const char* cost;
        const char* title;
    };
    for (const Case& c :
         {Case{"booster4", "1,500", "Buy Snow cannon?"}, Case{"colorBomb", "900", "Buy Colour bomb?"}}) {
        std::shared_ptr<ConfirmBuyPanel> panel = confirm(c.name, 0);
        ASSERT_TRUE(panel) << c.name;
        EXPECT_FALSE(panel->useMode()) << c.name;
        EXPECT_FALSE(panel->giftSymbol()->visible()) << c.name;
        EXPECT_TRUE(panel->currencySymbol()->visible()) << c.name;
        EXPECT_TRUE(panel->balance()->visible()) << c.name;
        EXPECT_EQ(panel->costText().text(), c.cost);
        EXPECT_EQ(panel->txtTitle()->text(), c.title);
        // The first panel has to be gone before the next pass, or shown could find it in place of
        // the second booster's.
        Context::popUpManager().closeAllPanels();
        frames(60);
    }
    EXPECT_TRUE(calledWith.empty()) << "closing is no confirmation";
    EXPECT_EQ(Context::userModel().coins(), 2500);
}

TEST_F(ConfirmBuyPanelInTheGame, ANameOutsideTheCatalogueClosesThePanelAndSaysSo) {
    // The result is dropped because the panel is expected to have closed within the frames that
    // confirm runs.
    confirm("noSuchBooster", 0);
    EXPECT_FALSE(shown<ConfirmBuyPanel>());
    EXPECT_TRUE(logged("noSuchBooster"));
    EXPECT_TRUE(calledWith.empty());
}

TEST_F(ConfirmBuyPanelInTheGame, OverALevelThePanelHoldsTheGameUntilItCloses) {
    ASSERT_NO_FATAL_FAILURE(playFromHouse(1));
    // Recording starts once the level is running, so the counts below concern the panel alone.
    record({GameEvent::PAUSE_GAME, GameEvent::RESUME_GAME});
    std::shared_ptr<ConfirmBuyPanel> panel = confirm("booster2", 1);
    ASSERT_TRUE(panel);
    EXPECT_EQ(count(GameEvent::PAUSE_GAME), 1);
    // Still zero while the panel is up; the resume may come only with the closing.
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0);
    tap(*panel->purchaseButton());
    frames(60);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1) << "the level goes on";
    EXPECT_EQ(calledWith.size(), 1u);
}

TEST_F(ConfirmBuyPanelInTheGame, OnATabletThePanelStandsWhole) {
    std::shared_ptr<ConfirmBuyPanel> panel = confirm("booster4", 0);
    ASSERT_TRUE(panel);
    screenshot("confirm_buy_panel_tablet.png");
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(ConfirmBuyPanelOnAPhone, OnAPhoneThePanelStandsWhole) {
    std::shared_ptr<ConfirmBuyPanel> panel = confirm("booster1", 2);
    ASSERT_TRUE(panel);
    screenshot("confirm_buy_panel_phone.png");
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture"));
}

}  // namespace
}  // namespace dromly

// The map's buttons bar in the assembled game, as a returning player meets it
// with the network: every button on its icy board, each opening what it
// names, the lever sliding the column away, and the map refreshing the
// column whenever the player's state changes under it. The pictures stay in
// build/screenshots/ (buttons_bar_*.png).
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
#include "single/events/ProductEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/components/GiftsNotification.h"
#include "single/view/components/slots/Slots.h"
#include "single/view/panels/CrossPromotionPanel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/panels/SalePanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Puts the running game into a state where all five buttons of the map's column show, then changes
// one thing at a time and looks at the column again. This helper loads a store with a single offer
// and switches it on or off, but tells nobody: the caller has to dispatch PRODUCTS_LOADED
// afterwards for the map to refresh. The tests tap the buttons and look for the panel that opens,
// or count the events recorded since SetUp when an event is all they need.
Value specialOffer(bool active) {
    Value offer = {{"id", "2001"},
                   {"platformId", "com.tolvane.dromly.p2001"},
                   {"award", {{"coins", 1000}, {"lives", true}}},
                   {"price", "$2.99"},
                   {"priceCut", 60}};
    Value catalogue = {{"specialOffer", {{"packages", Value::array({offer})}}}};
    Context::productsModel().loadProducts(catalogue);
    for (const auto& product : Context::productsModel().products())
        product->setActive(active);
    return catalogue;
}

class ButtonsBarOnTheMap : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Saved before anything can fail, because TearDown runs even when SetUp stops early and
        // writes this value back. The flag is static and would otherwise stay changed for later
        // tests.
        _lifeGifts = HelpersModel::ENABLE_LIFE_GIFT;
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        frames(30);
        record({OpenPanelEvent::GIFTS_PANEL, OpenAlertEvent::SERVER_ERROR_ALERT});
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        HelpersModel::ENABLE_LIFE_GIFT = _lifeGifts;
    }
    virtual Options::WindowSize window() const { return {450, 800}; }
    // The two frames let the map notice the change before a test looks at the buttons.
    void online(bool reachable) {
        game->device().setNetworkOverride(reachable);
        frames(2);
    }
    ButtonsBar& bar() { return *map().buttonsBar(); }

    // A player signed in with the social network, two gifts in the inbox, a
    // free spin waiting and a special offer in the store: every button shows.
    void everyButton() {
        // The token, the gifts, the free spin and the offer are all set before the event goes out,
        // so that whatever refreshes on it finds the complete state.
        Context::userModel().setToken("social-token");
        HelpersModel::ENABLE_LIFE_GIFT = true;
        Context::helpersModel().registerMessages(Value::parse(R"([
            {"id": "r1", "to": {"id": "me"}, "from": {"id": "fbA", "name": "Al"}, "data": {"gift": "life", "qty": "1"}},
            {"id": "r2", "to": {"id": "me"}, "from": {"id": "fbB", "name": "Bea"}, "data": {"gift": "hammer", "qty": "1"}}
        ])"));
        Context::dailyBonusModel().loadDailyBonus(
            {{"config", {{"payTable", Value::array()}, {"spinCost", 30}, {"spinCostCurrency", "coins"}}},
             {"freeSpin", true},
             {"timeOut", 0},
             {"dailyBonusCooldown", 86400}});
        specialOffer(true);
        ProductEvent loaded(ProductEvent::PRODUCTS_LOADED);
        Context::dispatcher()->dispatchEvent(loaded);
        frames(2);
    }

    // The whole column on the stage, clear of the map's other controls.
    void expectTheColumnStandsWhole(const std::string& shot) {
        everyButton();
        seconds(0.5);
        screenshot(shot);
        Button* buttons[] = {bar().giftsButton(), bar().storyButton(), bar().dailyBonusButton(),
                             bar().moreGamesButton(), bar().saleButton()};
        const char* labels[] = {"Gifts", "Story", "Daily Bonus", "More Games", "Sale"};
        // Buttons and labels are paired by index, so both lists must keep the same order. The
        // buttons stand 140 apart from 30 down: 30, 170, 310, 450 and 590.
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(buttons[i], nullptr);
            EXPECT_TRUE(buttons[i]->visible()) << labels[i];
            EXPECT_EQ(buttons[i]->label().value_or(""), labels[i]);
            EXPECT_FLOAT_EQ(buttons[i]->y(), 30 + 140 * i);
        }
        // The inbox got two messages with different gifts, a life and a hammer; the badge counts
        // messages, so it says 2.
        EXPECT_EQ(bar().giftsNotification()->txtGifts()->text(), "2");
        EXPECT_TRUE(bar().dailyBonusNotification()->bubble()->visible()) << "a free spin waits";
        const platform::Rectangle column = bar().getBounds(nullptr);
        // Only the right edge is held against the stage's left side, since the bar rests at a
        // negative x and its own left edge lies off the stage.
        EXPECT_GE(column.right(), 0);
        EXPECT_GE(column.y, 0);
        EXPECT_LE(column.bottom(), AlignUtil::STAGE_HEIGHT);
        EXPECT_FALSE(column.intersects(map().settingsPanel2()->settingsButton()->getBounds(nullptr)))
            << "clear of the settings cog";
        EXPECT_FALSE(column.intersects(map().coinsBar()->getBounds(nullptr)))
            << "clear of the coin balance: " << column.y << " under "
            << map().coinsBar()->getBounds(nullptr).bottom();
        EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    }
    // Opened from the column, its panel on the screen.
    template <class Panel>
    std::shared_ptr<Panel> openFrom(Button* button) {
        EXPECT_TRUE(button && button->visible());
        // The EXPECT above records a failure but does not stop the function, so a null button has
        // to be turned away here before the tap. A panel of another type also gives null at the
        // end.
        if (!button)
            return nullptr;
        tap(*button);
        seconds(1);
        return shown<Panel>();
    }
    void closePanels() {
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }

private:
    bool _lifeGifts = false;
};

// Only the window differs; the base SetUp asks for it through the virtual call.
class ButtonsBarOnATablet : public ButtonsBarOnTheMap {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(ButtonsBarOnTheMap, OnAPhoneTheWholeColumnStandsOnTheLeft) {
    expectTheColumnStandsWhole("buttons_bar_phone.png");
}

TEST_F(ButtonsBarOnATablet, OnATabletTheWholeColumnStandsOnTheLeft) {
    expectTheColumnStandsWhole("buttons_bar_tablet.png");
}

TEST_F(ButtonsBarOnTheMap, TheButtonsOpenTheSlotMachineTheOtherGamesAndTheSale) {
    everyButton();
    auto bonus = openFrom<DailyBonusPanel>(bar().dailyBonusButton());
    ASSERT_NE(bonus, nullptr) << "the daily bonus button opens its panel";
    ASSERT_NE(bonus->slots(), nullptr) << "with the slot machine";
    screenshot("buttons_bar_daily_bonus.png");
    closePanels();

    // The game to advertise is handed over as JSON text and has to be in place before the button
    // is tapped, as the panel is then checked for its name.
    Context::crossPromotionModel().parseCrossPromoData(Value{
        {"more_games",
         {{{"game_name", "Seal Slide"},
           {"weight", 1},
           {"urls", {{{{"mobile_platform", "android"}, {"url", "assets/graphics/xpromo_sealSlide.png"}}}}},
           {"game_mob_android_url",
            "https://play.example/seal"}}}}}.dump());
    auto games = openFrom<CrossPromotionPanel>(bar().moreGamesButton());
    ASSERT_NE(games, nullptr) << "more games opens the cross-promotion panel";
    EXPECT_EQ(games->gameName(), "Seal Slide") << "of the more-games slot";
    closePanels();

    auto sale = openFrom<SalePanel>(bar().saleButton());
    ASSERT_NE(sale, nullptr) << "the sale button opens the sale panel";
    screenshot("buttons_bar_sale.png");
    closePanels();

    // No alert so far shows that the three panels opened as they do online. For the gifts only the
    // request is counted, not a panel.
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 0);
    tap(*bar().giftsButton());
    EXPECT_EQ(count(OpenPanelEvent::GIFTS_PANEL), 1) << "asked for online";
}

TEST_F(ButtonsBarOnTheMap, OfflineEveryButtonButTheStoryTellsThePlayerSo) {
    everyButton();
    online(false);
    EXPECT_FALSE(bar().giftsButton()->visible()) << "the social network went with the network";
    // Gifts is hidden offline and cannot be tapped, and the story needs no network, so three
    // buttons are left and each must raise one alert. Closing after each tap keeps an alert from
    // covering the next button.
    for (Button* button : {bar().dailyBonusButton(), bar().moreGamesButton(), bar().saleButton()}) {
        tap(*button);
        seconds(0.5);
        closePanels();
    }
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 3);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    EXPECT_EQ(shown<SalePanel>(), nullptr);
    tap(*bar().storyButton());
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::STORY_SCREEN, 300));
}

TEST_F(ButtonsBarOnTheMap, TheMapRefreshesTheColumnWhenTheNetworkOrTheStoreChanges) {
    everyButton();
    ASSERT_TRUE(bar().giftsButton()->visible());
    online(false);
    EXPECT_FALSE(bar().giftsButton()->visible());
    // With the gifts button gone, the story takes the first place at 30; when it returns, the
    // story goes back to 30 + 140 = 170.
    EXPECT_FLOAT_EQ(bar().storyButton()->y(), 30) << "the story moves up";
    online(true);
    EXPECT_TRUE(bar().giftsButton()->visible()) << "and back with the network";
    EXPECT_FLOAT_EQ(bar().storyButton()->y(), 170);

    // Four buttons remain without the sale, so the icy background is expected near 30 + 4 * 140 +
    // 20 = 610, give or take the overlap.
    specialOffer(false);
    ProductEvent loaded(ProductEvent::PRODUCTS_LOADED);
    Context::dispatcher()->dispatchEvent(loaded);
    EXPECT_FALSE(bar().saleButton()->visible()) << "the offer ran out";
    // Under four pitches, and as low as the last label needs under the ice.
    EXPECT_NEAR(bar().background()->height(), 30 + 4 * 140 + 20, ButtonsBar::ICE_OVERLAP);
}

TEST_F(ButtonsBarOnTheMap, TheLeverSlidesTheColumnOutOfSightButForItself) {
    everyButton();
    // Measured before the slide, as the reference for how much may stay in view.
    const float lever = bar().lever()->width();
    tapOn(*bar().toggleButton());
    seconds(0.6);
    EXPECT_TRUE(bar().hidden());
    // A right edge at exactly the lever's width means that everything else lies left of the
    // stage's zero.
    EXPECT_NEAR(bar().getBounds(nullptr).right(), lever, 0.01) << "only the lever stays on the screen";
    screenshot("buttons_bar_hidden.png");
    tapOn(*bar().toggleButton());
    seconds(0.6);
    // The second tap must bring the bar back to its resting place, which is itself a negative x.
    EXPECT_FLOAT_EQ(bar().x(), -ButtonsBar::BAR_OFFSET_LEFT);
}

}  // namespace
}  // namespace dromly

// The coins bar as the player meets it in the game `main` starts: on the
// map it shows the balance and leads to the coins shop, or to the offline
// alert without the network; inside the purchase panel it only shows the
// balance; during a first launch it stays shut until the fourth level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

class CoinsBarInTheGame : public testing::GameRunFixture,
                          public ::testing::WithParamInterface<Options::WindowSize> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(GetParam())); }
    void TearDown() override {
        SetupMap::FIRST_RUN_SESSION = false;
        GameScreen::ENABLE_COINS = false;
        GameRunFixture::TearDown();
    }

    CoinsBar& bar() { return *map().coinsBar(); }
    static std::vector<Button*> parts(CoinsBar& bar) {
        return {bar.coinsBar(), bar.coinsSymbol(), bar.addCoinsButton()};
    }
    // A tap on the part, and whether the coins shop or the offline alert
    // came of it; whatever opened is closed again.
    std::string afterTapOn(const Button& part) {
        tap(part, 40);
        std::string opened = "nothing";
        if (auto shop = shown<AddCurrencyPanel>())
            opened = "shop " + shop->currency();
        else if (shown<ServerErrorAlert>())
            opened = "offline alert";
        Context::popUpManager().closeAllPanels();
        frames(40);
        return opened;
    }
    static void dispatch(const std::string& type) {
        UserEvent event(type);
        Context::dispatcher()->dispatchEvent(event);
    }
};

TEST_P(CoinsBarInTheGame, TheMapShowsTheBalanceWithACommaEveryThreeDigitsFromTheUserRecordsNews) {
    ASSERT_NE(map().coinsBar(), nullptr);
    EXPECT_EQ(bar().txtCoins()->text(), PanelParts::digits(Context::userModel().coins()));
    const platform::Rectangle box = bar().getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH);
    struct Case {
        int32_t coins;
        std::string shown;
    };
    for (const Case& c : {Case{1234567, "1,234,567"}, Case{999, "999"}, Case{0, "0"}, Case{1000, "1,000"}}) {
        const std::string before = bar().txtCoins()->text();
        Context::userModel().user()->setCoins(c.coins);
        // A purchase told of on the bus is not the record's news.
        platform::Event paid(ProductEvent::PAYMENT_SUCCESS);
        Context::dispatcher()->dispatchEvent(paid);
        EXPECT_EQ(bar().txtCoins()->text(), before) << "nothing but the record's news changes it";
        dispatch(UserEvent::USER_DATA_CHANGE);
        EXPECT_EQ(bar().txtCoins()->text(), c.shown);
    }
    Context::userModel().alterCoins(250, true);
    EXPECT_EQ(bar().txtCoins()->text(), "1,250") << "coins added to the record show at once";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_P(CoinsBarInTheGame, EveryPartOpensTheCoinsShopOnlineAndTheOfflineAlertWithoutTheNetwork) {
    ASSERT_FALSE(Context::isUnidentified());
    for (Button* part : parts(bar()))
        EXPECT_EQ(afterTapOn(*part), "shop coins");
    game->device().setNetworkOverride(false);
    frames(2);
    for (Button* part : parts(bar()))
        EXPECT_EQ(afterTapOn(*part), "offline alert");
}

TEST_P(CoinsBarInTheGame, AFirstLaunchKeepsTheShopShutUntilALevelAboveTheThirdIsWon) {
    ASSERT_EQ(Context::userModel().maxCompletedLevel(), 3);
    SetupMap::FIRST_RUN_SESSION = true;
    bar().updateForFirstRun();
    for (Button* part : parts(bar())) {
        EXPECT_FALSE(part->isEnabled());
        EXPECT_EQ(afterTapOn(*part), "nothing");
    }
    EXPECT_EQ(bar().addCoinsButton()->disabledSkin(),
              Context::assetsManager().getTexture("bars/addButtonDisabled"));
    // The fourth level won, or a later launch: the next call opens it.
    Context::userModel().user()->levelStars().push_back(3);
    ASSERT_EQ(Context::userModel().maxCompletedLevel(), 4);
    bar().updateForFirstRun();
    EXPECT_EQ(afterTapOn(*bar().coinsBar()), "shop coins");
    SetupMap::FIRST_RUN_SESSION = false;
    bar().updateForFirstRun();
    for (Button* part : parts(bar()))
        EXPECT_TRUE(part->isEnabled());
}

// Read-only inside the purchase panel: the balance alone, as bright as ever,
// and nothing under the finger.
TEST_P(CoinsBarInTheGame, InsideThePurchasePanelItOnlyShowsTheBalanceUndimmed) {
    OpenPanelEvent open(OpenPanelEvent::PURCHASE_PANEL, {{"initObj", {{"helper", "stripes"}}}});
    Context::dispatcher()->dispatchEvent(open);
    frames(60);
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    CoinsBar& inside = *panel->coinsBar();
    EXPECT_FALSE(inside.addCoinsButton()->visible());
    EXPECT_EQ(inside.txtCoins()->text(), bar().txtCoins()->text());
    const platform::Point addPlace = centreOf(*inside.addCoinsButton());
    for (Button* part : {inside.coinsBar(), inside.coinsSymbol()}) {
        EXPECT_FALSE(part->isEnabled());
        EXPECT_FLOAT_EQ(part->container()->alpha(), 1) << "not dimmed";
        tap(*part, 20);
        EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr);
        EXPECT_EQ(shown<ServerErrorAlert>(), nullptr);
    }
    tapAt(addPlace);
    frames(20);
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr) << "where the add button was";
    const bool phone = GetParam().width < 600;
    screenshot(phone ? "purchase_panel_coins_bar.png" : "purchase_panel_coins_bar_tablet.png");
}

// The game screen makes its bar only with the switch on (off in this game)
// and shuts it at each level start of a first launch.
TEST_P(CoinsBarInTheGame, TheGameScreensBarFollowsItsSwitchAndTheFirstLaunch) {
    GameScreen::ENABLE_COINS = true;
    SetupMap::FIRST_RUN_SESSION = true;
    fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    CoinsBar* inGame = gameScreen().coinsBar();
    ASSERT_NE(inGame, nullptr);
    for (Button* part : parts(*inGame))
        EXPECT_FALSE(part->isEnabled()) << "shut at the start of a first launch's fourth level";
}

TEST_P(CoinsBarInTheGame, TheMapPicturesTheBarBesideTheLivesBar) {
    Context::userModel().user()->setCoins(1234567);
    dispatch(UserEvent::USER_DATA_CHANGE);
    frames(2);
    const bool phone = GetParam().width < 600;
    screenshot(phone ? "map_coins_bar.png" : "map_coins_bar_tablet.png");
    EXPECT_EQ(bar().txtCoins()->text(), "1,234,567");
    const platform::Rectangle box = bar().getBounds(nullptr);
    EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH);
    EXPECT_LE(box.bottom(), AlignUtil::STAGE_HEIGHT / 4.f) << "at the top of the map";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, CoinsBarInTheGame,
                         ::testing::Values(Options::WindowSize{450, 800}, Options::WindowSize{768, 1024}));

}  // namespace
}  // namespace dromly

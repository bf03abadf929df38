// The deal as a returning player meets it: the game as `main` starts it,
// against the development server, with the device's store as scripts/play
// scripts it. Buying the package that a deal names starts the deal's
// countdown on the map; its price tag opens the deals panel, whose purchase
// the server pays once and ends. The pictures stay in build/screenshots/.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "LosingReplies.h"
#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "core/managers/PopUpManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxScript.h"
#include "single/Context.h"
#include "single/PlatformServices.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/model/UserModel.h"
#include "single/view/bars/SpecialSaleBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/CurrencyItem.h"
#include "single/view/panels/DealsPanel.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

class DealsEndToEnd : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        std::string error;
        ASSERT_TRUE(platform::SandboxScript::applyFile(
            std::string(DROMLY_SOURCE_DIR) + "/data/sandbox/play.json", services.natives(), error))
            << error;
        SetupMap::DEPLOYMENT.apiPath = server.url();
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        servertest::resetCaller();
    }
    virtual Options::WindowSize window() const { return {450, 800}; }

    // A guest who has won levels 1 to 3, through the start screen, with the
    // store's prices in.
    void toTheMap() {
        servertest::writeReturningPlayer(client, server, storage, folder.path());
        startGame(false, window());
        ASSERT_NO_FATAL_FAILURE(playFromTheStartScreen());
        ASSERT_TRUE(until([] { return Context::productsModel().productsLoaded(); }, 300))
            << "the store's prices arrive";
        seconds(1);
        record({ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED});
    }
    // The shop opened as the coins bar opens it, and the package bought with
    // a finger on its buy button; frames until the store's outcome is heard.
    void buyInTheShop(const std::string& id) {
        OpenPanelEvent open(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", "coins"}}}});
        Context::dispatcher()->dispatchEvent(open);
        seconds(1);
        auto shop = shown<AddCurrencyPanel>();
        ASSERT_NE(shop, nullptr);
        for (const auto& row : shop->items())
            if (row->product()->id() == id)
                tapOn(*row->buyButton());
        ASSERT_TRUE(until([this] { return !heard.empty(); }, 600)) << "the store answers";
    }
    // The trigger package bought, the deals panel it opens shut again: the
    // deal counts down on the map.
    void startTheDeal() {
        ASSERT_NO_FATAL_FAILURE(toTheMap());
        ASSERT_NO_FATAL_FAILURE(buyInTheShop("1002"));
        ASSERT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_SUCCESS});
        ASSERT_TRUE(until([] { return shown<DealsPanel>() != nullptr; }, 120)) << "the deal is offered";
        seconds(1);
        tapOn(*shown<DealsPanel>()->closeButton());
        seconds(1);
        ASSERT_EQ(shown<DealsPanel>(), nullptr);
        heard.clear();
    }
    SpecialSaleBar& bar() { return *map().specialSaleBar(); }
    // The start-up reply the server would give the player now.
    Value serverStart() {
        return servertest::callApi(client, server, "single/initGame",
                                   {{"ver", "v10.0.680"}, {"platform", "Android"}},
                                   Context::userModel().userId());
    }
    // Frames until every queued call has reached the server.
    void untilQueueSent() {
        ASSERT_TRUE(until([] { return Context::serviceCaller().queueObject().empty(); }, 600));
        seconds(0.5);
    }
    // A finger on the sale bar's price tag; the deals panel in and settled.
    std::shared_ptr<DealsPanel> openFromTheBar() {
        tapOn(*bar().button());
        seconds(1);
        return shown<DealsPanel>();
    }

    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
};

class DealsEndToEndOnATablet : public DealsEndToEnd {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

void expectTheDealShown(DealsPanel& panel) {
    ASSERT_NE(panel.product(), nullptr) << "the deal of the server's catalogue";
    EXPECT_EQ(panel.product()->id(), "3001");
    EXPECT_EQ(panel.txtCurrency()->text(), "1,100");
    ASSERT_NE(panel.txtOldCost(), nullptr);
    EXPECT_EQ(panel.txtOldCost()->text(), "550") << "the coins of the package that started it, crossed out";
    ASSERT_NE(panel.crossedLine(), nullptr);
    EXPECT_TRUE(panel.crossedLine()->visible());
    EXPECT_EQ(*panel.buyButton()->label(), "$4.99");
    EXPECT_TRUE(panel.buyButton()->isEnabled());
}

TEST_F(DealsEndToEnd, TheTriggerPackageStartsTheCountdownOnTheMapAndTheDealIsBoughtOnceAndEnds) {
    ASSERT_NO_FATAL_FAILURE(startTheDeal());
    ASSERT_NE(map().specialSaleBar(), nullptr);
    EXPECT_TRUE(bar().visible());
    const std::string before = bar().timerText();
    seconds(2);
    EXPECT_NE(bar().timerText(), before) << "counting down";
    EXPECT_EQ(bar().timerText().substr(0, 3), "59:");
    screenshot("deals_sale_bar_phone.png");
    ASSERT_NO_FATAL_FAILURE(untilQueueSent());
    const Value started = serverStart()["profile"]["specialSale"];
    ASSERT_TRUE(started.is_object()) << started.dump();
    EXPECT_EQ(started["saleId"], "3001");
    EXPECT_GT(started["cooldown"].get<int>(), 3500);

    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr) << "the price tag opens the deal";
    ASSERT_NO_FATAL_FAILURE(expectTheDealShown(*panel));
    screenshot("deals_from_the_bar_phone.png");
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);

    const int32_t coins = Context::userModel().coins();
    tapOn(*panel->buyButton());
    ASSERT_TRUE(until([this] { return !heard.empty(); }, 600)) << "the store answers";
    EXPECT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_SUCCESS});
    EXPECT_EQ(Context::userModel().coins(), coins + 1100);
    EXPECT_FALSE(bar().visible()) << "the sale ends at once";
    ASSERT_TRUE(until([] { return Context::popUpManager().panelsNo() == 0; }, 600))
        << "the panel leaves once the lives are read";
    ASSERT_NO_FATAL_FAILURE(untilQueueSent());
    const Value after = serverStart();
    EXPECT_TRUE(after["profile"]["specialSale"].is_null()) << "the server ended the sale";
    EXPECT_EQ(after["userData"]["coins"].get<int>(), coins + 1100) << "paid once";
}

TEST_F(DealsEndToEndOnATablet, OnATabletTheBarAndTheDealStandWhole) {
    ASSERT_NO_FATAL_FAILURE(startTheDeal());
    EXPECT_TRUE(bar().visible());
    seconds(1);
    EXPECT_EQ(bar().timerText().substr(0, 3), "59:");
    screenshot("deals_sale_bar_tablet.png");
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectTheDealShown(*panel));
    const platform::Rectangle box = panel->getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.right(), 768);
    EXPECT_LE(box.bottom(), 1024);
    screenshot("deals_from_the_bar_tablet.png");
}

// The lives' reply lost on the way: the deal is paid and ended all the same,
// and the panel does not wait for ever.
TEST_F(DealsEndToEnd, ALostLivesReplyStillClosesThePanelAfterTheDealIsBought) {
    ASSERT_NO_FATAL_FAILURE(startTheDeal());
    auto losing =
        std::make_shared<servertest::LosingReplies>(Context::platformServices().http, "single/getLives");
    ServiceCaller::setHttpClient(losing);
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    tapOn(*panel->buyButton());
    ASSERT_TRUE(until([this] { return !heard.empty(); }, 600)) << "the store answers";
    ASSERT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_SUCCESS});
    ASSERT_TRUE(until([] { return Context::popUpManager().panelsNo() == 0; }, 600));
    EXPECT_GE(losing->lost, 1);
    EXPECT_FALSE(Context::profileModel().isDeal());
}

}  // namespace
}  // namespace dromly

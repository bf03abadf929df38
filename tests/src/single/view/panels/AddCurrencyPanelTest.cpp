// The coins shop in the browser build: the page sells, every package is on
// sale from the start, and the page's console follows each step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/codec/JsonText.h"
#include "platform/display/EventDispatcher.h"
#include "platform/page/ScriptedHostingPage.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/CurrencyItem.h"
#include "tests/src/single/model/ModelFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// The platform id takes what follows the third character of the id, so "1001" ends in "coins1". An
// id shorter than three characters would make substr throw.
Value package(const std::string& id, int coins, const std::string& price) {
    return {{"id", id},
            {"platformId", "com.tolvane.dromly.coins" + id.substr(3)},
            {"award", {{"coins", coins}}},
            {"price", price},
            {"priceCut", 0}};
}

class AddCurrencyPanelInTheBrowser : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        page = std::make_shared<platform::ScriptedHostingPage>();
        // The scripted page has to be in the services before the browser start, which is where the
        // game is set up around it.
        services.hostingPage = page;
        startInBrowser();
        Context::callsMap().registerCallbacks();
        // The 200 coins are the base for the balances checked below.
        Context::userModel().loadUserData({{"userId", "GUEST7"}, {"coins", 200}});
        Value coins = Value::object();
        coins["packages"] = Value::array({package("1001", 100, "$0.99"), package("1002", 550, "$4.99")});
        Value products = Value::object();
        products["coinsPanel"] = coins;
        Context::productsModel().loadProducts(products);
    }
    // Opens the shop by its bus event, as the game would, and runs 30 frames before looking it up.
    // The result can be null, so tests assert it before use.
    std::shared_ptr<AddCurrencyPanel> open() {
        OpenPanelEvent event(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", "coins"}}}});
        Context::dispatcher()->dispatchEvent(event);
        clock.advanceFrames(30);
        return Context::popUpManager().getPanel<AddCurrencyPanel>();
    }
    void TearDown() override {
        // The time-out is static and would carry over into later tests. Its old value is taken
        // when the fixture object is constructed, before a test body can change it.
        AddCurrencyPanel::PAYMENT_TIMEOUT = _timeout;
        ModelFixture::TearDown();
    }
    // The page's calls since the mark.
    std::vector<std::string> pageCalls() const {
        // Each call becomes the function name, a space and its arguments as JSON, so console lines
        // and real page calls can be compared in one ordered list.
        std::vector<std::string> made;
        for (std::size_t i = mark; i < page->calls().size(); ++i)
            made.push_back(page->calls()[i].function + " " +
                           platform::JsonText::write(page->calls()[i].arguments));
        return made;
    }

    std::shared_ptr<platform::ScriptedHostingPage> page;
    // Index into the page's call list. Set it right before the step under test; left at 0, it
    // takes in the calls of the start-up too.
    std::size_t mark = 0;

private:
    double _timeout = AddCurrencyPanel::PAYMENT_TIMEOUT;
};

TEST_F(AddCurrencyPanelInTheBrowser, ThePageSellsAndItsAnswerClosesTheShopWithTheConsoleFollowing) {
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->items().size(), 2u);
    for (const auto& row : panel->items())
        EXPECT_TRUE(row->buyEnabled()) << "every package is on sale in the browser";
    mark = page->calls().size();
    // Runs the button's action directly, without a touch. Row 1 is the package of 550 coins.
    panel->items()[1]->buyButton()->action()({});
    // The console line carries the id as a string, the purchase call as a number, hence no quotes
    // in the second entry.
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{R"(console.log ["purchaseProduct","1002"])",
                                                     "purchaseProduct [1002]"}));
    // One pending purchase locks the other rows too.
    EXPECT_FALSE(panel->items()[0]->buyEnabled());

    mark = page->calls().size();
    // The page answers with the id of the package sold; the refusal in the next test is "0".
    ASSERT_TRUE(page->invoke("paymentsCallback", "1002"));
    // 750 is the opening balance of 200 plus the 550 bought.
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{R"(console.log ["payments success dispatch"])",
                                                     R"(console.log ["onPaymentSuccess",750,200])"}));
    clock.advanceFrames(1);
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0) << "closing on the next frame";
}

TEST_F(AddCurrencyPanelInTheBrowser, ARefusalAndATimeOutAreWrittenOnThePagesConsole) {
    // Two seconds, set before the shop opens. The clock below counts milliseconds: 1900 is just
    // short of the limit, and 200 more makes 2100, just past it.
    AddCurrencyPanel::PAYMENT_TIMEOUT = 2;
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    panel->items()[0]->buyButton()->action()({});
    mark = page->calls().size();
    clock.advance(1900);
    EXPECT_EQ(pageCalls(), std::vector<std::string>{});
    clock.advance(200);
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{R"(console.log ["onPaymentTimeout"])"}));
    // The time-out only reports. The rows stay locked because the page may still answer, and it is
    // that answer which unlocks them below.
    EXPECT_FALSE(panel->items()[0]->buyEnabled()) << "no buying again before the answer";

    mark = page->calls().size();
    ASSERT_TRUE(page->invoke("paymentsCallback", "0"));
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{R"(console.log ["payments failed dispatch"])",
                                                     R"(console.log ["onPaymentFailed"])"}));
    EXPECT_TRUE(panel->items()[0]->buyEnabled());
    // The refused purchase leaves the opening balance as it was.
    EXPECT_EQ(Context::userModel().coins(), 200);
}

}  // namespace
}  // namespace dromly::testing

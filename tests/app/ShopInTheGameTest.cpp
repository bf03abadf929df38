// The coins shop in the assembled application: the shell started as `main`
// starts a headless run, from a returning player's record, on the build's
// package. The store's catalogue is the one a start-up reply carries; what
// the device's store and the server answer arrives on the bus as they send
// it. The pictures of the shop stay in the build tree (screenshots/shop_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/PopUpManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/utils/ViewUtil.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/CurrencyItem.h"
#include "single/view/panels/DealsPanel.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShownTexts.h"

namespace dromly {
namespace {

using platform::Value;

// Builds one store entry in the form the catalogue carries. The award is a record of what the
// buyer gets, such as {"coins": 100}, and the price is the text to show, currency sign included.
Value product(const std::string& id, const std::string& platformId, const Value& award,
              const std::string& price, int priceCut) {
    return {
        {"id", id}, {"platformId", platformId}, {"award", award}, {"price", price}, {"priceCut", priceCut}};
}

// A coin package whose store name ends in its number: substr(3) drops the first three characters
// of the id, so 1004 gives a name ending in coins4. The id must therefore have at least three
// characters.
Value package(const std::string& id, int coins, const std::string& price, int priceCut) {
    return product(id, "com.tolvane.dromly.coins" + id.substr(3), {{"coins", coins}}, price, priceCut);
}

Value panelOf(const Value& packages) {
    Value panel = Value::object();
    panel["packages"] = packages;
    return panel;
}

// Six coin packages, the second at half price; one cash package; a deal
// offered after the second package.
Value catalogue(const Value& sale = nullptr) {
    // The awards and price cuts here are what the row test expects to read on the shop's rows, so
    // the two have to change together.
    Value coins =
        panelOf(Value::array({package("1001", 100, "$0.99", 0), package("1002", 550, "$4.99", 50),
                              package("1003", 1200, "$9.99", 10), package("1004", 2500, "$19.99", 25),
                              package("1005", 6500, "$49.99", 30), package("1006", 14000, "$99.99", 40)}));
    // The key is left out altogether without a sale, so a plain catalogue differs from one that
    // carries an empty sale.
    if (!sale.is_null())
        coins["sale"] = sale;
    Value cash =
        panelOf(Value::array({product("5001", "com.tolvane.dromly.cash1", {{"cash", 5}}, "$1.99", 0)}));
    // The trigger inside the award names the package that starts the deal: buying 1002 offers
    // 3001, while 1004 has no deal.
    Value deals = panelOf(Value::array(
        {product("3001", "com.tolvane.dromly.deal1", {{"coins", 1100}, {"trigger", "1002"}}, "$4.99", 100)}));
    Value all = Value::object();
    all["coinsPanel"] = coins;
    all["cashPanel"] = cash;
    all["dealsPanel"] = deals;
    return all;
}

// Starts the game on the map with the desktop's billing off, so a test plays the store itself:
// stock gives the catalogue and says which packages are sold, open brings the shop in, and send
// delivers the payment's outcome. All of it goes over the game's own dispatcher.
class ShopInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The player's record has to be in the storage before the game starts and reads it.
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        // The device's store answers through `stock`: the desktop's own
        // would replace its prices with those it sells.
        services.natives().billing().setExists(false);
        startGame(true, window());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        // Makes the network count as reachable whatever the machine running the test has; tests
        // that need to be offline turn it off themselves.
        online(true);
        // Only these two types are recorded, so count can be asked about purchase requests and
        // offered deals.
        record({ProductEvent::REQUEST_PRODUCT_BUY, OpenPanelEvent::DEALS_PANEL});
    }
    // The device facts belong to ViewUtil and not to the game, so they would outlast it. Clearing
    // them here also covers a test that an ASSERT ended early, and keeps one test's iPhone out of
    // the next.
    void TearDown() override {
        ViewUtil::setDeviceFactsSource({});
        GameRunFixture::TearDown();
    }

    virtual Options::WindowSize window() const { return {450, 800}; }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }
    // The catalogue, and the device's store answering for every package but
    // those named.
    static void stock(const Value& products, const std::vector<std::string>& unsold = {}) {
        // The order matters: the products are loaded, then each is marked as sold or not, and only
        // then does the event go out, because an open shop reads the marks when it hears it. With
        // no ids in unsold, every product becomes active.
        ProductsModel& store = Context::productsModel();
        store.loadProducts(products);
        for (const auto& product : store.products())
            product->setActive(std::find(unsold.begin(), unsold.end(), product->id()) == unsold.end());
        send(ProductEvent::PRODUCTS_LOADED);
    }
    // The dispatch runs the listeners before it returns, so what they did, such as a credited
    // balance, can be checked on the next line.
    static void send(const std::string& type, const Value& data = nullptr) {
        ProductEvent event(type, data);
        Context::dispatcher()->dispatchEvent(event);
    }
    // Asks for the shop as the game does, by an event with the currency in initObj, and runs 60
    // frames before looking. The result is null if no shop is there, so callers assert it first.
    std::shared_ptr<AddCurrencyPanel> open(const std::string& currency = "coins") {
        OpenPanelEvent event(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", currency}}}});
        Context::dispatcher()->dispatchEvent(event);
        frames(60);  // in and settled
        return shown<AddCurrencyPanel>();
    }
    // Finds a row by its product's id, not by its place, since the places shift when a package has
    // no row. Gives null when no row has the id.
    static std::shared_ptr<CurrencyItem> row(AddCurrencyPanel& panel, const std::string& id) {
        for (const auto& item : panel.items())
            if (item->product()->id() == id)
                return item;
        return nullptr;
    }
    // An image without a texture fails before the comparison; otherwise a missing texture on both
    // sides, null against null, would pass as a match.
    static bool showsTexture(const platform::Image* image, const std::string& name) {
        return image && image->texture() && image->texture() == Context::assetsManager().getTexture(name);
    }
    // Still open: not closing, not gone.
    static bool isOpen(const std::shared_ptr<AddCurrencyPanel>& panel) {
        // A shop on its way out can still be on the stage and undisposed, yet the manager no
        // longer counts it. Hence the count, which must be exactly one: with a second panel open
        // this is false too.
        return panel && !panel->disposed() && Context::popUpManager().panelsNo() == 1;
    }
    static bool showsText(const platform::DisplayObject& root, const std::string& text) {
        const auto fields = shownTexts(root);
        return std::any_of(fields.begin(), fields.end(),
                           [&](const platform::TextField* field) { return field->text() == text; });
    }
    // Returns the lines themselves and not just whether there are any, so a failed comparison
    // prints what was logged.
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> found;
        std::copy_if(console.begin(), console.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return found;
    }
};

class ShopOnATablet : public ShopInTheGame {
protected:
    // These are the same numbers as the edges in expectOnTheStage; a change to one needs the
    // other.
    Options::WindowSize window() const override { return {768, 1024}; }
    // Nothing of the shop, its dress included, is cut by the stage's edges.
    static void expectOnTheStage(const platform::DisplayObject& panel) {
        const platform::Rectangle box = panel.getBounds(nullptr);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.bottom(), 1024);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), 768);
    }
};

// --- The rows ------------------------------------------------------------------------------------

TEST_F(ShopInTheGame, EveryPackageHasItsRowWithItsPictureAmountBonusAndPrice) {
    // Package 1003 is left unsold, so one of the six rows must come out faded and not buyable
    // while it still shows its texts.
    stock(catalogue(), {"1003"});
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtTitle()->text(), "Get coins");
    // An ASSERT, since the loop below takes items by index from 0 to 5.
    ASSERT_EQ(panel->items().size(), 6u);
    struct Row {
        const char* id;
        const char* amount;
        const char* bonus;    // "" without a bonus tab
        const char* oldCost;  // "" without an old price
        bool active;
    };
    // The old price is the price raised by the cut in percent, with the cents dropped: $4.99 at 50
    // is 7.485 and shows $7, and $99.99 at 40 is 139.986 and shows $139, not $140.
    const Row rows[] = {{"1001", "100", "", "", true},
                        {"1002", "550", "50% more", "$7", true},
                        {"1003", "1,200", "10% more", "$10", false},
                        {"1004", "2,500", "25% more", "$24", true},
                        {"1005", "6,500", "30% more", "$64", true},
                        {"1006", "14,000", "40% more", "$139", true}};
    for (int i = 0; i < 6; ++i) {
        const Row& expected = rows[i];
        SCOPED_TRACE(expected.id);
        const CurrencyItem& item = *panel->items()[i];
        EXPECT_EQ(item.product()->id(), expected.id);
        // The pictures are numbered from 1, so the row at index 0 has coins1 and the one at index
        // 5 has coins6.
        EXPECT_TRUE(showsTexture(item.icon(), "icons/coins" + std::to_string(i + 1)));
        EXPECT_TRUE(showsTexture(item.support(), "panels/messageItem"));
        EXPECT_EQ(item.txtCurrency()->text(), expected.amount);
        EXPECT_EQ(*item.buyButton()->label(), item.product()->priceDisplay()) << "the price is on the button";
        // The bonus tab and the old price come and go together, so one flag decides both; package
        // 1001, with a cut of 0, has neither.
        const bool discounted = std::string(expected.bonus) != "";
        EXPECT_EQ(item.bonusTab() != nullptr, discounted);
        EXPECT_EQ(item.txtOldCost() != nullptr, discounted);
        if (discounted) {
            EXPECT_TRUE(showsTexture(item.bonusTab(), "panels/bonusTab"));
            EXPECT_EQ(item.txtBonus()->text(), expected.bonus);
            EXPECT_EQ(item.txtOldCost()->text(), expected.oldCost);
            // The stroke lies exactly over the old price's letters.
            const platform::Rectangle text = item.txtOldCost()->textBounds();
            ASSERT_NE(item.crossedLine(), nullptr);
            // The text's bounds are measured inside the field, so the field's own position is
            // added to get the place where the line has to lie.
            EXPECT_FLOAT_EQ(item.crossedLine()->x(), item.txtOldCost()->x() + text.x);
            EXPECT_FLOAT_EQ(item.crossedLine()->y(), item.txtOldCost()->y() + text.y);
            EXPECT_FLOAT_EQ(item.crossedLine()->width(), text.width);
            EXPECT_FLOAT_EQ(item.crossedLine()->height(), text.height);
        }
        EXPECT_EQ(item.active(), expected.active);
        // An unsold package stays in the list, drawn at 0.6 of full strength, with its button off.
        EXPECT_FLOAT_EQ(item.alpha(), expected.active ? 1.0f : 0.6f);
        EXPECT_EQ(item.buyEnabled(), expected.active);
    }
    // The biggest pile is drawn smaller than its box would let it be.
    const CurrencyItem& fifth = *panel->items()[4];
    const CurrencyItem& sixth = *panel->items()[5];
    EXPECT_FLOAT_EQ(sixth.icon()->scaleX(), 0.8f);
    EXPECT_LE(sixth.icon()->width(), 116) << "within its box";
    EXPECT_GT(sixth.icon()->x(), fifth.icon()->x()) << "nudged right of the box's corner";
    // Compared with an empty list so that a failure shows the lines that speak of something
    // missing.
    EXPECT_EQ(linesWith("missing"), std::vector<std::string>{});
    EXPECT_TRUE(panel->header()->visible());
    // This test loads no advert placement, so the button for free coins has to stay hidden; the
    // video test below loads one.
    EXPECT_FALSE(panel->rewardedAdButton()->visible()) << "no placement for free coins";
    screenshot("shop_phone.png");
}

TEST_F(ShopOnATablet, TheShopStandsWholeOnTheStage) {
    stock(catalogue(), {"1003"});
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    expectOnTheStage(*panel);
    screenshot("shop_tablet.png");
    // The sale is loaded while the plain shop is still open; the shop is then closed and opened
    // anew, and it is the new panel that must wear the dress.
    stock(catalogue("xmas"));
    tap(*panel->closeButton());
    frames(60);
    panel = open();
    ASSERT_NE(panel, nullptr);
    // Without this check a shop that fell back to the plain frame would also fit the stage, and
    // the dress would go unmeasured.
    ASSERT_TRUE(panel->sale());
    expectOnTheStage(*panel);
    screenshot("shop_tablet_xmas.png");
}

TEST_F(ShopInTheGame, OnAnIPhoneThePackage1005HasNoRowAndTheNextKeepsTheSixthPicture) {
    platform::DeviceFacts iPhone;
    iPhone.osDescription = "iPhone OS 14.4 iPhone12,1";
    // Set before the catalogue is loaded and the shop opened, so that both already find an iPhone.
    // TearDown takes it away again.
    ViewUtil::setDeviceFacts(iPhone);
    stock(catalogue());
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> ids;
    for (const auto& item : panel->items())
        ids.push_back(item->product()->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1003", "1004", "1006"}));
    // The picture follows the package's place in the catalogue, not its place among the rows: 1006
    // is now the fifth row but keeps coins6.
    EXPECT_TRUE(showsTexture(panel->items().back()->icon(), "icons/coins6"));
    EXPECT_TRUE(showsTexture(panel->items()[3]->icon(), "icons/coins4"));
}

TEST_F(ShopInTheGame, APackageTheStoreReturnsLaterTurnsItsRowOn) {
    stock(catalogue(), {"1004"});
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    // The row is held from here to the end, so the checks below show that this same row turns on,
    // without the shop being opened again.
    auto late = row(*panel, "1004");
    ASSERT_FALSE(late->buyEnabled());
    // Asking the row directly must not help: while its product is inactive it stays off.
    late->setBuyEnabled(true);
    EXPECT_FALSE(late->buyEnabled()) << "a faded row is never buyable";
    // The mark is set before the event goes out, because the row takes its new state when it hears
    // PRODUCTS_LOADED.
    Context::productsModel().getProductById("1004")->setActive(true);
    send(ProductEvent::PRODUCTS_LOADED);
    EXPECT_FLOAT_EQ(late->alpha(), 1.0f);
    EXPECT_TRUE(late->buyEnabled());
}

// --- Buying --------------------------------------------------------------------------------------

TEST_F(ShopInTheGame, ABuyTurnsEveryButtonOffUntilTheStoreAnswersAndAFailureGivesTheActiveOnesBack) {
    stock(catalogue(), {"1003"});
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    // One tap has three effects, all visible at once: the request goes out, the panel remembers
    // which product is being bought, and every button goes off, the close button among them.
    tap(*row(*panel, "1002")->buyButton());
    EXPECT_EQ(count(ProductEvent::REQUEST_PRODUCT_BUY), 1);
    EXPECT_EQ(panel->purchasedProduct(), "1002");
    EXPECT_FALSE(panel->closeButton()->isEnabled());
    for (const auto& item : panel->items())
        EXPECT_FALSE(item->buyEnabled()) << item->product()->id();
    // The count stays at 1, which shows that the button is really dead and does not merely look
    // disabled.
    tap(*row(*panel, "1001")->buyButton());
    EXPECT_EQ(count(ProductEvent::REQUEST_PRODUCT_BUY), 1) << "a second buy waits for the first";
    tap(*panel->closeButton());
    EXPECT_TRUE(isOpen(panel)) << "the close button waits too";

    send(ProductEvent::PAYMENT_FAILED, {{"productId", "1002"}, {"failureCode", "5"}});
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    // Package 1003 was off before the purchase and must stay off: a failure brings back each row's
    // own state and does not simply turn them all on.
    for (const auto& item : panel->items())
        EXPECT_EQ(item->buyEnabled(), item->product()->id() != "1003") << item->product()->id();
    // The shop closes a frame after a balance changes, so a few frames have to pass before it can
    // be said to have stayed.
    frames(5);
    EXPECT_TRUE(isOpen(panel)) << "a failure leaves the shop open";
    // The balance is still the 250 coins the player came with; a failed payment credits nothing.
    EXPECT_EQ(Context::userModel().coins(), 250);
}

// With a time-out the player may leave a purchase that is not answered,
// but buys nothing else before its answer.
TEST_F(ShopInTheGame, WithATimeOutTheCloseButtonAloneComesBackAfterItsSeconds) {
    // The time-out is shared by every shop, not held by one panel, so the old value is kept here
    // and put back at the end.
    const double timeout = AddCurrencyPanel::PAYMENT_TIMEOUT;
    AddCurrencyPanel::PAYMENT_TIMEOUT = 2;
    stock(catalogue());
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    tap(*row(*panel, "1002")->buyButton());
    // Just short of the 2 seconds, so the button must still be off; the 0.3 that follow bring the
    // total to 2.1, past the limit.
    seconds(1.8);
    EXPECT_FALSE(panel->closeButton()->isEnabled());
    seconds(0.3);
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    // The time-out frees only the way out. The purchase is still unanswered, so no other package
    // can be bought.
    EXPECT_FALSE(row(*panel, "1001")->buyEnabled());
    tap(*panel->closeButton());
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0) << "closing";
    AddCurrencyPanel::PAYMENT_TIMEOUT = timeout;
}

TEST_F(ShopInTheGame, OfflineABuyOnlyTellsThePlayer) {
    stock(catalogue());
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    // The network goes only after the shop has opened: a shop opened offline leaves by itself and
    // would have no row to tap.
    online(false);
    tap(*row(*panel, "1001")->buyButton());
    frames(30);
    auto alert = shown<ServerErrorAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(showsText(*alert, "You are offline.\nCheck your connection and try again."));
    EXPECT_EQ(panel->purchasedProduct(), "");
    // As no purchase has begun, nothing has to be waited for, and both the close button and the
    // row stay usable.
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    EXPECT_TRUE(row(*panel, "1001")->buyEnabled());
}

// The store credits before the shop hears of the payment; the shop sees
// the new balance on the next frame and leaves, offering the deal that the
// package starts.
TEST_F(ShopInTheGame, ACoinsPurchaseClosesTheShopOnTheNextFrameAndOffersTheDealOfItsPackage) {
    stock(catalogue());
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    tap(*row(*panel, "1002")->buyButton());
    send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "1002"}});
    // The 250 coins the player has and the 550 of package 1002 make 800, credited before send
    // returns.
    EXPECT_EQ(Context::userModel().coins(), 800);
    EXPECT_TRUE(isOpen(panel)) << "not in the same dispatch";
    frames(1);
    // The manager forgets the shop as soon as it starts to close, while it may remain on the stage
    // until it has gone; shown is therefore asked only after 60 more frames.
    EXPECT_EQ(Context::popUpManager().getPanel<AddCurrencyPanel>(), nullptr) << "closing on the next frame";
    EXPECT_EQ(count(OpenPanelEvent::DEALS_PANEL), 1);
    EXPECT_NE(Context::popUpManager().getPanel<DealsPanel>(), nullptr) << "the deal is offered";
    EXPECT_EQ(Context::profileModel().getSaleId(), "3001");
    // The countdown has only just begun, so it still stands at the full configured value.
    EXPECT_EQ(Context::profileModel().getSaleCooldown(),
              Context::configValue("SPECIAL_SALE_COOLDOWN").get<int>());
    const Value calls = Context::serviceCaller().queueObject();
    // The call is looked for anywhere in the queue, since others may wait there too. The profile
    // keeps the sale's id as the text 3001, but the server gets it as a number.
    const bool told = std::any_of(calls.begin(), calls.end(), [](const Value& call) {
        return call["endpoint"] == "enableSpecialSale" && call["params"] == Value{{"saleId", 3001}};
    });
    EXPECT_TRUE(told) << "the server learns of the sale by the deal's number";
    frames(60);
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr);
}

TEST_F(ShopInTheGame, APurchaseOfAPackageNoDealNamesOrCoinsFromElsewhereCloseTheShopWithoutADeal) {
    struct Case {
        const char* name;
        const char* bought;  // "" for coins that arrive without a buy
    };
    // Two ways for the balance to rise: package 1004, which no deal names as its trigger, and 10
    // coins added with no purchase. The shop must close in both, as it goes by the balance and not
    // by the payment.
    for (const Case& c : {Case{"package without a deal", "1004"}, Case{"coins from elsewhere", ""}}) {
        SCOPED_TRACE(c.name);
        stock(catalogue());
        auto panel = open();
        ASSERT_NE(panel, nullptr);
        if (std::string(c.bought).empty()) {
            Context::userModel().alterCoins(10, true);
        } else {
            tap(*row(*panel, c.bought)->buyButton());
            send(ProductEvent::PAYMENT_SUCCESS, {{"productId", c.bought}});
        }
        frames(1);
        EXPECT_EQ(Context::popUpManager().panelsNo(), 0);
        frames(60);
        EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr);
        // Asked after the 60 frames, so a deal offered late would be counted too.
        EXPECT_EQ(count(OpenPanelEvent::DEALS_PANEL), 0);
        EXPECT_FALSE(Context::profileModel().isDeal());
    }
}

// The cash form watches its own balance, so a cash purchase ends as a
// coins purchase does.
TEST_F(ShopInTheGame, TheCashFormClosesAfterACashPurchase) {
    stock(catalogue());
    auto panel = open("cash");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtTitle()->text(), "Get cash");
    // The catalogue has six coin packages and one cash package, so a single row shows that the
    // form reads the cash panel.
    ASSERT_EQ(panel->items().size(), 1u);
    EXPECT_TRUE(showsTexture(panel->items()[0]->icon(), "icons/cash1"));
    EXPECT_EQ(panel->items()[0]->txtCurrency()->text(), "5");
    tap(*panel->items()[0]->buyButton());
    // Adds cash and leaves the coins as they were; a form that watched only the coins would stay
    // open here.
    send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "5001"}});
    frames(1);
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0) << "closing";
    EXPECT_EQ(count(OpenPanelEvent::DEALS_PANEL), 0);
}

// --- Free coins, offline, a level -------------------------------------------------------------

TEST_F(ShopInTheGame, OpenedOfflineTheShopNeverShowsTellsThePlayerAndLeavesFiveFramesLater) {
    stock(catalogue());
    online(false);
    // Sent by hand and not through open, whose 60 frames would run past the moment to be watched.
    OpenPanelEvent event(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", "coins"}}}});
    Context::dispatcher()->dispatchEvent(event);
    auto panel = shown<AddCurrencyPanel>();
    ASSERT_NE(panel, nullptr);
    // The panel exists but is hidden from the start, so the player sees only the alert.
    EXPECT_FALSE(panel->visible());
    // Four frames here and one more below pin the departure to the fifth; the 60 after that let
    // the closing finish.
    frames(4);
    EXPECT_EQ(Context::popUpManager().getPanel<AddCurrencyPanel>(), panel) << "still there after four frames";
    frames(1);
    frames(60);
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr) << "gone after the fifth";
    auto alert = shown<ServerErrorAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(showsText(*alert, "You are offline.\nCheck your connection and try again."));
}

TEST_F(ShopInTheGame, TheVideoButtonOffersThePlacementsCoinsAndLeavesTheShopForTheVideo) {
    // One placement that gives 50 coins is loaded, with adverts switched on. The shop is opened
    // only once a video is ready, since it then has something to offer.
    AdMediationModel& ads = Context::adMediationModel();
    ads.load({{"userData",
               {{"ads_profile",
                 {{"placements",
                   {{{"name", "adCoins"},
                     {"cooldown", 0},
                     {"duration", 600},
                     {"minLevel", 2},
                     {"adshow", true},
                     {"awards", {{{"name", "coins"}, {"amount", 50}}}}}}}}}}},
              {"ads", {{"switch", true}}}});
    ads.init();
    ASSERT_TRUE(until([&] { return ads.isReady(); }, 600)) << "the sandbox's video loads";
    stock(catalogue());
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->rewardedAdButton()->visible());
    // The amount comes from the placement's award of 50 coins, not from the store's catalogue.
    EXPECT_EQ(*panel->rewardedAdButton()->label(), "+50");
    screenshot("shop_video.png");
    tap(*panel->rewardedAdButton());
    // Off as soon as it is tapped, so the same video cannot be asked for twice while the shop
    // closes.
    EXPECT_FALSE(panel->rewardedAdButton()->visible());
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0) << "closing for the video";
    EXPECT_TRUE(ads.adsShowing);
}

TEST_F(ShopInTheGame, OverALevelTheShopPausesItAndClosingResumesIt) {
    fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    stock(catalogue());
    // The shop is opened from inside a running level, by the same event as on the map.
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(GameController::isPaused());
    tap(*panel->closeButton());
    // No frames run between the tap and this check: the level goes on when the shop starts to
    // close, not when it has gone.
    EXPECT_FALSE(GameController::isPaused());
}

// --- Seasons ---------------------------------------------------------------------------------

TEST_F(ShopInTheGame, ASaleWithItsPicturesDressesTheShopAndOneWithoutShowsThePlainFrame) {
    struct Case {
        const char* sale;
        const char* title;
        std::vector<std::string> decorations;
        const char* bonus;
    };
    // Two sales that have pictures and one, valentines, that has none. The last keeps the plain
    // title, bonus words and tab, and just the one decoration.
    const Case cases[] = {
        {"general", "Coin sale!", {"money", "puff1"}, "50% bonus"},
        {"xmas",
         "Christmas sale!",
         {"giftsDecoration", "iceDecoration1", "iceDecoration2", "puff1", "snowDecoration",
          "xmasHatDecoration"},
         "50% gift"},
        {"valentines", "Get coins", {"puff1"}, "50% more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale);
        // The log is counted case by case below, so the lines of earlier cases have to go first.
        console.clear();
        stock(catalogue(c.sale));
        auto panel = open();
        ASSERT_NE(panel, nullptr);
        const bool dressed = std::string(c.sale) != "valentines";
        EXPECT_EQ(panel->sale().has_value(), dressed);
        EXPECT_EQ(panel->txtTitle()->text(), c.title);
        // Gathers the names in the order the panel holds them. The comparison minds that order,
        // which is why the lists above are alphabetical.
        std::vector<std::string> shownDecorations;
        for (const auto& [name, image] : *panel->decorations())
            shownDecorations.push_back(name);
        EXPECT_EQ(shownDecorations, c.decorations);
        EXPECT_EQ(panel->closeSupport() == nullptr, dressed) << "a sale's close button has no socket";
        const CurrencyItem& discounted = *row(*panel, "1002");
        EXPECT_EQ(discounted.txtBonus()->text(), c.bonus);
        // The sale's name is part of the texture's: xmas gives panels/xmasBonusTab, while the
        // undressed shop falls back to panels/bonusTab.
        EXPECT_TRUE(showsTexture(discounted.bonusTab(),
                                 dressed ? "panels/" + std::string(c.sale) + "BonusTab" : "panels/bonusTab"));
        // A sale without pictures is logged exactly once; one that has them is not logged at all.
        EXPECT_EQ(linesWith("no pictures for the sale").size(), dressed ? 0u : 1u);
        EXPECT_EQ(linesWith("missing").size(), 0u);
        if (dressed)
            screenshot("shop_" + std::string(c.sale) + ".png");
        // Closes the shop and lets it go, because the dress is looked for in a newly opened panel
        // in the next case.
        tap(*panel->closeButton());
        frames(60);
    }
}

}  // namespace
}  // namespace dromly

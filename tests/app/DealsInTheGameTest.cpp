// The deals panel and the special offer in the assembled application: the
// shell started as `main` starts a headless run, from a returning player's
// record, on the build's package. The catalogue is the one a start-up reply
// carries; the store's outcomes arrive on the bus as the store sends them,
// and the server's calls go to a loopback port that answers when the test
// lets it. The pictures stay in build/screenshots/ (deals_*.png, sale_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxBilling.h"
#include "platform/native/SandboxService.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "single/Context.h"
#include "single/PlatformServices.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/bars/SpecialSaleBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/DealsPanel.h"
#include "single/view/panels/SalePanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TextFit.h"

namespace dromly {
namespace {

using platform::Value;

Value product(const std::string& id, const Value& award, const std::string& price, int priceCut) {
    return {{"id", id},
            {"platformId", "com.tolvane.dromly.p" + id},
            {"award", award},
            {"price", price},
            {"priceCut", priceCut}};
}

// Compares the texture objects themselves, so it depends on the manager handing out the same
// texture for a name each time. A missing image or an image without a texture gives false, which
// makes it usable on parts the panel did not build.
bool showsTexture(const platform::Image* image, const std::string& name) {
    return image && image->texture() && image->texture() == Context::assetsManager().getTexture(name);
}

Value panelOf(const Value& packages) {
    return {{"packages", packages}};
}

// Two coin packages, each the trigger of an offer: 1002 of the deal 3001,
// 1001 of the coins package 1007, a product of another kind than a deal;
// the special offer 2001.
Value catalogue() {
    // The outer keys become the products' types, and `trigger` ties an offer to the package it
    // improves on. Deal 3001 gives 1100 coins for the $4.99 that buys 550 in package 1002, hence
    // the tag of 100% and the crossed-out 550.
    Value all = Value::object();
    all["coinsPanel"] = panelOf(Value::array(
        {product("1001", {{"coins", 100}}, "$0.99", 0), product("1002", {{"coins", 550}}, "$4.99", 0),
         product("1007", {{"coins", 3000}, {"trigger", "1001"}}, "$9.99", 0)}));
    all["specialOffer"] =
        panelOf(Value::array({product("2001", {{"coins", 1000}, {"lives", true}}, "$2.99", 60)}));
    all["dealsPanel"] = panelOf(Value::array(
        {product("3001", {{"coins", 1100}, {"lives", true}, {"trigger", "1002"}}, "$4.99", 100)}));
    return all;
}

// The network as the game reaches the server, but a request for the lives
// record waits until the test lets it fail.
class HeldLives : public platform::HttpClient {
public:
    explicit HeldLives(std::shared_ptr<platform::HttpClient> network) : _network(std::move(network)) {}

    RequestId send(platform::HttpRequest request, OnComplete onComplete, OnError onError) override {
        // Requests are told apart by their address; whatever is not a lives request goes on to the
        // real client with its callbacks untouched.
        if (request.url.find("single/getLives") == std::string::npos)
            return _network->send(std::move(request), std::move(onComplete), std::move(onError));
        // Just the error callback is kept. The request and its success callback are dropped, so a
        // held request can end in failure and in no other way.
        _held.push_back(std::move(onError));
        return 0;
    }
    void cancel(RequestId id) override { _network->cancel(id); }
    void poll() override { _network->poll(); }
    // Held requests count as pending, so code that asks sees them as still under way.
    std::size_t pending() const override { return _network->pending() + _held.size(); }

    std::size_t held() const { return _held.size(); }
    void failAll() {
        // The list is moved out before the callbacks run, because a callback may ask for the lives
        // again and add to `_held`. Such a new request is not failed in this round but waits for
        // the next call.
        auto held = std::move(_held);
        _held.clear();
        for (const auto& onError : held)
            onError(platform::HttpError::of(platform::HttpError::Kind::CouldNotConnect, "no route"));
    }

private:
    // Shared with the platform services, whose client this one wraps.
    std::shared_ptr<platform::HttpClient> _network;
    std::vector<OnError> _held;
};

// Runs the game with a stocked catalogue and lives requests under the test's control. Derived
// fixtures change the window, the presence of the device's store or its first answer through the
// virtual methods, which `SetUp` calls.
class DealsInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The server's calls reach the loopback port, which answers when let.
        SetupMap::DEPLOYMENT.apiPath = server.url("");
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        // The store is filled before the game starts, so that the game's own first query for
        // products finds them, or meets the scripted failure.
        stockTheDevicesStore();
        startGame(true, window());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        online(true);
        // The client can be wrapped just after the start, when the platform services exist. From
        // here on a request for the lives stays open until a test calls `failAll`.
        lives = std::make_shared<HeldLives>(Context::platformServices().http);
        ServiceCaller::setHttpClient(lives);
        // The test's catalogue takes the place of what the start-up loaded, and the empty profile
        // after it leaves no sale running, so a test begins a sale itself.
        stock(catalogue());
        Context::profileModel().loadProfile(nullptr);
        record({OpenPanelEvent::DEALS_PANEL, OpenAlertEvent::SERVER_ERROR_ALERT});
        if (billingOnTheDevice()) {
            ProductsModel& store = Context::productsModel();
            // The wait is for an answer of either kind: nothing pending holds after a failed query
            // too, which the fixture without prices needs.
            ASSERT_TRUE(until([&] { return store.paymentsServiceReady() && !store.productsPending(); }, 600))
                << "the device's store sets up and answers";
            frames(60);
            // Panels that came up while the store was setting up are cleared, since `isOpen` and
            // `gone` count the open panels.
            Context::popUpManager().closeAllPanels();
            frames(60);
        }
    }
    // Without the device's store nothing sells on the phone; the catalogue's
    // products stay as the test stocks them.
    virtual bool billingOnTheDevice() const { return false; }
    // The store's first answer about its products is a failure.
    virtual bool pricesAtFirst() const { return true; }
    // The device's store sells every product of the catalogue at its price.
    void stockTheDevicesStore() {
        platform::SandboxBilling& billing = services.natives().billing();
        billing.setExists(billingOnTheDevice());
        // Scripted before the start, so it is the game's first query that fails; the step is used
        // up by it and a later query succeeds.
        if (!pricesAtFirst())
            billing.script("products", platform::SandboxService::Step::fail());
        const Value all = catalogue();
        // Goes through the panels of the catalogue by type, so a product added there is sold by
        // the device's store without a change here.
        for (const auto& [type, panel] : all.items())
            for (const Value& entry : panel["packages"]) {
                // The store wants the price both as a number and as text: "$4.99" without its
                // first character is read as 4.99.
                const std::string price = entry["price"].get<std::string>();
                billing.addProduct({entry["platformId"].get<std::string>(), "inapp",
                                    entry["id"].get<std::string>(), "", std::stod(price.substr(1)), price});
            }
    }
    // The game is shut down before the client is taken away, so its last calls still have one. The
    // client and the deployment are static and would otherwise reach into the next test.
    void TearDown() override {
        GameRunFixture::TearDown();
        ServiceCaller::setHttpClient(nullptr);
        SetupMap::DEPLOYMENT = {};
    }
    virtual Options::WindowSize window() const { return {450, 800}; }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }

    // The catalogue, every product sold by the device's store.
    static void stock(const Value& products) {
        ProductsModel& store = Context::productsModel();
        store.loadProducts(products);
        // Without the device's store no answer would mark the products as sold, so they are set
        // active by hand before the bus is told that the products are loaded.
        for (const auto& each : store.products())
            each->setActive(true);
        send(ProductEvent::PRODUCTS_LOADED);
    }
    // Puts a store's outcome straight on the bus, with no purchase behind it. The tests check the
    // effects on the very next line, so the listeners must have acted by the time this returns.
    static void send(const std::string& type, const Value& data = nullptr) {
        ProductEvent event(type, data);
        Context::dispatcher()->dispatchEvent(event);
    }
    static ProfileModel& profile() { return Context::profileModel(); }
    SpecialSaleBar& bar() { return *map().specialSaleBar(); }

    // The deal that the sale id names running, its panel opened as the shop
    // opens it, in and settled.
    std::shared_ptr<DealsPanel> openDeal(const std::string& saleId = "3001") {
        // The sale has to run before the panel opens: without one the panel closes as soon as it
        // is built. An id the catalogue lacks is accepted and gives a panel without a product.
        profile().enableSpecialSale(saleId);
        OpenPanelEvent open(OpenPanelEvent::DEALS_PANEL);
        Context::dispatcher()->dispatchEvent(open);
        frames(60);
        return shown<DealsPanel>();
    }
    // Unlike `openDeal` this starts no sale. The result is null when the offer is refused and an
    // alert comes instead.
    std::shared_ptr<SalePanel> openSale() {
        OpenPanelEvent open(OpenPanelEvent::SALE_PANEL);
        Context::dispatcher()->dispatchEvent(open);
        frames(60);
        return shown<SalePanel>();
    }
    // Exactly one panel must be open, so a second one on top of the expected panel fails the check
    // as well.
    static bool isOpen(const std::shared_ptr<Panel>& panel) {
        return panel && !panel->disposed() && Context::popUpManager().panelsNo() == 1;
    }
    // Turns true as soon as a panel begins to close, while it may still be moving out. That is why
    // the tests check this at once and look for the panel itself 60 frames later.
    static bool gone() { return Context::popUpManager().panelsNo() == 0; }
    // Calls waiting in the queue for the server, by endpoint.
    static int queued(const std::string& endpoint, const Value& params) {
        const Value calls = Context::serviceCaller().queueObject();
        // The parameters are compared as a whole and by type: a `saleId` sent as the text "3001"
        // would not match the number 3001, nor would a call with a further parameter.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Value& call) {
            return call["endpoint"] == endpoint && call["params"] == params;
        }));
    }

    LoopbackHttpServer server;
    // Kept here besides the service caller's own use of it, so that a test can count the held
    // requests and fail them.
    std::shared_ptr<HeldLives> lives;
};

class DealsOnATablet : public DealsInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// The device's store set up and selling, as the special offer needs it.
class SpecialOfferInTheGame : public DealsInTheGame {
protected:
    bool billingOnTheDevice() const override { return true; }
};

// The store is there and ready, but its first answer about the products is a failure, so the game
// runs without prices until something asks again.
class SpecialOfferWithoutPrices : public SpecialOfferInTheGame {
protected:
    bool pricesAtFirst() const override { return false; }
};

class SpecialOfferOnATablet : public SpecialOfferInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// --- What the deals panel shows -------------------------------------------------------------

void expectTheDealItself(DealsPanel& panel) {
    // Shared by the phone and the tablet, so both layouts must show the same content. It expects
    // the deal 3001 about a second after its start.
    EXPECT_EQ(panel.txtTitle()->text(), "Deal of the hour");
    EXPECT_EQ(panel.product()->id(), "3001");
    EXPECT_EQ(panel.lblCurrency()->text(), "Coins");
    EXPECT_EQ(panel.txtCurrency()->text(), "1,100");
    EXPECT_EQ(panel.lblLives()->text(), "Lives");
    EXPECT_EQ(panel.txtLives()->text(), "Full lives");
    EXPECT_EQ(panel.txtOldCost()->text(), "550") << "the coins of the package that started the deal";
    // The stroke lies exactly over the old amount's letters.
    const platform::Rectangle letters = panel.txtOldCost()->textBounds();
    ASSERT_NE(panel.crossedLine(), nullptr);
    EXPECT_FLOAT_EQ(panel.crossedLine()->x(), panel.txtOldCost()->x() + letters.x);
    EXPECT_FLOAT_EQ(panel.crossedLine()->width(), letters.width);
    EXPECT_EQ(panel.tagPercent()->text(), "100%");
    EXPECT_EQ(*panel.buyButton()->label(), "$4.99");
    EXPECT_TRUE(panel.buyButton()->isEnabled());
    // An hour's sale, read after its first second has passed; a check made much later would find
    // another time.
    EXPECT_EQ(panel.txtTimer()->text(), "59:59");
    EXPECT_TRUE(showsTexture(panel.currencyIcon(), "panels/specialSaleCoins"));
    EXPECT_TRUE(showsTexture(panel.livesIcon(), "panels/specialSaleLives"));
    EXPECT_TRUE(showsTexture(panel.plusSign(), "icons/plusSign"));
    EXPECT_TRUE(showsTexture(panel.tag(), "panels/specialSaleTag"));
}

TEST_F(DealsInTheGame, TheDealShowsItsCoinsAgainstTheCrossedOutOldAmountItsLivesTagPriceAndCountdown) {
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    frames(1);
    expectTheDealItself(*panel);
    expectOnTheStage(*panel);
    // A missing picture is reported on the console and would not fail the texture checks of parts
    // that are not looked at one by one.
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    screenshot("deals_phone.png");
}

TEST_F(DealsOnATablet, OnATabletTheDealStandsWhole) {
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    expectTheDealItself(*panel);
    expectOnTheStage(*panel);
    screenshot("deals_tablet.png");
}

// The first deals panel grows out of the stage's corner; the next comes in
// as every panel does.
TEST_F(DealsInTheGame, TheFirstDealsPanelOfTheRunZoomsFromTheCornerAndTheSecondSlidesInAsEveryPanel) {
    // The steps of `openDeal` are written out here because it runs 60 frames, and the movement has
    // to be watched from its beginning.
    profile().enableSpecialSale("3001");
    OpenPanelEvent open(OpenPanelEvent::DEALS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
    auto first = shown<DealsPanel>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(DealsPanel::startPos);
    EXPECT_EQ(DealsPanel::startPos->x, 0);
    EXPECT_EQ(DealsPanel::startPos->y, 0);
    const Value zoom = {{"x", 0}, {"y", 0}, {"scaleX", 0}, {"scaleY", 0}, {"alpha", 0.2}};
    EXPECT_EQ(first->transition, Value::array({zoom, zoom}));
    frames(3);
    // Three frames in, the panel is still under half its size and within the first quarter of the
    // stage, which a panel sliding in at full size would not be.
    EXPECT_LT(first->scaleX(), 0.5f) << "small still, near the corner";
    EXPECT_LT(first->x(), AlignUtil::STAGE_WIDTH / 4.0f);
    frames(60);
    EXPECT_FLOAT_EQ(first->scaleX(), 1.0f) << "grown to its place";
    tap(*first->closeButton());
    frames(60);
    ASSERT_TRUE(gone());

    // The sale started above is still running, so the same event opens another panel without a new
    // sale.
    Context::dispatcher()->dispatchEvent(open);
    auto second = shown<DealsPanel>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_NE(second->transition, Value::array({zoom, zoom}));
    // The platform decides the transition: a phone slides panels from the bottom, other builds
    // from one side to the other.
    const Value slide = Context::isMobile()
                            ? PopUpManager::PANEL_SLIDE_BOTTOM
                            : Value::array({PopUpManager::PANEL_SLIDE_LEFT, PopUpManager::PANEL_SLIDE_RIGHT});
    EXPECT_EQ(second->transition, slide) << "the router's transition of every panel";
    frames(3);
    // At the same third frame the first panel was below half size, so the two ways of coming in
    // cannot be confused.
    EXPECT_FLOAT_EQ(second->scaleX(), 1.0f) << "slides, never grows";
}

TEST_F(DealsInTheGame, WithoutItsProductThePanelCannotSellAndWithoutASaleItLeavesAtOnce) {
    struct Case {
        const char* name;
        const char* saleId;  // "" for no sale at all
        bool staysOpen;
    };
    const Case cases[] = {{"a sale id the catalogue lacks", "9999", true}, {"no sale", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the sale of the previous case, so the case without a sale really has none.
        profile().loadProfile(nullptr);
        if (std::string(c.saleId).empty()) {
            // `openDeal` would start a sale, so the event is sent directly.
            OpenPanelEvent open(OpenPanelEvent::DEALS_PANEL);
            Context::dispatcher()->dispatchEvent(open);
        } else {
            ASSERT_NE(openDeal(c.saleId), nullptr);
        }
        auto panel = shown<DealsPanel>();
        if (!c.staysOpen) {
            // Checked before a frame has run: the panel must count as closed right after it was
            // built, not at the next tick.
            EXPECT_TRUE(gone()) << "closing as soon as it is built";
            frames(60);
            EXPECT_EQ(shown<DealsPanel>(), nullptr);
            continue;
        }
        ASSERT_TRUE(isOpen(panel));
        EXPECT_EQ(panel->product(), nullptr);
        EXPECT_FALSE(panel->buyButton()->isEnabled());
        // The parts that describe a product are not built at all without one, so code that reads
        // them has to allow for null. The title texts, the countdown and the buttons exist all the
        // same.
        EXPECT_EQ(panel->txtCurrency(), nullptr);
        EXPECT_EQ(panel->txtLives(), nullptr);
        EXPECT_EQ(panel->txtOldCost(), nullptr);
        EXPECT_EQ(panel->tag(), nullptr);
        EXPECT_EQ(*panel->buyButton()->label(), "") << "no price";
        EXPECT_EQ(panel->txtTimer()->text(), "59:59");
        EXPECT_EQ(panel->txtBody()->text(), "More coins for the same price,\nfor a short time only!");
        EXPECT_EQ(panel->txtFooter()->text(), "The deal ends in");
        tap(*panel->buyButton());
        // The tap lands on a disabled button and must not put the panel into its waiting state, or
        // the close button below would be locked.
        EXPECT_FALSE(panel->buying());
        screenshot("deals_without_product.png");
        tap(*panel->closeButton());
        frames(60);
    }
}

// A sale with one second left: its last tick shows 0 and ends the sale; the
// bar hides and the open panel closes.
TEST_F(DealsInTheGame, TheCountdownClosesThePanelAtZero) {
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    // The running sale is replaced under the open panel. With a cooldown of 2 the first tick
    // leaves 1 and the second 0.
    profile().loadProfile({{"specialSale", {{"saleId", "3001"}, {"cooldown", 2}}}});
    seconds(1);
    EXPECT_EQ(panel->txtTimer()->text(), "00:01");
    EXPECT_TRUE(isOpen(panel));
    seconds(1);
    EXPECT_EQ(panel->txtTimer()->text(), "00:00");
    // The closing belongs to the same tick that shows 00:00, so no frames are run in between.
    EXPECT_TRUE(gone());
    EXPECT_FALSE(bar().visible());
    frames(60);
    EXPECT_EQ(shown<DealsPanel>(), nullptr);
}

// --- Buying the deal ------------------------------------------------------------------------

TEST_F(DealsInTheGame, BuyingTheDealEndsTheSaleAtOnceAndClosesThePanelWhenTheLivesRequestEndsEvenInFailure) {
    // The sale ends with the payment, but the panel stays until the request for the lives is over.
    // A failure must release it too, or a player without a connection would be left with a panel
    // that cannot be closed.
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(bar().visible());
    tap(*panel->buyButton());
    EXPECT_TRUE(panel->buying());
    EXPECT_FALSE(panel->buyButton()->isEnabled());
    EXPECT_FALSE(panel->closeButton()->isEnabled());

    // The device sells nothing in this fixture, so the tap just puts the panel into its waiting
    // state and the outcome is sent by hand.
    send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "3001"}});
    EXPECT_EQ(queued("disableSpecialSale", {{"saleId", 3001}}), 1) << "the server learns of the purchase";
    EXPECT_FALSE(profile().isDeal());
    EXPECT_FALSE(bar().visible());
    // Both requests are held, so the panel can be seen waiting below for as long as the test
    // likes.
    EXPECT_EQ(lives->held(), 2u) << "the store's and the panel's requests for the lives";
    frames(30);
    EXPECT_TRUE(isOpen(panel)) << "waiting for the lives";
    lives->failAll();
    EXPECT_TRUE(gone()) << "closed once the request failed";
    frames(60);
    EXPECT_EQ(shown<DealsPanel>(), nullptr);
}

TEST_F(DealsInTheGame, AFailedPaymentGivesTheButtonsBackAndAnotherProductsSuccessLeavesThePanelOpen) {
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    tap(*panel->buyButton());
    send(ProductEvent::PAYMENT_FAILED, {{"productId", "3001"}, {"failureCode", "5"}});
    EXPECT_TRUE(panel->buyButton()->isEnabled());
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    // Package 1002 is the one that triggers the deal, which makes it the likeliest to be mistaken
    // for it. Its purchase must neither close the panel nor end the sale.
    send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "1002"}});
    frames(30);
    EXPECT_TRUE(isOpen(panel));
    EXPECT_TRUE(profile().isDeal()) << "the sale goes on";
    EXPECT_EQ(queued("disableSpecialSale", {{"saleId", 3001}}), 0);
}

TEST_F(DealsInTheGame, OfflineABuyOnlyTellsThePlayer) {
    auto panel = openDeal();
    ASSERT_NE(panel, nullptr);
    // The network goes after the panel is open, so it is the tap on the buy button that finds it
    // missing.
    online(false);
    tap(*panel->buyButton());
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 1);
    EXPECT_FALSE(panel->buying());
    EXPECT_TRUE(panel->closeButton()->isEnabled());
}

// A product of another kind that names a trigger is offered as a deal too;
// bought, it closes the panel at once, or once the lives were read when it
// gives lives.
TEST_F(DealsInTheGame, AnOfferThatIsNotADealClosesThePanelAfterItsPurchase) {
    struct Case {
        const char* name;
        Value award;
        bool waitsForLives;
    };
    // Both awards keep the trigger, so 1007 stays an offer in either case; the lives alone decide
    // whether the panel waits.
    const Case cases[] = {
        {"coins only", {{"coins", 3000}, {"trigger", "1001"}}, false},
        {"coins and lives", {{"coins", 3000}, {"lives", true}, {"trigger", "1001"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the product in the loaded catalogue itself, so it has to come before the panel
        // is opened and reads it.
        Context::productsModel().getProductById("1007")->setAward(c.award);
        auto panel = openDeal("1007");
        ASSERT_NE(panel, nullptr);
        // Makes sure that this takes the path of a product that is not a deal; a deal would pass
        // the checks below for another reason.
        ASSERT_EQ(panel->product()->type(), ProductsModel::COINS_PANEL_TYPE);
        tap(*panel->buyButton());
        send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "1007"}});
        EXPECT_EQ(queued("disableSpecialSale", {{"saleId", 1007}}), 1);
        EXPECT_FALSE(profile().isDeal());
        // Without lives the panel is already closed here, with no frame run since the payment.
        if (c.waitsForLives) {
            frames(30);
            EXPECT_TRUE(isOpen(panel)) << "waiting for the lives";
            lives->failAll();
        }
        EXPECT_TRUE(gone());
        frames(60);
        EXPECT_EQ(shown<DealsPanel>(), nullptr);
    }
}

// --- The special offer ----------------------------------------------------------------------

TEST_F(SpecialOfferInTheGame, TheSpecialOfferShowsItsCoinsLivesAndOldPriceAndClosesOnAnyPayment) {
    auto panel = openSale();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->product()->id(), "2001");
    EXPECT_EQ(panel->txtTitle()->text(), "Special offer");
    EXPECT_EQ(panel->txtSubtitle()->text(), "Coins and lives in one bundle!");
    EXPECT_EQ(panel->txtCurrency()->text(), "1,000");
    EXPECT_EQ(panel->lblCurrency()->text(), "Coins");
    EXPECT_EQ(panel->txtLives()->text(), "Full lives");
    EXPECT_EQ(panel->txtOldCost()->text(), "$4.78") << "the whole old price";
    EXPECT_EQ(*panel->buyButton()->label(), "$2.99");
    EXPECT_TRUE(showsTexture(panel->currencyIcon(), "panels/salePanelCoinsIcon"));
    EXPECT_TRUE(showsTexture(panel->livesIcon(), "icons/lives2"));
    // The puffs stand in front of everything.
    const auto& children = panel->children();
    ASSERT_TRUE(panel->decorations());
    // Later children are drawn in front, so the pictures must be among the last two: of 12
    // children, those at index 10 or 11.
    for (const auto& [name, picture] : *panel->decorations())
        EXPECT_GE(std::find(children.begin(), children.end(), picture) - children.begin(),
                  static_cast<std::ptrdiff_t>(children.size()) - 2)
            << name;
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    screenshot("sale_phone.png");

    // The player cancels in the store's own sheet a second later.
    services.natives().billing().script("purchase", platform::SandboxService::Step::cancel(1000));
    tap(*panel->buyButton());
    EXPECT_FALSE(panel->closeButton()->isEnabled());
    EXPECT_FALSE(panel->buyButton()->isEnabled());
    // The scripted answer comes after 1000 milliseconds, about 60 frames, well inside the limit of
    // 300.
    ASSERT_TRUE(until([&] { return !panel->buying(); }, 300)) << "the store's answer";
    EXPECT_TRUE(isOpen(panel));
    EXPECT_TRUE(panel->buyButton()->isEnabled());
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    // The payment is for package 1001, not for the offer's own product 2001, and still closes the
    // panel. The deals panel does the opposite and stays open on another product's success.
    send(ProductEvent::PAYMENT_SUCCESS, {{"productId", "1001"}});
    EXPECT_TRUE(gone()) << "any payment ends the offer";
}

TEST_F(SpecialOfferOnATablet, OnATabletTheSpecialOfferStandsWhole) {
    auto panel = openSale();
    ASSERT_NE(panel, nullptr);
    expectOnTheStage(*panel);
    screenshot("sale_tablet.png");
}

// On a phone: without the billing service nothing can be sold; a store
// whose prices never came is asked again.
TEST_F(DealsInTheGame, OnAPhoneTheOfferNeedsTheBillingServiceAndAsksForMissingPrices) {
    if (!Context::isMobile())
        GTEST_SKIP() << "the phone's store only";
    ProductsModel& store = Context::productsModel();
    ASSERT_FALSE(store.paymentsServiceReady()) << "the device has no store here";
    // The returned panel is not used: the refusal is what is tested, first by the absence of the
    // panel and then by the alert.
    openSale();
    EXPECT_EQ(shown<SalePanel>(), nullptr);
    auto alert = shown<ServerErrorAlert>();
    ASSERT_NE(alert, nullptr);
    const auto texts = shownTexts(*alert);
    // The message is looked up by its key in the current language and searched for among the
    // alert's texts, so neither its wording nor its place matters.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const platform::TextField* field) {
        return field->text() == Context::langManager().getLang(SalePanel::NO_PAYMENTS_ERROR);
    }));
}

// With a time-out the player may leave a purchase the store has not
// answered, but buys nothing more before its answer. The deals panel keeps
// the shop's time-out, the special offer its own.
TEST_F(SpecialOfferInTheGame, WithATimeOutTheCloseButtonAloneComesBackAfterItsSeconds) {
    // `timeout` points at the panel class's static setting, so one loop can change and restore
    // either of them.
    struct Case {
        const char* name;
        double* timeout;
        bool deal;
    };
    const Case cases[] = {{"deal", &AddCurrencyPanel::PAYMENT_TIMEOUT, true},
                          {"special offer", &SalePanel::PAYMENT_TIMEOUT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is static and outlives the panel, so the former value is put back at the end
        // of the case.
        const double kept = *c.timeout;
        *c.timeout = 2;
        // The store's sheet stays up longer than the time-out.
        services.natives().billing().script("purchase", platform::SandboxService::Step::cancel(5000));
        // Both branches are converted to the common base first, because the conditional operator
        // needs one type for the two kinds of panel.
        std::shared_ptr<OfferPanel> panel =
            c.deal ? std::shared_ptr<OfferPanel>(openDeal()) : std::shared_ptr<OfferPanel>(openSale());
        ASSERT_NE(panel, nullptr);
        tap(*panel->buyButton());
        // The checks lie on either side of the 2 seconds: at 1.8 the close button is still locked,
        // at 2.1 it is back.
        seconds(1.8);
        EXPECT_FALSE(panel->closeButton()->isEnabled());
        seconds(0.3);
        EXPECT_TRUE(panel->closeButton()->isEnabled());
        EXPECT_FALSE(panel->buyButton()->isEnabled()) << "nothing more is bought";
        tap(*panel->closeButton());
        EXPECT_TRUE(gone());
        *c.timeout = kept;
        // About 2.1 seconds have passed since the tap, so 4 more go beyond the store's answer at 5
        // seconds. It arrives here and not during the next case's purchase.
        seconds(4);
    }
}

TEST_F(SpecialOfferWithoutPrices, AStoreWhosePricesNeverCameIsAskedAgain) {
    ProductsModel& store = Context::productsModel();
    ASSERT_TRUE(store.paymentsServiceReady());
    ASSERT_FALSE(store.productsLoaded());
    // Two seconds without a new query show that the success below comes from opening the panel and
    // not from a retry of the store model.
    frames(120);
    ASSERT_FALSE(store.productsLoaded()) << "nothing asks again by itself";
    auto panel = openSale();
    ASSERT_NE(panel, nullptr);
    // The scripted failure was used up by the first query, so this one is answered with the
    // prices.
    EXPECT_TRUE(until([&] { return store.productsLoaded(); }, 300)) << "the panel asked for the prices";
    EXPECT_TRUE(isOpen(panel));
}

// --- Every language --------------------------------------------------------------------------

TEST_F(SpecialOfferInTheGame, BothPanelsReadCleanlyInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(loadPackagedFonts());
    const std::vector<std::string> languages = {"en", "es", "de", "fr", "nl", "it",
                                                "pt", "tr", "el", "sv", "nb"};
    // Goes through the languages in one run of the game, so it also tests that a change of
    // language reaches panels opened after it.
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        Context::userModel().setLocale(language);
        frames(2);
        // Asserts that the language really changed; otherwise the texts of the previous one would
        // be checked again and pass.
        ASSERT_EQ(Context::langManager().locale().value_or(""), language);
        for (bool deal : {true, false}) {
            std::shared_ptr<Panel> panel =
                deal ? std::shared_ptr<Panel>(openDeal()) : std::shared_ptr<Panel>(openSale());
            ASSERT_NE(panel, nullptr);
            for (const platform::TextField* field : shownTexts(*panel)) {
                // The helper returns an empty text when there is nothing to report. The limit
                // grows with the type: for a font size of 20 it is 14.
                EXPECT_EQ(textFitProblem(*field, 0.7f * field->fontSize()), "") << (deal ? "deal" : "sale");
                // `rfind` with position 0 looks at the beginning alone, so 0 means that the text
                // starts with the prefix, as a key does when it is shown in place of its
                // translation.
                EXPECT_NE(field->text().rfind("panel_", 0), 0u) << "a text for every key";
                EXPECT_NE(field->text().rfind("product_", 0), 0u) << "a text for every key";
            }
            keepPicture(std::string(deal ? "deals_" : "sale_") + language + ".png");
            tap(*panel->closeButton());
            // The closed panel has to be out of the way before the next one is opened and looked
            // up.
            frames(60);
        }
    }
}

}  // namespace
}  // namespace dromly

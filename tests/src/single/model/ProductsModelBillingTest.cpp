// Purchases through the device's store: set-up, the store's prices, buying,
// the server's verification and every way a purchase can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/native/SandboxBilling.h"
#include "platform/net/FakeHttpClient.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/ProductsModel.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::Billing;
using platform::FakeHttpClient;
using platform::SandboxBilling;
using platform::Value;
using Step = platform::SandboxService::Step;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Goes into the game configuration in open(), and the first test searches the log lines for this
// text, so it has to be distinctive enough not to turn up in them by chance.
const std::string PUBLIC_KEY = "MIIB-test-key";
// The store id of package 1001. It has to equal that package's platformId in catalogue(), because
// the store's product and the game's package are matched by it.
const std::string COINS = "com.test.coins1";

// Awards and prices are picked so that results can be told apart. From the 500 coins given in
// open(), package 1001 leads to 600 and package 1002 to 1050. Package 1002 costs $4.99 here but
// 4,49 € at the store, which shows whose price is in use. Package 1009 has no platformId, so no
// store product can match it.
Value catalogue() {
    return Value::parse(R"({
        "coinsPanel": {"packages": [
            {"id": "1001", "platformId": "com.test.coins1", "award": {"coins": 100}, "price": "$0.99"},
            {"id": "1002", "platformId": "com.test.coins2", "award": {"coins": 550}, "price": "$4.99",
             "priceCut": 50},
            {"id": "1009", "award": {"coins": 9}, "price": "$0.10"}]}
    })");
}

// What the store's outcome looked like on the bus.
struct Outcome {
    std::string type;
    // Empty when the event names no product, as after a lost reply or a cancelled purchase.
    std::optional<std::string> productId;
    // Text, not a number: a reply with status 5 arrives here as "5". Empty when the failure
    // carries no code.
    std::optional<std::string> failureCode;
};

// A test scripts what should go wrong at start-up, calls open(), sets the server's reply with
// answerVerification() and then calls buy(), which pumps until both sides have answered. What
// happened is read from the recorded lists. A step meant for the purchase is scripted after
// open(), one meant for set-up or the price query before it.
class ProductsModelBillingTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The application takes its store from services, so this has to happen before open(). A
        // test that makes a new sandbox must assign it here again, or the game would go on with
        // the old one while the test watches the new.
        services.billing = sandbox;
    }

    // The phone started, its store serving the catalogue's first two store
    // ids at the given prices, the catalogue loaded from the start-up reply
    // and every answer of the store heard.
    void open(const platform::DeviceFacts& facts = androidFacts(), bool loadCatalogue = true) {
        // The platform is told from the device facts alone, and the sandbox has to imitate the
        // matching store, since the two differ in owned purchases, receipts and open transactions.
        const bool ios = facts.osDescription.find("iPhone") != std::string::npos;
        sandbox->setStyle(ios ? SandboxBilling::Style::AppStore : SandboxBilling::Style::GooglePlay);
        sandbox->setOpenCatalogue("", 0);
        sandbox->addProduct({COINS, "inapp", "100 Coins", "A bag of coins", 0.99, "$0.99"});
        // Number and text agree on 4.49, while the catalogue says $4.99, so a price left over from
        // the catalogue is noticed.
        sandbox->addProduct({"com.test.coins2", "inapp", "550 Coins", "A chest", 4.49, "4,49 €"});
        Value config = defaultConfig();
        // Must be set before startOn(), which registers the configuration while starting the game.
        config["ANDROID_PUBLIC_KEY"] = PUBLIC_KEY;
        startOn(facts, 1080, 2340, config);
        LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/errors";
        // Error reports are caught here instead of being sent. The form's "log" field holds JSON
        // as text, so it is parsed to let tests compare fields regardless of their order.
        LogUtil::setRemotePost([this](const std::string&, const Value& form) {
            remoteLogs.push_back(Value::parse(form["log"].get<std::string>()));
        });
        // The dispatcher belongs to the started application, so the listeners come after
        // startOn(), and before the catalogue is loaded so that the first product events are
        // recorded too.
        for (const std::string& type : {ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED,
                                        ProductEvent::PRODUCTS_LOADED, ProductEvent::PRODUCTS_FAILED})
            Context::dispatcher()->addEventListener(type, this, &ProductsModelBillingTest::onProductEvent);
        Context::dispatcher()->addEventListener(OpenAlertEvent::SERVER_ERROR_ALERT, this,
                                                &ProductsModelBillingTest::onAlert);
        // Each call of open() adds a listener to the current sandbox. Tests that open repeatedly
        // and compare storeEvents exactly make a new sandbox for each round.
        sandbox->events().add([this](const platform::BillingEvent& e) { storeEvents.push_back(e.type); });
        user().loadUserData({{"coins", 500}});
        // Without the catalogue the store has nothing to sell yet, which lets a test load its own
        // or have it arrive from the network.
        if (loadCatalogue) {
            store().loadProducts(catalogue());
            pump();
        }
    }
    // The store's answers and the server's replies, as between frames.
    void pump() {
        // Store and server take turns because one's answer causes the other's next step: the store
        // reports a purchase, the server's reply to the verification arrives in poll(), and the
        // finishing is reported in the next round. Eight rounds cover the longest chain used here,
        // which consumes, reloads, buys, verifies and finishes. A longer chain would need more.
        for (int i = 0; i < 8; ++i) {
            sandbox->advance(0);
            http->poll();
        }
    }
    // The scripted server echoes the order id it was sent.
    void answerVerification(std::optional<FakeHttpClient::Answer> answer) {
        // Calling this again replaces the earlier reply, so one test can have a first verification
        // fail and the next succeed. An empty answer stands for a server that cannot be reached.
        http->setResponder(
            [this, answer](const platform::HttpRequest& request) -> std::optional<FakeHttpClient::Answer> {
                // This part of the word occurs in both verifyPayment and verifyInAppPayment, so
                // one responder serves Android and iOS. Other requests are left without a scripted
                // reply.
                if (request.url.find("erify") == std::string::npos)
                    return std::nullopt;
                Value sent = Value::parse(formField(request.body, "data"));
                // Recorded before the reply is chosen, so attempts that end without an answer
                // count as well.
                verifications.push_back(sent);
                // Cuts off the base address and the slash after it, leaving the bare endpoint name
                // such as "verifyPayment".
                endpoints.push_back(request.url.substr(API.size() + 1));
                if (!answer || answer->failure)
                    return answer ? answer
                                  : std::optional(FakeHttpClient::Answer::error(
                                        platform::HttpError::Kind::CouldNotConnect));
                std::string body = answer->body;
                // The order id is unknown until the store has made the transaction, so the reply
                // carries a placeholder that is filled in here. A reply without the placeholder
                // goes out unchanged, which is how a test sends an order id that matches nothing.
                const auto at = body.find(ORDER_FROM_REQUEST);
                if (at != std::string::npos)
                    body.replace(at, ORDER_FROM_REQUEST.size(), sent["orderId"].get<std::string>());
                return FakeHttpClient::Answer::ok(body, answer->status);
            });
    }
    // The server's answer to the verification: accepted, or this status.
    static FakeHttpClient::Answer verified(int status, const std::string& packageId = "1001") {
        // The package id does not follow the request: a test that has another product accepted
        // must pass its id, because the coins credited depend on the package named in the reply.
        return FakeHttpClient::Answer::ok(Value{
            {"transactionStatus", status},
            {"orderId", ORDER_FROM_REQUEST},
            {"packageId", packageId}}.dump());
    }
    void onProductEvent(platform::Event& event) {
        // The cast to a reference throws if an event of another class arrives under one of these
        // types, so a mismatch cannot pass unnoticed.
        const auto& product = dynamic_cast<ProductEvent&>(event);
        outcomes.push_back({event.type(), product.productId(), product.failureCode()});
    }
    void onAlert(platform::Event& event) { alerts.push_back(dynamic_cast<OpenAlertEvent&>(event).initObj()); }
    std::vector<std::string> outcomeTypes() const {
        std::vector<std::string> types;
        for (const Outcome& o : outcomes)
            types.push_back(o.type);
        return types;
    }
    // Alerts without errorParams are left out, so an empty result does not mean that no alert was
    // shown. Tests that expect silence look at alerts itself.
    std::vector<int> alertCodes() const {
        std::vector<int> codes;
        for (const Value& a : alerts)
            if (a.contains("errorParams"))
                codes.push_back(a["errorParams"][0].get<int>());
        return codes;
    }
    // Buys the product and lets the store and the server answer.
    void buy(const std::string& id = "1001") {
        // Outcomes and alerts describe the latest purchase only. The verifications, remote logs
        // and store events keep growing over several purchases, and a test clears them itself
        // where it needs to.
        outcomes.clear();
        alerts.clear();
        store().purchaseProduct(id);
        pump();
    }
    // Leaves out failed and cancelled attempts, which the sandbox also keeps as transactions.
    std::vector<platform::StorePurchase> purchased() const {
        std::vector<platform::StorePurchase> found;
        for (const auto& p : sandbox->transactions())
            if (p.state == Billing::PURCHASED)
                found.push_back(p);
        return found;
    }
    // False as well when nothing was bought. The last entry is taken as the newest purchase.
    bool lastPurchaseFinished() const {
        const auto bought = purchased();
        return !bought.empty() && sandbox->finished(bought.back().transactionId);
    }

    // Fetched anew on each call, because app.reset() ends the application and the next open()
    // starts another with its own model.
    ProductsModel& store() { return Context::productsModel(); }
    bool logged(const std::string& part) const {
        for (const std::string& line : console)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Stands for the order id of the request in a scripted reply.
    static inline const std::string ORDER_FROM_REQUEST = "<order>";

    // Shared with services, and kept by the test so that it can script the store and inspect its
    // transactions. It outlives app.reset(), so purchases made in one run are still there for the
    // next.
    std::shared_ptr<SandboxBilling> sandbox = std::make_shared<SandboxBilling>();
    std::vector<std::string> sandboxLines;
    std::vector<Value> verifications;
    std::vector<std::string> endpoints;
    std::vector<Value> remoteLogs;
    std::vector<Outcome> outcomes;
    std::vector<Value> alerts;
    std::vector<std::string> storeEvents;
};

}  // namespace

TEST_F(ProductsModelBillingTest, AndroidSetsUpWithTheKeyAsksForOwnedPurchasesThenForThePrices) {
    // Installed before open() so that the lines written during set-up, when the key is handed
    // over, are caught. The sink is static and captures this test, so it is removed again before
    // the test object goes away.
    platform::SandboxService::LOG_SINK = [this](const std::string& line) { sandboxLines.push_back(line); };
    open();
    platform::SandboxService::LOG_SINK = nullptr;
    // The owned purchases are asked for before the prices, so the game knows what still has to be
    // consumed by the time products can be bought.
    EXPECT_THAT(storeEvents, ElementsAre(Billing::SETUP_SUCCESS, Billing::GET_PURCHASES_COMPLETE,
                                         Billing::PRODUCTS_LOADED));
    EXPECT_TRUE(store().paymentsServiceReady());
    EXPECT_TRUE(store().productsLoaded());
    EXPECT_FALSE(store().productsPending());
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PRODUCTS_LOADED));
    const ProductVO& euro = *store().getProductById("1002");
    EXPECT_TRUE(euro.active());
    EXPECT_EQ(euro.priceDisplay(), "4,49 €");
    EXPECT_DOUBLE_EQ(euro.price(), 4.49);
    // The store product was given no currency code, only the text "4,49 €", so the code has to
    // come from the euro sign.
    EXPECT_EQ(euro.currencyCode(), "EUR");
    // The crossed-out price is the store's price raised by the package's priceCut of 50 percent:
    // 4.49 times 1.5 is 6.735, shown as 6.73.
    EXPECT_EQ(euro.cutOffPriceDisplay(), "6.73€");
    EXPECT_EQ(Value::parse(euro.skuDetails()),
              Value::parse(R"({"productId": "com.test.coins2", "type": "inapp", "price": "4,49 €",
                               "title": "550 Coins", "description": "A chest"})"));
    EXPECT_FALSE(store().getProductById("1009")->active()) << "no store id: never on sale";
    for (const std::string& line : sandboxLines)
        EXPECT_EQ(line.find(PUBLIC_KEY), std::string::npos) << line;
    for (const std::string& line : console)
        EXPECT_EQ(line.find(PUBLIC_KEY), std::string::npos) << line;
}

TEST_F(ProductsModelBillingTest, IOSPricesAreParsedFromTheStoreTextAndNoMatchStillLoads) {
    open(iosFacts());
    // Unlike Android there is no query for owned purchases between set-up and prices.
    EXPECT_THAT(storeEvents, ElementsAre(Billing::SETUP_SUCCESS, Billing::PRODUCTS_LOADED));
    EXPECT_TRUE(store().getProductById("1002")->active());
    EXPECT_DOUBLE_EQ(store().getProductById("1002")->price(), 4.49)
        << "the text's amount, not the store's number";
    EXPECT_TRUE(store().getProductById("1002")->skuDetails().empty());
}

// A store that sells none of the catalogue: iOS still reports the products
// loaded (none on sale); Android does not, and asks again next time.
TEST_F(ProductsModelBillingTest, AnAnswerWithoutMatchLoadsOnIOSButNotOnAndroid) {
    for (bool ios : {true, false}) {
        SCOPED_TRACE(ios ? "iOS" : "Android");
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        // The recorded lists belong to the test and survive the change of application, so the
        // previous round's events must go before they are compared.
        outcomes.clear();
        // The usual catalogue is held back, since its two matching products would already have
        // raised a loaded event.
        open(ios ? iosFacts() : androidFacts(), false);
        store().loadProducts(Value::parse(
            R"({"coinsPanel": {"packages": [{"id": "7", "platformId": "com.test.gone", "price": "$1"}]}})"));
        pump();
        EXPECT_EQ(store().productsLoaded(), ios);
        EXPECT_FALSE(store().productsPending());
        EXPECT_EQ(outcomeTypes(),
                  ios ? std::vector<std::string>{ProductEvent::PRODUCTS_LOADED} : std::vector<std::string>{});
        EXPECT_FALSE(store().getProductById("7")->active());
        storeEvents.clear();
        // Asked a second time on both platforms, even on iOS where the products already count as
        // loaded. The event list was cleared just before, so the single entry belongs to this
        // query.
        store().loadMobileProducts();
        pump();
        EXPECT_THAT(storeEvents, ElementsAre(Billing::PRODUCTS_LOADED)) << "asked again";
        app.reset();
    }
}

// Each way a purchase ends, on the bus, in the alerts and at the store.
TEST_F(ProductsModelBillingTest, VerificationOutcomes) {
    // One way for a purchase to end: the steps scripted for the store, the server's reply, and
    // what must be seen afterwards. The finished flag tells whether the store's transaction was
    // closed; an open one can still be verified later.
    struct Case {
        std::string what;
        platform::DeviceFacts facts;
        std::vector<std::pair<std::string, Step>> script;
        std::optional<FakeHttpClient::Answer> answer;
        Outcome outcome;
        std::vector<int> alertCodes;
        bool finished;
    };
    const auto noReply = FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect);
    // A step that fails without a code reports a failed transaction and alerts 7002 on Android or
    // 7001 on iOS, while one with a code is a purchase error without an alert. These rows still
    // get an accepting server, so a verification sent by mistake would show up as credited coins.
    // A refused or unanswered verification leaves the transaction open.
    const Case cases[] = {
        {"accepted", androidFacts(), {}, verified(800), {"paymentSuccess", "1001", {}}, {}, true},
        {"accepted on iOS", iosFacts(), {}, verified(800), {"paymentSuccess", "1001", {}}, {}, true},
        {"refused with status 5",
         androidFacts(),
         {},
         verified(5),
         {"paymentFailed", "1001", "5"},
         {9005},
         false},
        {"no reply", androidFacts(), {}, noReply, {"paymentFailed", {}, {}}, {9001}, false},
        {"an empty reply",
         androidFacts(),
         {},
         FakeHttpClient::Answer::ok(""),
         {"paymentFailed", {}, {}},
         {9001},
         false},
        {"the transaction failed on Android",
         androidFacts(),
         {{"purchase", Step::fail("declined")}},
         verified(800),
         {"paymentFailed", {}, {}},
         {7002},
         true},
        {"the transaction failed on iOS",
         iosFacts(),
         {{"purchase", Step::fail("declined")}},
         verified(800),
         {"paymentFailed", {}, {}},
         {7001},
         true},
        {"cancelled",
         androidFacts(),
         {{"purchase", Step::cancel()}},
         verified(800),
         {"paymentFailed", {}, {}},
         {},
         true},
        {"a purchase error of the store",
         androidFacts(),
         {{"purchase", Step::fail("card", "6")}},
         verified(800),
         {"paymentFailed", {}, {}},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        open(c.facts);
        // Scripted after open(), so the steps wait for the purchase made by buy().
        for (const auto& [operation, step] : c.script)
            sandbox->script(operation, step);
        answerVerification(c.answer);
        buy();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].type, c.outcome.type);
        EXPECT_EQ(outcomes[0].productId, c.outcome.productId);
        EXPECT_EQ(outcomes[0].failureCode, c.outcome.failureCode);
        EXPECT_EQ(alertCodes(), c.alertCodes);
        const auto all = sandbox->transactions();
        // A failed or cancelled attempt leaves a transaction too, so there is exactly one to check
        // in each row.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(sandbox->finished(all[0].transactionId), c.finished);
        // Package 1001 awards 100 coins on top of the 500 from open(); any failure leaves the
        // balance alone.
        EXPECT_EQ(user().coins(), c.outcome.type == "paymentSuccess" ? 600 : 500);
        app.reset();
        verifications.clear();
        endpoints.clear();
    }
}

// The store's purchase errors by code: iOS stays silent on "7" (it delivers
// the open purchase itself); the listed codes leave the transaction as it
// is, any other code finishes it; none shows an alert.
TEST_F(ProductsModelBillingTest, PurchaseErrorsByCode) {
    struct Case {
        std::string code;
        bool ios;
        // Whether the bus hears a payment failure. This is separate from finished: code "1" is
        // heard but leaves its transaction open, while code "6" is heard and closes it.
        bool heard;
        bool finished;
    };
    const Case cases[] = {{"7", true, false, false},    {"7", false, true, false}, {"1", false, true, false},
                          {"-1005", true, true, false}, {"6", false, true, true},  {"6", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + (c.ios ? " on iOS" : " on Android"));
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        open(c.ios ? iosFacts() : androidFacts());
        sandbox->script("purchase", Step::fail("store error", c.code));
        buy();
        EXPECT_EQ(outcomeTypes(), c.heard ? std::vector<std::string>{ProductEvent::PAYMENT_FAILED}
                                          : std::vector<std::string>{});
        EXPECT_THAT(alerts, IsEmpty());
        const auto all = sandbox->transactions();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(sandbox->finished(all[0].transactionId), c.finished);
        EXPECT_TRUE(verifications.empty());
        app.reset();
    }
}

// A restored transaction is only finished: nothing is verified or credited.
TEST_F(ProductsModelBillingTest, RestoredTransactionsAreFinishedAndCreditNothing) {
    open();
    answerVerification(verified(800));
    buy();
    // A completed purchase is needed first, or there would be nothing to restore.
    ASSERT_EQ(user().coins(), 600);
    storeEvents.clear();
    outcomes.clear();
    sandbox->restorePurchases();
    pump();
    EXPECT_THAT(storeEvents, ElementsAre(Billing::PURCHASES_UPDATED, Billing::FINISH_SUCCESS));
    EXPECT_THAT(outcomes, IsEmpty());
    // The one entry is from the original purchase. The server would still accept, so verifying the
    // restored transaction would make this 2 and the balance 700.
    EXPECT_EQ(verifications.size(), 1u);
    EXPECT_EQ(user().coins(), 600);
}

TEST_F(ProductsModelBillingTest, AndroidSendsThePurchaseTextAndSignatureIOSTheReceipt) {
    for (bool ios : {false, true}) {
        SCOPED_TRACE(ios ? "iOS" : "Android");
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        open(ios ? iosFacts() : androidFacts());
        answerVerification(verified(800));
        buy();
        ASSERT_EQ(verifications.size(), 1u);
        const platform::StorePurchase bought = purchased().at(0);
        const Value& sent = verifications[0];
        // Each platform has its own endpoint and its own proof: Android sends the purchase's
        // original text with its signature, iOS sends the receipt and no signature.
        EXPECT_EQ(endpoints[0], ios ? "verifyInAppPayment" : "verifyPayment");
        EXPECT_EQ(sent["packageId"], "1001");
        EXPECT_EQ(sent["orderId"], bought.transactionId);
        EXPECT_EQ(sent["receipt"], ios ? bought.receipt : bought.originalJson);
        EXPECT_EQ(sent["signature"], ios ? "" : bought.signature);
        EXPECT_EQ(sent["platform"], ios ? "iOS" : "Android");
        EXPECT_EQ(sent["currency"], "$");
        app.reset();
        verifications.clear();
        endpoints.clear();
    }
}

TEST_F(ProductsModelBillingTest, ARequestTheStoreRefusesAtOnceEndsInPaymentFailed) {
    // A store whose purchase request answers false, as one that lost its
    // connection to the platform does.
    struct RefusingStore : SandboxBilling {
        // No store event follows a refusal, so the model has to act on the returned value itself;
        // waiting for an event would leave the shop without an outcome. The base class is not
        // called, which is why no transaction exists afterwards.
        bool purchase(const std::string&, int) override { return false; }
    };
    sandbox = std::make_shared<RefusingStore>();
    services.billing = sandbox;
    open();
    buy();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_FAILED));
    EXPECT_EQ(outcomes[0].productId, std::nullopt);
    EXPECT_TRUE(sandbox->transactions().empty());
}

TEST_F(ProductsModelBillingTest, AnOwnedProductIsConsumedThenTheProductsAskedThenBought) {
    open();
    answerVerification(verified(800));
    buy();
    ASSERT_EQ(user().coins(), 600);
    EXPECT_TRUE(store().getProductById("1001")->owned()) << "verified, finished, not consumed";
    EXPECT_TRUE(sandbox->owned(COINS));
    storeEvents.clear();
    buy();
    // The first purchase is still owned, so it is consumed and the products are reloaded before
    // the new purchase starts. The reloads stay inside the model: the bus hears the payment's
    // success and no loaded event.
    EXPECT_THAT(storeEvents,
                ElementsAre(Billing::CONSUME_SUCCESS, Billing::PRODUCTS_LOADED, Billing::PURCHASES_UPDATED,
                            Billing::PURCHASES_UPDATED, Billing::FINISH_SUCCESS, Billing::PRODUCTS_LOADED));
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_SUCCESS));
    // Two purchases of 100 coins each on top of 500. Consuming the first one credits nothing.
    EXPECT_EQ(user().coins(), 700);
    EXPECT_EQ(purchased().size(), 2u);
}

TEST_F(ProductsModelBillingTest, AFailedConsumptionShows8001AndBuysNothing) {
    open();
    answerVerification(verified(800));
    buy();
    // Scripted after the first purchase, which makes the product owned; the second attempt then
    // begins with the consumption that fails.
    sandbox->script("consume", Step::fail("store busy"));
    buy();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_FAILED));
    EXPECT_THAT(alertCodes(), ElementsAre(8001));
    EXPECT_EQ(purchased().size(), 1u) << "no second purchase request";
    ASSERT_FALSE(remoteLogs.empty());
    EXPECT_EQ(remoteLogs.back()["type"], "IAB Consume Error");
    EXPECT_EQ(remoteLogs.back()["code"], 8001);
}

TEST_F(ProductsModelBillingTest, OwnedPurchasesAtSetUpAreOnlyMarkedOwnedAndAFailedQueryMarksNone) {
    // A purchase made in an earlier run, never consumed.
    sandbox->setup(PUBLIC_KEY);
    sandbox->advance(0);
    sandbox->addProduct({COINS, "inapp", "", "", 0.99, "$0.99"});
    sandbox->purchase(COINS);
    sandbox->advance(0);
    open();
    EXPECT_TRUE(store().getProductById("1001")->owned());
    EXPECT_FALSE(store().getProductById("1002")->owned());
    EXPECT_TRUE(verifications.empty()) << "neither verified nor credited";
    EXPECT_EQ(user().coins(), 500);
    app.reset();

    // The earlier purchase is still unconsumed in the same sandbox, so only the failed query can
    // explain why it is not marked. The prices load all the same: they do not depend on that
    // query's success.
    sandbox->script("purchases", Step::fail("no inventory"));
    open();
    EXPECT_TRUE(store().productsLoaded());
    EXPECT_FALSE(store().getProductById("1001")->owned());
}

// Only what names a failure goes out: never the receipt, the signature or
// the purchase token of the event.
TEST_F(ProductsModelBillingTest, TheRemoteLogCarriesTheEventTypeCodeAndMessageOnly) {
    open();
    answerVerification(verified(800));
    buy();
    const platform::StorePurchase bought = purchased().at(0);
    // This "6" is the store's own code and ends up inside errorData, while the outer code 8001 is
    // the game's number for a failed consumption.
    sandbox->script("consume", Step::fail("store busy", "6"));
    buy();
    sandbox->script("products", Step::fail("no network", "2"));
    store().loadMobileProducts();
    pump();
    ASSERT_EQ(remoteLogs.size(), 2u);
    EXPECT_EQ(remoteLogs[0], Value::parse(R"({"type": "IAB Consume Error", "code": 8001,
        "errorData": {"type": "inappbilling:consume:failed", "code": "6", "message": "store busy"}})"));
    EXPECT_EQ(remoteLogs[1], Value::parse(R"({"type": "IAB Products Failed",
        "errorData": {"type": "inappbilling:products:failed", "code": "2", "message": "no network"}})"));
    for (const Value& log : remoteLogs) {
        // The whole entry is searched as text, so a value nested at any depth is found.
        const std::string text = log.dump();
        EXPECT_EQ(text.find(bought.signature), std::string::npos);
        EXPECT_EQ(text.find("sbx-token"), std::string::npos);
    }
}

TEST_F(ProductsModelBillingTest, RefusedAndUnansweredVerificationsAreLoggedWithTheirCodes) {
    open();
    answerVerification(verified(5));
    buy();
    answerVerification(std::nullopt);
    // Another product is bought because the refused purchase of 1001 is still open at the store.
    buy("1002");
    // Further entries may lie between the two, so the first and the last are compared and only a
    // minimum count is required.
    ASSERT_GE(remoteLogs.size(), 2u);
    EXPECT_EQ(remoteLogs[0],
              Value::parse(R"({"type": "Payment Verification Error", "status": 5, "code": 9005})"));
    EXPECT_EQ(remoteLogs.back(),
              Value::parse(R"({"type": "Payment Verification Error - Network failure", "code": 9001})"));
}

// The server paid this order already (its reply was lost): finished, no
// coins on the device, the panel hears "paymentFailed" with 802.
TEST_F(ProductsModelBillingTest, AnOrderPaidBeforeIsFinishedAndCreditsNothing) {
    for (bool ios : {false, true}) {
        SCOPED_TRACE(ios ? "iOS" : "Android");
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        open(ios ? iosFacts() : androidFacts());
        answerVerification(verified(802));
        buy();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_FAILED);
        EXPECT_EQ(outcomes[0].failureCode, "802");
        // Status 802 closes the transaction, unlike a refusal such as 5. The order is settled on
        // the server, so verifying it again would gain nothing.
        EXPECT_TRUE(lastPurchaseFinished());
        EXPECT_EQ(user().coins(), 500);
        EXPECT_EQ(store().getProductById("1001")->owned(), !ios) << "Google Play holds it until consumed";
        app.reset();
    }
}

TEST_F(ProductsModelBillingTest, AnAcceptedReplyMatchingNoPendingPurchaseStillCredits) {
    open();
    answerVerification(FakeHttpClient::Answer::ok(
        R"({"transactionStatus": 800, "orderId": "SOMETHING-ELSE", "packageId": "1002"})"));
    buy();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_SUCCESS));
    // The reply's package decides the award: 1001 was bought, but the reply names 1002, so 550 is
    // added to 500.
    EXPECT_EQ(user().coins(), 1050);
    // The reply's order id matches no transaction, so the one that was made stays open.
    EXPECT_FALSE(lastPurchaseFinished());
    EXPECT_TRUE(SetupMap::IS_BUYER);
}

TEST_F(ProductsModelBillingTest, AlertsOpenOnlyWhileRenderingRunsTheEventsGoOutAnyway) {
    open();
    answerVerification(verified(5));
    device.deactivate();
    // Makes sure the device is really in the state under test, as otherwise the missing alert
    // would prove nothing.
    ASSERT_FALSE(Context::nativeRoot().renderingRuns());
    buy();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_FAILED));
    EXPECT_THAT(alerts, IsEmpty());
    device.activate();
    buy("1002");
    EXPECT_THAT(alertCodes(), ElementsAre(9005));
    EXPECT_EQ(alerts[0]["error"], "alert_serverError_purchase");
}

TEST_F(ProductsModelBillingTest, AFailedProductQueryAlertsAndAllowsANewQuery) {
    // Scripted before open(), which makes the first price query. A step serves a single call, so
    // the query made later in this test succeeds.
    sandbox->script("products", Step::fail("offline"));
    open();
    EXPECT_FALSE(store().productsLoaded());
    EXPECT_FALSE(store().productsPending());
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PRODUCTS_FAILED));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["error"], "alert_serverError_products");
    EXPECT_FALSE(store().getProductById("1001")->active());
    store().loadMobileProducts();
    pump();
    EXPECT_TRUE(store().productsLoaded());
}

TEST_F(ProductsModelBillingTest, ASetUpFailureIsSilentAndTheNextCatalogueStartsTheServiceAgain) {
    sandbox->script("setup", Step::fail("no account"));
    open();
    EXPECT_FALSE(store().paymentsServiceReady());
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_THAT(alerts, IsEmpty());
    // Asking for prices does not restart a failed set-up; loading a catalogue does, as the next
    // step shows.
    store().loadMobileProducts();
    pump();
    EXPECT_FALSE(store().productsPending()) << "nothing is asked of a store not set up";
    store().loadProducts(catalogue());
    pump();
    EXPECT_TRUE(store().paymentsServiceReady());
    EXPECT_TRUE(store().productsLoaded());
}

TEST_F(ProductsModelBillingTest, TheForcedPlatformIsAmazonWhichSellsNothing) {
    // A static setting, so it is cleared as soon as the call is done and does not reach other
    // tests. It is set again later around the purchase.
    ViewUtil::PLATFORM_FORCED = "amazon";
    open();
    ViewUtil::PLATFORM_FORCED.clear();
    EXPECT_TRUE(store().paymentsServiceReady());
    EXPECT_THAT(storeEvents, IsEmpty()) << "the device's Google Play store is not used";
    clock.advance(2000);
    pump();
    EXPECT_FALSE(store().hasActiveProducts(ProductsModel::COINS_PANEL_TYPE));
    EXPECT_TRUE(logged("the Amazon store sells no products of this game"));
    ViewUtil::PLATFORM_FORCED = "amazon";
    buy();
    ViewUtil::PLATFORM_FORCED.clear();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_FAILED))
        << "the shop gets its buttons back";
    EXPECT_TRUE(sandbox->transactions().empty());
}

// The network coming back: a game started offline reads the start-up reply
// anew and sets its store up; a store without prices is asked again.
TEST_F(ProductsModelBillingTest, WhenTheNetworkReturnsTheStoreGetsItsCatalogueAndItsPrices) {
    for (bool offlineStart : {true, false}) {
        SCOPED_TRACE(offlineStart ? "started offline" : "the prices failed");
        sandbox = std::make_shared<SandboxBilling>();
        services.billing = sandbox;
        if (!offlineStart)
            sandbox->script("products", Step::fail("offline"));
        // Both rounds reach the same state, products not loaded, by different routes: one has no
        // catalogue at all, the other has it but its price query failed.
        open(androidFacts(), !offlineStart);
        user().setUserId("1000234");
        ASSERT_FALSE(store().productsLoaded());
        http->setResponder([](const platform::HttpRequest& request) -> std::optional<FakeHttpClient::Answer> {
            if (request.url.find("initGame") == std::string::npos)
                return std::nullopt;
            return FakeHttpClient::Answer::ok(Value{{"products", catalogue()}}.dump());
        });
        // The connection is first taken away so that its return is a real change, which is what
        // makes the game try again.
        device.setReachable(false);
        device.setReachable(true);
        pump();
        EXPECT_TRUE(store().paymentsServiceReady());
        EXPECT_TRUE(store().productsLoaded());
        EXPECT_TRUE(store().getProductById("1002")->active());
        EXPECT_EQ(store().getProductById("1002")->priceDisplay(), "4,49 €");
        app.reset();
    }
}

// The App Store refuses a new purchase of a product whose last transaction
// is open, and delivers that transaction again: verified now, it is paid
// and finished, and the shop hears the outcome.
TEST_F(ProductsModelBillingTest, OnIOSBuyingAgainAfterAnUnansweredVerificationVerifiesTheOpenPurchase) {
    open(iosFacts());
    // The first verification gets no answer, which leaves the transaction open at the store.
    answerVerification(std::nullopt);
    buy();
    ASSERT_THAT(alertCodes(), ElementsAre(9001));
    answerVerification(verified(800));
    buy();
    EXPECT_THAT(outcomeTypes(), ElementsAre(ProductEvent::PAYMENT_SUCCESS));
    EXPECT_EQ(user().coins(), 600);
    ASSERT_EQ(purchased().size(), 1u) << "no second transaction";
    EXPECT_TRUE(lastPurchaseFinished());
    // The unanswered attempt and the later accepted one. The coins were credited once, so 600 and
    // not 700.
    EXPECT_EQ(verifications.size(), 2u);
}

}  // namespace dromly::testing

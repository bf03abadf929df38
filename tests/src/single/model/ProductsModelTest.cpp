// The store catalogue: load order, prices, deals, and the crediting of a
// verified purchase.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/net/FakeHttpClient.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/ProductEvent.h"
#include "single/model/ProductsModel.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string RELAY = "https://stats.dromly.test/relay";

// The panels stand here in another order than the model lists them, so a list that merely copied
// the input would fail. The rows also carry edge cases the tests lean on: a deal with a trigger
// and deals without, a cut of 0, a price with the currency behind the number, and a panel the
// model does not know.
Value catalogue() {
    return Value::parse(R"({
        "dealsPanel": {"packages": [
            {"id": "d1", "award": {"coins": 800, "trigger": "c2"}, "price": "$4.99", "priceCut": 30},
            {"id": "d2", "award": {"coins": 600}, "price": "$4.99", "priceCut": 50},
            {"id": "d3", "award": {"coins": 600}, "price": "$4.99", "priceCut": 0}]},
        "specialOffer": {"packages": [
            {"id": "s1", "platformId": "store.s1", "award": {"coins": 1000, "lives": true}, "price": "$2.99"}],
            "sale": "newBuyerDeal"},
        "coinsPanel": {"packages": [
            {"id": "c1", "platformId": "store.c1", "award": {"coins": 100}, "price": "$0.99"},
            {"id": "c2", "platformId": "store.c2", "award": {"coins": 550}, "price": "$4.99", "priceCut": 50,
             "locale": "coins_big", "tag": "popular"}],
            "sale": "xmas"},
        "cashPanel": {"packages": [
            {"id": "k1", "platformId": "store.k1", "award": {"cash": 20}, "price": "4,99 €"}]},
        "unknownPanel": {"packages": [{"id": "x1", "award": {"coins": 5}, "price": "$1"}]}
    })");
}

class ProductsModelTest : public ModelFixture {
protected:
    ProductsModel& store() { return Context::productsModel(); }
    // Keeps the order of the list, so ElementsAre checks order and membership at once.
    std::vector<std::string> ids(const std::vector<ProductsModel::Product>& products) {
        std::vector<std::string> found;
        for (const auto& product : products)
            found.push_back(product->id());
        return found;
    }
    // Reports a payment as an event on the shared dispatcher instead of calling the model. The
    // tests read the balances as soon as this returns, so the crediting has to happen within the
    // dispatch.
    void paid(const std::string& productId) {
        ProductEvent event(ProductEvent::PAYMENT_SUCCESS, {{"productId", productId}});
        Context::dispatcher()->dispatchEvent(event);
    }
    // Cuts the API base and the separator after it from each URL. A URL of another base is cut at
    // the same length, and substr throws if it is shorter, so use this only where the API alone is
    // called.
    std::vector<std::string> endpointsRequested() const {
        std::vector<std::string> found;
        for (const auto& request : http->requests())
            found.push_back(request.url.substr(API.size() + 1));
        return found;
    }
};

TEST_F(ProductsModelTest, TheCatalogueKeepsThePanelOrderAndOnlyThePanelsItKnows) {
    start();
    store().loadProducts(catalogue());
    EXPECT_THAT(ids(store().products()), ElementsAre("c1", "c2", "k1", "s1", "d1", "d2", "d3"));
    EXPECT_THAT(ids(store().coinsProducts()), ElementsAre("c1", "c2"));
    EXPECT_THAT(ids(store().cashProducts()), ElementsAre("k1"));
    // Lists go by panel, not by award: s1 awards lives but sits in specialOffer.
    EXPECT_THAT(ids(store().livesProducts()), IsEmpty());
    EXPECT_THAT(ids(store().specialOfferProducts()), ElementsAre("s1"));
    EXPECT_EQ(store().getSale("coinsPanel"), "xmas");
    EXPECT_EQ(store().getSale("cashPanel"), std::nullopt);
    EXPECT_EQ(store().getProductByPlatformId("store.k1")->id(), "k1");
    EXPECT_EQ(store().getDealByTrigger("c2")->id(), "d1");
    EXPECT_EQ(store().getDealByTrigger("c1"), nullptr);
    EXPECT_EQ(store().getProductById("x1"), nullptr);

    const ProductVO& big = *store().getProductById("c2");
    EXPECT_EQ(big.type(), "coinsPanel");
    EXPECT_EQ(big.locale(), "coins_big");
    // c1 has no locale of its own, so one is built from "product_" and its id.
    EXPECT_EQ(store().getProductById("c1")->locale(), "product_c1");
    EXPECT_EQ(big.tag(), "popular");
    EXPECT_DOUBLE_EQ(big.originalPrice(), 4.99);
    EXPECT_EQ(big.originalCurrency(), "$");
    EXPECT_EQ(store().getProductById("d1")->type(), ProductVO::SPECIAL_SALE_TYPE);
}

// d1 names c2 as its trigger, so it is measured against the 550 coins of c2 and its own cut of 30
// plays no part. d2 has no trigger: 600 coins at a cut of 50% give 600 / (1 - 0.5) = 1200. d3 has
// neither a trigger nor a cut, hence 0.
TEST_F(ProductsModelTest, ADealIsComparedWithItsTriggerOrItsOwnCoinsBeforeTheCut) {
    start();
    store().loadProducts(catalogue());
    struct Case {
        const char* id;
        int32_t originalAward;
    } cases[] = {{"d1", 550}, {"d2", 1200}, {"d3", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(store().getProductById(c.id)->originalAward(), c.originalAward) << c.id;
}

TEST_F(ProductsModelTest, OnAPhoneNothingIsOnSaleUntilTheStoreAnswersInTheBrowserAllIs) {
    start();
    store().loadProducts(catalogue());
    for (const auto& product : store().products())
        EXPECT_FALSE(product->active()) << product->id();
    EXPECT_FALSE(store().hasActiveProducts("coinsPanel"));
    store().getProductById("s1")->setActive(true);
    EXPECT_TRUE(store().hasActiveProducts("specialOffer"));
    EXPECT_FALSE(store().hasActiveProducts("coinsPanel"));
}

TEST_F(ProductsModelTest, InTheBrowserEveryProductIsOnSaleAtItsCataloguePrice) {
    startInBrowser();
    store().loadProducts(catalogue());
    for (const auto& product : store().products())
        EXPECT_TRUE(product->active()) << product->id();
    EXPECT_EQ(store().getProductById("k1")->priceDisplay(), "4,99 €");
}

TEST_F(ProductsModelTest, ANewCatalogueReplacesTheOldUntilTheStorePricesAreApplied) {
    start();
    store().loadProducts(catalogue());
    // c9 has no award and is still listed. The other panels are emptied although the new catalogue
    // does not name them.
    store().loadProducts(Value::parse(R"({"coinsPanel": {"packages": [{"id": "c9", "price": "$1"}]}})"));
    EXPECT_THAT(ids(store().products()), ElementsAre("c9"));
    EXPECT_EQ(store().getSale("coinsPanel"), std::nullopt) << "the sales are read anew too";
    store().loadProducts(nullptr);
    EXPECT_THAT(ids(store().products()), IsEmpty()) << "an absent catalogue is an empty one";
}

TEST_F(ProductsModelTest, APurchaseCreditsTheAwardLocallyAndMakesTheBuyer) {
    start();
    user().setUserId("u1");
    Context::statsController().initStats("https://stats.dromly.test/init", RELAY, false);
    http->setResponder([](const platform::HttpRequest&) { return FakeHttpClient::Answer::ok("1"); });
    store().loadProducts(catalogue());
    user().loadUserData({{"coins", 500}, {"cash", 3}});
    // The flag is static and outlives a test, so it is set back before the payment that should
    // raise it.
    SetupMap::IS_BUYER = false;
    // Drops what start-up and loading sent, so the request read below can only come from the
    // payment.
    http->clearRequests();

    paid("c2");
    EXPECT_EQ(user().coins(), 1050);
    EXPECT_TRUE(queued().empty()) << "the server paid when it verified: no removeCoins or other write";
    EXPECT_EQ(Context::statsController().getStatsData("buyAfterCoinsPurchase"), true);
    EXPECT_TRUE(SetupMap::IS_BUYER);
    ASSERT_FALSE(http->requests().empty());
    const Value sent = Value::parse(formField(http->requests().back().body, "data"));
    ASSERT_EQ(sent.size(), 1u) << "the deferred award record goes out with the send";
    EXPECT_EQ(sent[0]["currency_name"], "coins");
    EXPECT_EQ(sent[0]["award_type"], "purchase");

    http->clearRequests();
    paid("k1");
    EXPECT_EQ(user().cash(), 23);
    EXPECT_EQ(Context::statsController().getStatsData("buyAfterCashPurchase"), true);
    EXPECT_TRUE(queued().empty());
}

// The coins of s1 are added here, 0 + 1000, but its lives are only a flag without an amount, so
// they have to come from the server. One payment must lead to a single getLives call.
TEST_F(ProductsModelTest, LivesAreReadAgainFromTheServerOnce) {
    start();
    store().loadProducts(catalogue());
    user().loadUserData({{"coins", 0}});
    http->clearRequests();
    paid("s1");
    EXPECT_EQ(user().coins(), 1000);
    int getLives = 0;
    for (const std::string& endpoint : endpointsRequested())
        getLives += endpoint == "single/getLives";
    EXPECT_EQ(getLives, 1);
}

TEST_F(ProductsModelTest, ANewBuyerDealSellsOnceAnyOtherSpecialOfferStays) {
    for (const char* sale : {"newBuyerDeal", "general"}) {
        start();
        Value products = catalogue();
        products["specialOffer"]["sale"] = sale;
        store().loadProducts(products);
        store().getProductById("s1")->setActive(true);
        paid("s1");
        EXPECT_EQ(store().getProductById("s1")->active(), std::string(sale) != "newBuyerDeal") << sale;
        // The second round needs an untouched fixture. Ending with SetUp also leaves one for the
        // TearDown that gtest runs after the test body.
        TearDown();
        SetUp();
    }
}

// Ids must match exactly: x1 stands only in the unknown panel, and C1 differs from c1 by case. An
// event with no productId at all has to leave everything as it was too.
TEST_F(ProductsModelTest, AProductNotInTheCatalogueCreditsNothing) {
    start();
    store().loadProducts(catalogue());
    user().loadUserData({{"coins", 500}});
    SetupMap::IS_BUYER = false;
    http->clearRequests();
    for (const char* id : {"x1", "", "C1"})
        paid(id);
    ProductEvent bare(ProductEvent::PAYMENT_SUCCESS);
    Context::dispatcher()->dispatchEvent(bare);
    EXPECT_EQ(user().coins(), 500);
    EXPECT_FALSE(SetupMap::IS_BUYER);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_TRUE(queued().empty());
}

// A listener that shows the balance must find the purchase already added: 500 + 100 from c1 = 600.
// A result of 500 would mean that it ran before the crediting, and -1 that it did not run.
TEST_F(ProductsModelTest, TheStoreCreditsBeforeAPanelHearsThePayment) {
    start();
    store().loadProducts(catalogue());
    user().loadUserData({{"coins", 500}});
    int32_t seen = -1;
    onEventSeen = [&](platform::Event&) { seen = user().coins(); };
    listen({ProductEvent::PAYMENT_SUCCESS});
    paid("c1");
    EXPECT_EQ(seen, 600);
}

}  // namespace
}  // namespace dromly::testing

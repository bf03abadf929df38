/*
 * Exercises the sandbox store from set-up to purchase, finishing, consuming and redelivery, in its
 * Google Play and App Store styles. Calls queue work, advance() delivers the answers as
 * BillingEvents, and the tests read those from a vector. The styles differ in what frees a product
 * for another purchase: consuming it in the first, finishing its transaction in the second. Later
 * tests build new stores in turn to stand for separate runs, sharing nothing or a folder of kept
 * records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

#include "platform/clock/RealClock.h"
#include "platform/native/SandboxBilling.h"
#include "platform/native/SandboxReceipt.h"
#include "platform/storage/ProtectedStore.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using Step = SandboxService::Step;

// Holds a store with two products and records each event it sends. The default style lets the test
// framework construct the fixture without arguments, while the derived fixture passes the other
// style.
class BillingSandbox : public ::testing::Test {
protected:
    explicit BillingSandbox(SandboxBilling::Style style = SandboxBilling::Style::GooglePlay) : store(style) {
        store.addProduct({"coins_1", "inapp", "Bag of coins", "100 coins", 0.99, "€0.99"});
        store.addProduct({"coins_2", "inapp", "Chest of coins", "1000 coins", 8.99, "€8.99"});
        store.events().add([this](const BillingEvent& e) { events.push_back(e); });
    }

    // Drops the set-up event, so that tests which check counts or the first event see only what
    // they caused themselves.
    void ready() {
        store.setup("public-key");
        store.advance(0);
        events.clear();
    }
    std::vector<std::string> types() const {
        std::vector<std::string> all;
        for (const auto& e : events)
            all.push_back(e.type);
        return all;
    }

    SandboxBilling store;
    std::vector<BillingEvent> events;
};

class AppStoreSandbox : public BillingSandbox {
protected:
    AppStoreSandbox() : BillingSandbox(SandboxBilling::Style::AppStore) {}
};

TEST_F(BillingSandbox, ProductsComeWithPricesAndOnlyForKnownIds) {
    ready();
    // Answers come in the order asked, not the order added: coins_2, then coins_1. The unknown id
    // is left out without failing the query.
    store.queryProducts({"coins_2", "unknown", "coins_1"});
    store.advance(0);
    ASSERT_EQ(types(), (std::vector<std::string>{Billing::PRODUCTS_LOADED}));
    ASSERT_EQ(events[0].products.size(), 2u);
    EXPECT_EQ(events[0].products[0].id, "coins_2");
    EXPECT_EQ(events[0].products[0].priceText, "€8.99");
    EXPECT_EQ(events[0].products[1].price, 0.99);

    store.script("products", Step::fail("store offline"));
    store.queryProducts({"coins_1"});
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::PRODUCTS_FAILED);
    EXPECT_EQ(events.back().message, "store offline");
}

TEST_F(BillingSandbox, AnApprovedPurchaseCarriesAReceiptTheSandboxAccepts) {
    ready();
    store.script("purchase", Step::answer(2000));
    // True means the purchase was accepted for processing, not that it was paid. No event is sent
    // inside the call: PURCHASING comes at advance(0), PURCHASED once the scripted 2000 ms have
    // passed.
    EXPECT_TRUE(store.purchase("coins_1"));
    EXPECT_TRUE(events.empty());
    store.advance(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].purchases.at(0).state, Billing::PURCHASING);
    store.advance(2000);
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[1].type, Billing::PURCHASES_UPDATED);
    StorePurchase bought = events[1].purchases.at(0);
    EXPECT_EQ(bought.state, Billing::PURCHASED);
    EXPECT_EQ(bought.productId, "coins_1");

    // The sale is proved in two forms, and both must verify: a receipt that carries its own
    // signature, and the JSON record with the signature beside it. Both lead back to the same
    // transaction id.
    auto record = SandboxReceipt::verifyReceipt(bought.receipt);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["orderId"], bought.transactionId);
    EXPECT_EQ((*record)["productId"], "coins_1");
    auto signedRecord = SandboxReceipt::verifySigned(bought.originalJson, bought.signature);
    ASSERT_TRUE(signedRecord);
    EXPECT_EQ(Value::parse(bought.originalJson)["orderId"], bought.transactionId);

    // Forgeries and damage are refused.
    std::string forged = bought.originalJson;
    // The replacement has the same seven characters in length, so the record stays well formed and
    // only the signature can give the change away.
    forged.replace(forged.find("coins_1"), 7, "coins_2");
    EXPECT_FALSE(SandboxReceipt::verifySigned(forged, bought.signature));
    std::string damaged = bought.receipt;
    damaged.back() = damaged.back() == '0' ? '1' : '0';  // the signature's last digit, whatever it was
    EXPECT_FALSE(SandboxReceipt::verifyReceipt(damaged));
    // Malformed receipts must give an empty result rather than throw, whether the separator, the
    // encoding or the signature is wrong.
    for (const char* broken : {"", ".", "abc", "!!!!.00", "e30=.deadbeef", "====.7b", "e30===.00"}) {
        EXPECT_FALSE(SandboxReceipt::verifyReceipt(broken)) << broken;
    }
}

TEST_F(BillingSandbox, AnOwnedProductMustBeConsumedBeforeItIsBoughtAgain) {
    ready();
    store.purchase("coins_1");
    store.advance(0);
    StorePurchase bought = events.back().purchases.at(0);
    // In this style finishing only acknowledges the purchase. The product stays owned and is still
    // listed by queryPurchases().
    store.finishPurchase(bought);
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::FINISH_SUCCESS);
    EXPECT_TRUE(store.finished(bought.transactionId));
    EXPECT_TRUE(store.owned("coins_1"));

    store.queryPurchases();
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::GET_PURCHASES_COMPLETE);
    ASSERT_EQ(events.back().purchases.size(), 1u);

    events.clear();
    // The refusal is the single event: an owned product does not even reach PURCHASING.
    store.purchase("coins_1");
    store.advance(0);
    ASSERT_EQ(types(), (std::vector<std::string>{Billing::PURCHASE_FAILED}));
    EXPECT_EQ(events[0].errorCode, SandboxBilling::ITEM_ALREADY_OWNED);

    store.restorePurchases();
    store.advance(0);
    EXPECT_EQ(events.back().purchases.at(0).state, Billing::RESTORED);

    // Consuming ends the ownership, so a second consume has nothing to act on and fails, while a
    // new purchase goes through.
    store.consumePurchase("coins_1");
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::CONSUME_SUCCESS);
    EXPECT_FALSE(store.owned("coins_1"));
    store.consumePurchase("coins_1");
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::CONSUME_FAILED);
    store.purchase("coins_1");
    store.advance(0);
    EXPECT_EQ(events.back().purchases.at(0).state, Billing::PURCHASED);
}

TEST_F(BillingSandbox, CancelledFailedAndRefusedPurchases) {
    store.setup("");
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::SETUP_FAILURE);  // the store needs the key
    // Without a successful set-up the purchase is refused by the return value. ready() then sets
    // the same store up again, so a failed set-up is not final.
    EXPECT_FALSE(store.purchase("coins_1"));
    ready();

    // Three steps serve the three purchases of coins_1 in order. The product that is not sold is
    // refused without needing a step.
    store.script("purchase", Step::cancel());
    store.script("purchase", Step::fail("card declined"));
    store.script("purchase", Step::fail("user canceled", "1"));
    store.purchase("coins_1");
    store.purchase("coins_1");
    store.purchase("coins_1");
    store.purchase("not_sold");
    store.advance(0);
    std::vector<std::string> outcomes;
    for (const auto& e : events) {
        if (e.type == Billing::PURCHASE_FAILED) {
            // Failures take two forms. A cancel, or a failure without a code, arrives as a
            // transaction with that state; a failure with a code arrives as PURCHASE_FAILED.
            // PURCHASING is skipped because it is no outcome. The unsold product's "error 4" comes
            // first although it was asked for last.
            outcomes.push_back("error " + e.errorCode);
        } else if (e.purchases.at(0).state != Billing::PURCHASING) {
            outcomes.push_back(e.purchases.at(0).state);
        }
    }
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"error 4", Billing::CANCELLED, Billing::FAILED, "error 1"}));
    EXPECT_FALSE(store.owned("coins_1"));
    // A receipt proves payment, so no transaction that ended without one may carry it.
    for (const auto& t : store.transactions())
        EXPECT_TRUE(t.receipt.empty()) << t.state;

    // Steps are kept by operation name, so this one waits through the purchase and is used by
    // consumePurchase(). A failed consume must leave the product owned.
    store.script("consume", Step::fail("service unavailable"));
    store.purchase("coins_2");
    store.advance(0);
    store.consumePurchase("coins_2");
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::CONSUME_FAILED);
    EXPECT_TRUE(store.owned("coins_2"));

    // Finishing a transaction the store never made is answered with an event, like any other
    // failure.
    StorePurchase unknown;
    unknown.transactionId = "NOPE";
    store.finishPurchase(unknown);
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::FINISH_FAILED);

    SandboxBilling missing;
    // A store that does not exist fails its set-up even with a key.
    missing.setExists(false);
    std::vector<std::string> seen;
    missing.events().add([&](const BillingEvent& e) { seen.push_back(e.type); });
    missing.setup("key");
    missing.advance(0);
    EXPECT_EQ(seen, (std::vector<std::string>{Billing::SETUP_FAILURE}));
}

TEST_F(AppStoreSandbox, FinishingFreesTheProductAndUnfinishedOnesComeAgain) {
    // This style sets up without a key, where the Google Play style fails on an empty one.
    store.setup();
    store.advance(0);
    EXPECT_EQ(events.back().type, Billing::SETUP_SUCCESS);
    store.purchase("coins_1");
    store.advance(0);
    StorePurchase first = events.back().purchases.at(0);
    EXPECT_TRUE(store.owned("coins_1"));

    events.clear();
    // An unfinished transaction comes again with the same id, which lets the receiver recognise a
    // purchase it has already credited.
    store.redeliverUnfinished();
    store.advance(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].purchases.at(0).transactionId, first.transactionId);

    // Finishing does here what consuming does in the other style: it frees the product and also
    // stops the redelivery. The next purchase is a new transaction with a new id.
    store.finishPurchase(first);
    store.advance(0);
    EXPECT_FALSE(store.owned("coins_1"));
    events.clear();
    store.redeliverUnfinished();
    store.advance(0);
    EXPECT_TRUE(events.empty());
    store.purchase("coins_1");
    store.advance(0);
    EXPECT_EQ(events.back().purchases.at(0).state, Billing::PURCHASED);
    EXPECT_NE(events.back().purchases.at(0).transactionId, first.transactionId);
}

// Buying again while the last transaction is open: Google Play refuses; the
// App Store refuses too and delivers the open transaction again.
TEST(SandboxBillingStyles, ABuyWhileTheLastTransactionIsOpenIsRefusedTheAppStoreDeliversItAgain) {
    for (auto style : {SandboxBilling::Style::GooglePlay, SandboxBilling::Style::AppStore}) {
        SandboxBilling store(style);
        store.addProduct({"coins_1", "inapp", "Bag of coins", "100 coins", 0.99, "$0.99"});
        std::vector<BillingEvent> events;
        store.events().add([&events](const BillingEvent& e) { events.push_back(e); });
        store.setup("public-key");
        store.advance(0);
        store.purchase("coins_1");
        store.advance(0);
        const StorePurchase first = events.back().purchases.at(0);
        events.clear();
        store.purchase("coins_1");
        store.advance(0);
        const bool appStore = style == SandboxBilling::Style::AppStore;
        // The refusal comes first in both styles. The App Store style adds a second event with the
        // open transaction, still PURCHASED and under its first id, so no second sale is made.
        ASSERT_EQ(events.size(), appStore ? 2u : 1u);
        EXPECT_EQ(events[0].type, Billing::PURCHASE_FAILED);
        EXPECT_EQ(events[0].errorCode, SandboxBilling::ITEM_ALREADY_OWNED);
        if (appStore) {
            EXPECT_EQ(events[1].type, Billing::PURCHASES_UPDATED);
            EXPECT_EQ(events[1].purchases.at(0).transactionId, first.transactionId);
            EXPECT_EQ(events[1].purchases.at(0).state, Billing::PURCHASED);
        }
    }
}

// A game server refuses an order id it has paid before: each store of a new
// run must give ids no earlier run gave, dated on the wall clock.
TEST(SandboxBillingOrders, FreshStoresGiveDifferentOrderIdsDatedOnTheWallClock) {
    std::vector<StorePurchase> bought;
    // Each pass builds a new store with no kept records, as a new run of the program would.
    for (int run = 0; run < 2; ++run) {
        SandboxBilling store;
        store.addProduct({"coins_1", "inapp", "Bag of coins", "100 coins", 0.99, "€0.99"});
        store.events().add([&](const BillingEvent& e) {
            if (e.type == Billing::PURCHASES_UPDATED && e.purchases.at(0).state == Billing::PURCHASED)
                bought.push_back(e.purchases[0]);
        });
        store.setup("key");
        store.advance(0);
        const double before = RealClock::systemWallMilliseconds();
        store.purchase("coins_1");
        store.advance(0);
        const double after = RealClock::systemWallMilliseconds();
        ASSERT_EQ(bought.size(), static_cast<std::size_t>(run + 1));
        const Value record = Value::parse(bought.back().originalJson);
        // The lower bound is rounded down because the record may hold whole milliseconds: a
        // purchase at 1000.7 written as 1000 still passes against a floor of 1000.
        EXPECT_GE(record["purchaseTime"].get<double>(), std::floor(before));
        EXPECT_LE(record["purchaseTime"].get<double>(), after);
        EXPECT_EQ(record["orderId"], bought.back().transactionId);
    }
    EXPECT_NE(bought[0].transactionId, bought[1].transactionId);
    // Cuts each id at its last '-' and compares what stands before it. Were there no '-', rfind()
    // would give npos and the whole ids would be compared.
    EXPECT_NE(bought[0].transactionId.substr(0, bought[0].transactionId.rfind('-')),
              bought[1].transactionId.substr(0, bought[1].transactionId.rfind('-')))
        << "apart even without the count within a run";
}

// The store's transactions kept between runs: the next run's store knows
// them, delivers the unfinished one again once set up, and none that was
// finished.
TEST(SandboxBillingRuns, AnUnfinishedPurchaseOfAnEarlierRunComesAgainAfterTheSetUp) {
    TempFolder folder;
    // Opens the same folder anew at each call, so what one store kept reaches the next through the
    // files and not through shared memory.
    const auto kept = [&folder] { return std::optional(ProtectedStore(folder.path() / "protected")); };
    // Stands for one start of the program. The records are attached before setup(), and the one
    // advance(0) brings the set-up answer followed by any purchase still open.
    const auto run = [&kept](std::vector<BillingEvent>& events) {
        auto store = std::make_unique<SandboxBilling>(SandboxBilling::Style::AppStore);
        store->addProduct({"coins_1", "inapp", "Bag of coins", "100 coins", 0.99, "$0.99"});
        store->keepRecordsIn(kept);
        store->events().add([&events](const BillingEvent& e) { events.push_back(e); });
        store->setup();
        store->advance(0);
        return store;
    };
    std::vector<BillingEvent> first;
    auto store = run(first);
    store->purchase("coins_1");
    store->advance(0);
    const StorePurchase open = first.back().purchases.at(0);
    ASSERT_EQ(open.state, Billing::PURCHASED);

    std::vector<BillingEvent> second;
    // The new store is built and set up before the assignment destroys the old one. The purchase
    // must therefore have been written when it happened, not when its store was closed.
    store = run(second);
    ASSERT_EQ(second.size(), 2u) << "set up, then the open purchase";
    EXPECT_EQ(second[0].type, Billing::SETUP_SUCCESS);
    EXPECT_EQ(second[1].type, Billing::PURCHASES_UPDATED);
    ASSERT_EQ(second[1].purchases.size(), 1u);
    EXPECT_EQ(second[1].purchases[0].transactionId, open.transactionId);
    // The receipt is kept unchanged and still verifies in a later run, so the purchase can be
    // credited then.
    EXPECT_EQ(second[1].purchases[0].receipt, open.receipt);
    EXPECT_TRUE(SandboxReceipt::verifyReceipt(second[1].purchases[0].receipt));
    EXPECT_TRUE(store->owned("coins_1"));
    store->finishPurchase(second[1].purchases[0]);
    store->advance(0);

    std::vector<BillingEvent> third;
    store = run(third);
    ASSERT_EQ(third.size(), 1u) << "nothing open any more";
    // The finished transaction is kept as well, not deleted: the third run still knows its id but
    // neither delivers it nor counts the product as owned.
    EXPECT_TRUE(store->finished(open.transactionId));
    EXPECT_FALSE(store->owned("coins_1"));
}

TEST(SandboxBillingRuns, UnreadableKeptTransactionsAreLeftOutWithALine) {
    TempFolder folder;
    ProtectedStore kept(folder.path() / "protected");
    // One entry has a number as its product id, one is no object at all, and the third is good.
    // Bad entries must cost only themselves, not the rest of the list.
    const std::string junk = R"([{"productId": 7}, "x", {"productId": "coins_1", "transactionId": "T1",)"
                             R"( "state": "transaction:purchased", "finished": true}])";
    ASSERT_TRUE(kept.write(SandboxBilling::RECORDS_OWNER, SandboxBilling::RECORDS_KEY,
                           std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size())));
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is cleared below before that vector goes out of
    // scope.
    SandboxService::LOG_SINK = [&lines](const std::string& line) { lines.push_back(line); };
    SandboxBilling store;
    store.keepRecordsIn([&folder] { return std::optional(ProtectedStore(folder.path() / "protected")); });
    store.setup("key");
    store.advance(0);
    SandboxService::LOG_SINK = nullptr;
    // One line for each of the two bad entries, matched as whole lines; the good entry is loaded
    // as finished.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "billing transaction of an earlier run unreadable; left out"),
        2);
    ASSERT_EQ(store.transactions().size(), 1u);
    EXPECT_TRUE(store.finished("T1"));
}

// Purchases as a player makes them: the game as `main` starts a headless run,
// the desktop's store where a phone has its own, and the development server,
// as a process of its own, verifying every receipt and paying it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameOnServer.h"
#include "LosingReplies.h"
#include "ReturningPlayer.h"
#include "RuntimeServices.h"
#include "ServerProcess.h"
#include "core/service/ServiceCaller.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxScript.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpClient.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::Context;

const std::filesystem::path SOURCE = DROMLY_SOURCE_DIR;
// The store's script that `scripts/play` passes.
const std::filesystem::path PLAY_SANDBOX = SOURCE / "data" / "sandbox" / "play.json";
using dromly::ProductEvent;
using platform::Value;

struct Outcome {
    std::string type;
    std::optional<std::string> productId;
    std::optional<std::string> failureCode;
};

class PurchaseEndToEndTest : public ::testing::Test, protected servertest::GameOnServer {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        useServer(folder.path() / "player", server.url());
    }
    void TearDown() override { leaveServer(); }

    // A launch until the store's prices are in, every outcome of the store
    // heard from then on.
    void open(bool again = false) {
        if (again)
            relaunch();
        else
            launch();
        ASSERT_TRUE(until([] { return Context::productsModel().productsLoaded(); }, 300))
            << "the store's prices arrive";
        for (const std::string& type : {ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED}) {
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& e) {
                    const auto& p = dynamic_cast<ProductEvent&>(e);
                    outcomes.push_back({e.type(), p.productId(), p.failureCode()});
                }));
        }
        Context::dispatcher()->addEventListener(
            dromly::OpenAlertEvent::SERVER_ERROR_ALERT, platform::EventListener([this](platform::Event& e) {
                const Value& initObj = dynamic_cast<dromly::OpenAlertEvent&>(e).initObj();
                if (initObj.contains("errorParams"))
                    alertCodes.push_back(initObj["errorParams"][0].get<int>());
            }));
    }
    bool logged(const std::string& line) const {
        return std::any_of(console.begin(), console.end(),
                           [&line](const std::string& each) { return each.rfind(line, 0) == 0; });
    }
    bool untilOutcome(int limit = 600) {
        return until([this] { return !outcomes.empty(); }, limit);
    }
    // The balance the server keeps for the player, as a new start-up reply tells it.
    int serverCoins() {
        const std::string id = Context::userModel().userId();
        return servertest::callApi(client, server, "single/initGame",
                                   {{"ver", "v10.0.680"}, {"platform", "Android"}}, id)["userData"]["coins"]
            .get<int>();
    }
    platform::SandboxBilling& store() { return services->natives().billing(); }
    std::vector<platform::StorePurchase> bought() {
        std::vector<platform::StorePurchase> found;
        for (const auto& p : store().transactions())
            if (p.state == platform::Billing::PURCHASED)
                found.push_back(p);
        return found;
    }

    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
    platform::CurlHttpClient client;
    std::vector<Outcome> outcomes;
    std::vector<int> alertCodes;
};

}  // namespace

TEST_F(PurchaseEndToEndTest, APackageBoughtIsVerifiedByTheServerPaidOnceAndFinished) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(Context::userModel().coins(), 500);
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_SUCCESS);
    EXPECT_EQ(outcomes[0].productId, "1002");
    EXPECT_EQ(Context::userModel().coins(), 1050);
    EXPECT_EQ(serverCoins(), 1050);
    ASSERT_EQ(bought().size(), 1u);
    EXPECT_TRUE(until([&] { return store().finished(bought()[0].transactionId); }, 60));
    EXPECT_EQ(servertest::rows(server.database(), "SELECT COUNT(*) FROM payments")[0][0], "1");
}

TEST_F(PurchaseEndToEndTest, AFirstPurchaseCancelledAtTheStoreCostsNothingAndTheNextGoesThrough) {
    ASSERT_NO_FATAL_FAILURE(open());
    store().script("purchase", platform::SandboxService::Step::cancel());
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome());
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_FAILED);
    EXPECT_TRUE(alertCodes.empty()) << "a cancelled purchase shows no alert";
    EXPECT_EQ(Context::userModel().coins(), 500);
    EXPECT_EQ(serverCoins(), 500);
    outcomes.clear();
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome());
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_SUCCESS);
    EXPECT_EQ(serverCoins(), 1050);
}

TEST_F(PurchaseEndToEndTest, WithTheServerGoneTheDeviceShows9001AndKeepsThePurchaseOpen) {
    ASSERT_NO_FATAL_FAILURE(open());
    server.stop();
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome(1200));
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_FAILED);
    EXPECT_EQ(outcomes[0].failureCode, std::nullopt);
    EXPECT_EQ(alertCodes, std::vector<int>{9001});
    ASSERT_EQ(bought().size(), 1u);
    EXPECT_FALSE(store().finished(bought()[0].transactionId));
    EXPECT_EQ(Context::userModel().coins(), 500);
}

// The server commits the payment, but its reply never reaches the device.
// The next launch of the program gets the purchase again from the store;
// the server knows the order and answers 802: finished, not paid twice.
TEST_F(PurchaseEndToEndTest, APurchaseWhoseReplyIsLostIsPaidExactlyOnceAcrossLaunches) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto losing =
        std::make_shared<servertest::LosingReplies>(Context::platformServices().http, "verifyPayment");
    dromly::ServiceCaller::setHttpClient(losing);
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome(1200));
    EXPECT_EQ(losing->lost, 1);
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_FAILED);
    EXPECT_EQ(alertCodes, std::vector<int>{9001});
    EXPECT_EQ(Context::userModel().coins(), 500) << "the device heard nothing";
    EXPECT_EQ(serverCoins(), 1050) << "the server paid";
    ASSERT_EQ(bought().size(), 1u);
    const std::string order = bought()[0].transactionId;
    EXPECT_FALSE(store().finished(order));

    // The next launch of the program: the store delivers the open purchase
    // again once the game has set it up.
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(Context::userModel().coins(), 1050) << "the start-up reply holds the purchase";
    EXPECT_TRUE(until([this] { return logged("ProductsModel,paymentVerification,1002,802"); }, 600))
        << "the server paid that order before";
    EXPECT_TRUE(until([&] { return store().finished(order); }, 60)) << "finished, never delivered again";
    EXPECT_EQ(Context::userModel().coins(), 1050);
    EXPECT_EQ(serverCoins(), 1050);
    EXPECT_EQ(bought().size(), 1u);

    console.clear();
    ASSERT_NO_FATAL_FAILURE(open());
    for (int frame = 0; frame < 60; ++frame)
        game->advanceFrame();
    EXPECT_FALSE(logged("ProductsModel,paymentVerification")) << "nothing left open at the store";
    EXPECT_EQ(Context::userModel().coins(), 1050);
}

// The store `scripts/play` scripts sells what the server's catalogue lists,
// at the catalogue's price texts, so a player sees the same prices with
// and without the store's answer.
TEST_F(PurchaseEndToEndTest, ThePlayedStoreSellsTheServerCatalogueAtItsPrices) {
    services = std::make_unique<dromly::RuntimeServices>();
    std::string error;
    ASSERT_TRUE(platform::SandboxScript::applyFile(PLAY_SANDBOX.string(), services->natives(), error))
        << error;
    ASSERT_NO_FATAL_FAILURE(open(true));
    const Value content =
        Value::parse(servertest::readFile((SOURCE / "tools" / "dromly-server" / "content.json").string()));
    int listed = 0;
    for (const auto& [panel, entry] : content["products"].items()) {
        for (const Value& package : entry["packages"]) {
            SCOPED_TRACE(package["id"].get<std::string>());
            const auto product = Context::productsModel().getProductById(package["id"]);
            ASSERT_NE(product, nullptr);
            EXPECT_TRUE(product->active()) << "the store sells " << product->platformId();
            EXPECT_EQ(product->priceDisplay(), package["price"]);
            ++listed;
        }
    }
    EXPECT_EQ(listed, static_cast<int>(Context::productsModel().products().size()));
    const std::vector<std::string> unknown = {"com.tolvane.dromly.unknown"};
    std::vector<platform::StoreProduct> answered;
    store().events().add([&answered](const platform::BillingEvent& e) { answered = e.products; });
    store().queryProducts(unknown);
    until([&] { return false; }, 5);
    EXPECT_TRUE(answered.empty()) << "nothing else is sold";
    Context::productsModel().purchaseProduct("1002");
    ASSERT_TRUE(untilOutcome());
    EXPECT_EQ(outcomes[0].type, ProductEvent::PAYMENT_SUCCESS);
    EXPECT_EQ(serverCoins(), 1050);
}

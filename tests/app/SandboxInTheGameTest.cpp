#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/Billing.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxScript.h"
#include "platform/native/SandboxService.h"
#include "single/Context.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {

namespace {

// The desktop's stand-ins as the game holds them: scripted from a file the
// way `main` scripts them, then reached through the services the running
// game was handed.
class SandboxInTheGameTest : public testing::GameRunFixture {
protected:
    void SetUp() override {
        platform::SandboxService::LOG_SINK = [this](const std::string& line) { sandboxLog.push_back(line); };
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        platform::SandboxService::LOG_SINK = nullptr;
    }

    void script(RuntimeServices& runtime, const std::string& json) {
        const std::string path = (folder.path() / "sandbox.json").string();
        std::ofstream(path) << json;
        std::string error;
        ASSERT_TRUE(platform::SandboxScript::applyFile(path, runtime.natives(), error)) << error;
    }
    // The store the running game was handed, set up, with every answer it
    // gives from then on.
    platform::Billing& gameStore() {
        platform::Billing& store = *Context::platformServices().billing;
        store.events().add([this](const platform::BillingEvent& e) { answers.push_back(e); });
        store.setup("the application's key");
        frames(2);
        return store;
    }
    // The outcome of one purchase the game asks for, once the store has answered.
    platform::StorePurchase buy(platform::Billing& store, const std::string& productId) {
        answers.clear();
        EXPECT_TRUE(store.purchase(productId));
        frames(3);
        EXPECT_EQ(answers.size(), 2u) << "purchasing, then the outcome";
        return answers.empty() ? platform::StorePurchase{} : answers.back().purchases.at(0);
    }
    bool logged(const std::string& part) const {
        return std::any_of(sandboxLog.begin(), sandboxLog.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<platform::BillingEvent> answers;
    std::vector<std::string> sandboxLog;
};

}  // namespace

TEST_F(SandboxInTheGameTest, TheScriptedStoreCancelsTheFirstPurchaseAndApprovesTheSecond) {
    ASSERT_NO_FATAL_FAILURE(
        script(services, R"({"billing": {"steps": {"purchase": ["cancel", "answer"]}}})"));
    startGame(true);
    const PlatformServices& handed = Context::platformServices();
    ASSERT_TRUE(handed.billing && handed.adMediation && handed.advertConsent);
    EXPECT_EQ(handed.billing.get(), &services.natives().billing());
    EXPECT_EQ(handed.adMediation.get(), &services.natives().adMediation());
    EXPECT_EQ(handed.advertConsent.get(), &services.natives().advertConsent());

    platform::Billing& store = gameStore();
    EXPECT_EQ(answers.back().type, platform::Billing::SETUP_SUCCESS);
    platform::StorePurchase first = buy(store, "com.tolvane.dromly.coins1");
    EXPECT_EQ(first.state, platform::Billing::CANCELLED);
    platform::StorePurchase second = buy(store, "com.tolvane.dromly.coins1");
    EXPECT_EQ(second.state, platform::Billing::PURCHASED);
    EXPECT_FALSE(second.receipt.empty());
    EXPECT_TRUE(logged("billing purchase: cancelled com.tolvane.dromly.coins1"));
    EXPECT_TRUE(
        logged("billing purchase: approved com.tolvane.dromly.coins1 as order " + second.transactionId));
}

TEST_F(SandboxInTheGameTest, PurchasesOfTwoRunsEachWithAFreshSandboxCarryDifferentOrderIds) {
    startGame(true);
    platform::Billing& store = gameStore();
    const platform::StorePurchase first = buy(store, "com.tolvane.dromly.coins1");
    // Consumed, as the game does before it buys the product again: the
    // store keeps its transactions between runs.
    store.consumePurchase("com.tolvane.dromly.coins1");
    frames(2);
    stopGame();
    auto fresh = std::make_unique<RuntimeServices>();
    startGameOn(*fresh, true);
    const platform::StorePurchase second = buy(gameStore(), "com.tolvane.dromly.coins1");
    stopGame();
    ASSERT_EQ(first.state, platform::Billing::PURCHASED);
    ASSERT_EQ(second.state, platform::Billing::PURCHASED);
    EXPECT_NE(first.transactionId, second.transactionId);
}

}  // namespace dromly

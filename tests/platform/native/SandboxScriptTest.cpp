/*
 * Checks that a JSON script configures the desktop sandbox services and steers their answers. A
 * test hands its script to apply as text or to applyFile as a temporary file, then drives the
 * services in natives with setup, requests and update, and compares the events, the log and the
 * error text. Scripted steps are used up one per call, after which the sandbox answers by its own
 * rules. A script that is refused has to leave its reason in error, while unknown keys are only
 * logged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxScript.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// Gives each test its own services, log and folder. Members are built in the order they are
// declared and destroyed in reverse, so log exists for as long as natives does and sees what the
// services write while they start and stop.
class SandboxScriptTest : public ::testing::Test {
protected:
    std::string write(const std::string& text) {
        std::string path = (folder.path() / "sandbox.json").string();
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned. The file name is fixed, so a second call in the same test replaces
        // the first script.
        std::ofstream(path) << text;
        return path;
    }
    bool apply(const std::string& text) {
        // Emptied first so that a message left by an earlier script cannot satisfy the check of a
        // later one.
        error.clear();
        return SandboxScript::apply(Value::parse(text), "the script", natives, error);
    }
    // Buys productId count times, one after the other, and returns the events that ended those
    // purchases. It also sets up billing, so a test applies its script before calling it.
    std::vector<BillingEvent> purchases(int count, const std::string& productId = "coins_1") {
        std::vector<BillingEvent> seen;
        auto subscription = natives.billing().events().add([&](const BillingEvent& e) {
            // An update in the PURCHASING state only reports progress and is left out. The type is
            // tested first, so at(0), which throws on an empty list, is not reached for other
            // kinds of event.
            if (e.type != Billing::PURCHASES_UPDATED || e.purchases.at(0).state != Billing::PURCHASING)
                seen.push_back(e);
        });
        natives.billing().setup("key");
        natives.update(1);
        // Drops what the setup itself reported, so that the first entry belongs to the first
        // purchase.
        seen.clear();
        for (int i = 0; i < count; ++i) {
            natives.billing().purchase(productId);
            // Each purchase gets its own time, 10000 for the first and 20000 for the second, so
            // one is finished before the next is asked for.
            natives.update(10000.0 * (i + 1));
        }
        // The handler holds a reference to the local list and must be gone before this method
        // returns, because natives lives on and may send more events.
        subscription.disconnect();
        return seen;
    }

    TempFolder folder;
    LogCapture log;
    DesktopNativeServices natives;
    std::string error;
};

}  // namespace

TEST_F(SandboxScriptTest, PurchaseStepsAreTakenInOrderAndEachAnswerIsOneLogLine) {
    // Two steps meet three purchases: the first is cancelled, the second approved, and the third
    // finds the list empty and is refused because the second made coins_1 owned.
    ASSERT_TRUE(SandboxScript::applyFile(
        write(R"({"billing": {"steps": {"purchase": ["cancel", "answer"]}}})"), natives, error))
        << error;
    std::vector<BillingEvent> seen = purchases(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].purchases.at(0).state, Billing::CANCELLED);
    EXPECT_EQ(seen[1].purchases.at(0).state, Billing::PURCHASED);
    EXPECT_EQ(seen[2].type, Billing::PURCHASE_FAILED)
        << "steps used up: the sandbox answers, and coins_1 is owned";
    EXPECT_TRUE(log.contains("billing purchase: cancelled coins_1")) << log.all();
    EXPECT_TRUE(
        log.contains("billing purchase: approved coins_1 as order " + seen[1].purchases[0].transactionId))
        << log.all();
    EXPECT_TRUE(log.contains("billing purchase: refused coins_1: owned already")) << log.all();
    const StorePurchase& bought = seen[1].purchases[0];
    // The purchase token is rebuilt here from the order id, because the purchase itself is only
    // asked for its receipt and signature.
    for (const std::string& secret : {bought.receipt, bought.signature, "sbx-token-" + bought.transactionId})
        EXPECT_FALSE(log.contains(secret)) << "a receipt, signature or token never reaches the log";
}

TEST_F(SandboxScriptTest, AFailStepCarriesItsMessageCodeAndDelay) {
    ASSERT_TRUE(apply(R"({"billing": {"steps": {"purchase": [{"fail": "card declined", "code": "6",
                                                              "delayMs": 5000}]}}})"))
        << error;
    std::vector<BillingEvent> seen;
    natives.billing().events().add([&](const BillingEvent& e) { seen.push_back(e); });
    natives.billing().setup("key");
    natives.update(1);
    natives.billing().purchase("coins_1");
    // The purchase was asked for at 1, so a delay of 5000 makes it due at 5001: 4000 is too early
    // and 5002 is just late enough.
    natives.update(4000);
    EXPECT_NE(seen.back().type, Billing::PURCHASE_FAILED) << "not before its delay";
    natives.update(5002);
    EXPECT_EQ(seen.back().type, Billing::PURCHASE_FAILED);
    EXPECT_EQ(seen.back().errorCode, "6");
    EXPECT_EQ(seen.back().message, "card declined");
    EXPECT_TRUE(log.contains("billing purchase: failed coins_1: card declined")) << log.all();
}

TEST_F(SandboxScriptTest, SettingsShapeTheServices) {
    // One script touches every service, so that a setting which ends up in the wrong place shows.
    // The empty openPrice turns off the catalogue that would otherwise sell products that are not
    // listed.
    ASSERT_TRUE(apply(R"({
      "billing": {"style": "AppStore", "exists": true, "openPrice": "",
                  "products": [{"id": "coins_1", "price": "4,99 €", "title": "Coins"}]},
      "ads": {"videoMs": 3000, "interstitialMs": 1000, "completionAfterDismissal": true, "noFill": ["z-int"]},
      "consent": {"required": false, "supported": false},
      "social": {"signedIn": true, "supported": true,
                 "account": {"userId": "42", "name": "Ada", "friends": [{"id": "7", "name": "Bo"},
                                                                    {"id": "8", "name": "Cy", "playsTheGame": false}]}},
      "appleSignIn": {"supported": false, "user": "001.ada"},
      "rating": {"supported": false}
    })"))
        << error;
    EXPECT_EQ(natives.billing().style(), SandboxBilling::Style::AppStore);
    std::vector<StoreProduct> sold;
    natives.billing().events().add([&](const BillingEvent& e) { sold = e.products; });
    natives.billing().setup();
    natives.update(1);
    // Two products are asked for but only coins_1 is in the script, so coins_2 has to be missing
    // from the answer.
    natives.billing().queryProducts({"coins_1", "coins_2"});
    natives.update(2);
    ASSERT_EQ(sold.size(), 1u) << "the open catalogue is off: only the listed product is sold";
    EXPECT_EQ(sold[0].priceText, "4,99 €");
    // The number is taken from the price text, decimal comma included: "4,99 €" gives 4.99.
    EXPECT_DOUBLE_EQ(sold[0].price, 4.99);
    EXPECT_EQ(sold[0].title, "Coins");

    EXPECT_FALSE(natives.advertConsent().supportsMobileAds());
    EXPECT_FALSE(natives.appleSignIn().supported());
    EXPECT_FALSE(natives.storeRating().supported());
    // No login was made: signedIn in the script is enough to have a profile.
    ASSERT_TRUE(natives.socialNetwork().currentProfile());
    EXPECT_EQ(natives.socialNetwork().currentProfile()->id, "42") << "signed in with the scripted account";
    EXPECT_EQ(natives.socialNetwork().account().friends.size(), 2u);
    EXPECT_FALSE(natives.socialNetwork().account().friends[1].playsTheGame);

    std::vector<std::string> loads;
    AdMediationConfig zones;
    zones.applicationId = "app";
    zones.interstitialZoneId = "z-int";
    zones.rewardedZoneId = "z-rew";
    natives.adMediation().start(zones);
    AdCallbacks interstitial, rewarded;
    interstitial.failed = [&](const std::string& why) { loads.push_back(why); };
    rewarded.ready = [&](const std::string&) { loads.push_back("ready"); };
    natives.adMediation().loadInterstitial(interstitial);
    natives.adMediation().loadRewarded(rewarded);
    natives.update(3);
    // Both loads finish in one update, in the order they were asked for. Only the zone listed
    // under noFill fails, and its message names the zone.
    EXPECT_EQ(loads, (std::vector<std::string>{"no fill for zone z-int", "ready"}));
}

TEST_F(SandboxScriptTest, UnknownKeysAreLoggedAndIgnored) {
    // The key dealyMs is misspelt on purpose. It must be reported with its full path, list index
    // included, while the fail beside it still works.
    ASSERT_TRUE(apply(R"({"wallet": {}, "billing": {"colour": "red",
                          "steps": {"teleport": ["answer"], "purchase": [{"fail": "x", "dealyMs": 9}]}}})"))
        << error;
    for (const char* key :
         {"wallet", "billing.colour", "billing.steps.teleport", "billing.steps.purchase[0].dealyMs"})
        EXPECT_TRUE(log.contains(std::string("the script: unknown key ") + key + " ignored"))
            << key << log.all();
    EXPECT_EQ(purchases(1).at(0).purchases.at(0).state, Billing::FAILED)
        << "the known part of the step holds";
}

// Each script breaks one rule, and the message has to name the place by its path, such as
// purchase[1] for the second step of a list. The reasons are fragments, so the rest of the wording
// can change without breaking the test.
TEST_F(SandboxScriptTest, AScriptOfTheWrongShapeIsRefusedWithItsReason) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // The step cases cover an unknown word, a bare number, a fail that is not text, a negative
    // delay, a code without a fail and a delay given as text. The others give a setting the wrong
    // type, an unknown value or an entry with a required part left out.
    const Case cases[] = {
        {"[1,2]", "one JSON object"},
        {R"({"billing": []})", "billing must be an object"},
        {R"({"billing": {"steps": []}})", "billing.steps must map"},
        {R"({"billing": {"steps": {"purchase": "answer"}}})", "billing.steps.purchase must be a list"},
        {R"({"billing": {"steps": {"purchase": ["answer", "approve"]}}})",
         "billing.steps.purchase[1] must be"},
        {R"({"billing": {"steps": {"purchase": [3]}}})", "purchase[0] must be"},
        {R"({"billing": {"steps": {"purchase": [{"fail": 5}]}}})", "purchase[0] must be"},
        {R"({"billing": {"steps": {"purchase": [{"delayMs": -1}]}}})", "purchase[0] must be"},
        {R"({"billing": {"steps": {"purchase": [{"code": "6"}]}}})", "purchase[0] must be"},
        {R"({"ads": {"steps": {"showRewarded": [{"fail": "x", "delayMs": "soon"}]}}})",
         "showRewarded[0] must be"},
        {R"({"billing": {"style": "Amazon"}})", "billing.style has the wrong shape"},
        {R"({"billing": {"exists": "yes"}})", "billing.exists has the wrong shape"},
        {R"({"billing": {"products": [{"id": "a"}]}})", "billing.products has the wrong shape"},
        {R"({"ads": {"videoMs": -5}})", "ads.videoMs has the wrong shape"},
        {R"({"ads": {"noFill": [1]}})", "ads.noFill has the wrong shape"},
        {R"({"social": {"account": {"friends": [{"id": "1"}]}}})", "social.account has the wrong shape"},
        {R"({"rating": {"supported": 1}})", "rating.supported has the wrong shape"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(apply(c.script)) << c.script;
        // The prefix is the name that the fixture passes to apply, so a message tells which script
        // it is about.
        EXPECT_NE(error.find("the script: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.script << " -> " << error;
    }
}

TEST_F(SandboxScriptTest, AFileThatIsMissingOrNotJsonIsRefusedByName) {
    const std::string missing = (folder.path() / "missing.json").string();
    EXPECT_FALSE(SandboxScript::applyFile(missing, natives, error));
    EXPECT_EQ(error, "cannot read the sandbox file " + missing);
    // The text stops after the colon, so the file can be read but not parsed. That gives a
    // different message from the one for a missing file.
    const std::string broken = write(R"({"billing": )");
    EXPECT_FALSE(SandboxScript::applyFile(broken, natives, error));
    EXPECT_EQ(error, "the sandbox file " + broken + " is not JSON");
}

TEST_F(SandboxScriptTest, ARefusedStepListScriptsNothingOfIt) {
    // The first step is valid and the second is not. A list has to be checked as a whole before it
    // is queued, or the cancel would remain and end the purchase below as CANCELLED.
    EXPECT_FALSE(apply(R"({"billing": {"steps": {"purchase": ["cancel", 7]}}})"));
    EXPECT_EQ(purchases(1).at(0).purchases.at(0).state, Billing::PURCHASED)
        << "the cancel before the bad step";
}

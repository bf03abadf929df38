/*
 * Exercises the booster model on a running application: using, buying, gifts, stock, price
 * overrides, catalogue loading and the accept cooldown. A test calls the model and then compares
 * three traces: the wallet and stock, the calls waiting in the device queue as JSON text, and the
 * bus events flattened into `seen`. The catalogue must be loaded before any stock, because stock
 * is laid over its rows. Tests call `clearQueue` or clear `seen` after their preparation, so that
 * the exact lists they expect hold just the step under test. Cooldown lengths and two switches are
 * statics, which the teardown resets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/clock/RealClock.h"
#include "platform/codec/JsonText.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/net/FakeHttpClient.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/MessageVO.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;

// Turns a value into compact text for whole-string comparison. Keys appear in the order they were
// set ("helper", "inPackage", "cost"), so an expected string depends on that order too.
std::string json(const Value& value) {
    return platform::JsonText::write(value);
}

// The test's own catalogue: prices and packages chosen to show each rule.
const Value CATALOGUE = Value::parse(R"([
    ["extraMoves", "fixed", 900, "coins", false, 0, {"specialCost": 1300}, null, 1],
    ["booster1", "inGame", 900, "coins", false, 16, {}, null, 3],
    ["booster2", "inGame", 1000, "coins", false, 26, {}, null, 3],
    ["booster3", "inGame", 1100, "coins", false, 37, {}, null, 3],
    ["timeBonus", "preLevel", 600, "coins", false, 14, {}, ["time"], 3],
    ["movesBonus", "preLevel", 0, "coins", false, 8, {"specialCost": 300}, ["tasks"], 3],
    ["booster4", "inGame", 40, "cash", false, 53, {"specialCost": 30}, null, 3],
    ["life", "fixed", 300, "coins", true, 0, {"coolDown": 1800}, null, 1],
    ["lifeRefill", "fixed", 900, "coins", false, 0, {}, null, 1],
    ["magnet", "permanent", 500, "coins", false, 0, {}, null, 1],
    ["slowGift", "fixed", 100, "coins", true, 0, {"coolDown": 5}, null, 1]
])");

// A model on the running application, its queue kept on the device (the
// player is not identified yet, so nothing leaves) and its bus watched.
class HelpersModelTest : public ModelFixture {
protected:
    // The order matters: the social network and the configuration go in before the start, wallet,
    // lives and catalogue after it. Clearing comes last, so each test begins with an empty queue
    // and log, 1000 coins, no cash, 3 of 5 lives and no booster in stock.
    void SetUp() override {
        ModelFixture::SetUp();
        services.socialNetwork = social;
        Value config = defaultConfig();
        config["MAX_GIFT_AMOUNT"] = 5;
        config["SEND_LIFE_COOLDOWN"] = 24;
        start(config);
        Context::userModel().loadUserData({{"coins", 1000}, {"cash", 0}});
        Context::livesModel().loadLives({{"lives", 3}, {"lifeSlots", 5}, {"freeLives", 0}});
        helpers().loadHelpers(CATALOGUE);
        for (const std::string& type :
             {HelperEvent::HELPERS_DATA_CHANGE, HelperEvent::HELPER_DATA_CHANGE, HelperEvent::ACTIVATE_HELPER,
              HelperEvent::COOLDOWN_TICK, HelperEvent::MESSAGES_CHANGE, OpenAlertEvent::NO_CURRENCY_ALERT,
              GameEvent::PLAYER_USED_BOOSTER, UserEvent::FRIENDS_LIVES_SENT})
            Context::dispatcher()->addEventListener(type, this, &HelpersModelTest::onHelperEvent);
        clearQueue();
    }

    // These statics outlive the application of one test; left alone, cooldowns or the gift switch
    // would leak into the next one.
    void TearDown() override {
        HelpersModel::COOLDOWNS.clear();
        HelpersModel::ENABLE_LIFE_GIFT = false;
        CallsMap::hasBoughtHelper = false;
        ModelFixture::TearDown();
    }

    // Makes one line per event: its type, then the booster's name if it carries one, or for an
    // alert its payload and offset. "activateHelper booster1" is such a line.
    void onHelperEvent(platform::Event& event) {
        std::string description = event.type();
        if (auto* helper = dynamic_cast<HelperEvent*>(&event); helper && helper->helper())
            description += " " + *helper->helper();
        if (auto* alert = dynamic_cast<OpenAlertEvent*>(&event))
            description += " " + json(alert->initObj()) + " at " + json(alert->offset());
        seen.push_back(description);
    }

    HelpersModel& helpers() { return Context::helpersModel(); }
    // Dereferences without a check, so it is for names in the loaded catalogue only; `getHelper`
    // is the one to use where the result may be null.
    HelperVO& helper(const std::string& name) { return *helpers().getHelper(name); }
    UserModel& user() { return Context::userModel(); }

    // What the device queue holds for the server: endpoint and params.
    std::vector<std::string> calls() {
        std::vector<std::string> calls;
        // The loop works on a copy of each call, so replacing the purchase id leaves the queue
        // itself as it was.
        for (Value call : Context::serviceCaller().queueObject()) {
            // A purchase's id is fresh for each purchase.
            if (call["params"].is_object() && call["params"].contains("purchaseId"))
                call["params"]["purchaseId"] = "<id>";
            calls.push_back(json({call["endpoint"], call["params"]}));
        }
        return calls;
    }
    // Empties the stored queue before handing control to the service caller, then clears the event
    // log as well, so both traces start over together.
    void clearQueue() {
        Context::storageManager().getUserData()["callsQueue"] = Value::array();
        Context::serviceCaller().executePostsFromDisk(nullptr);
        seen.clear();
    }
    // The booster records as the device keeps them.
    Value storedHelper(const std::string& name) {
        for (const auto& record : Context::storageManager().getUserData()["helpers"])
            if (record["name"] == name)
                return record;
        // Null tells a test that the booster was never written to the device, as opposed to being
        // stored with an amount of 0.
        return nullptr;
    }
    // The text fallback keeps a flag that was never written apart from one written as false.
    Value afterPurchaseFlag(const std::string& key) {
        return Context::statsController().getStatsData(key, "<unset>");
    }

    // The account's friends are fbA and fbC. The test holds the same object as the application,
    // which lets it move the network along and read the requests sent.
    std::shared_ptr<platform::SandboxSocialNetwork> social = std::make_shared<platform::SandboxSocialNetwork>(
        platform::SandboxSocialNetwork::Account{.friends = {{"fbA", "fbA"}, {"fbC", "fbC"}}});
    std::vector<std::string> seen;
};

// --- Using a booster ----------------------------------------------------------------------

TEST_F(HelpersModelTest, AUnitFromStockIsUsedAndReported) {
    helpers().loadUserHelpers(Value::parse(R"([{"name": "extraMoves", "amount": 2}])"));
    clearQueue();
    EXPECT_TRUE(helpers().useHelper("extraMoves"));
    EXPECT_EQ(helpers().getAmount("extraMoves"), 1);
    EXPECT_EQ(storedHelper("extraMoves")["amount"], 1);
    // A unit from stock is reported as `removeHelper`, a paid use as `removeCoins` or
    // `removeCash`. The server is told one or the other, and `giftsUsed` and `hasBoughtHelpers`
    // separate the two cases in the same way.
    EXPECT_THAT(calls(), ElementsAre(R"(["removeHelper",{"helper":"extraMoves"}])"));
    EXPECT_THAT(seen, ElementsAre("helpersDataChange", "activateHelper extraMoves"));
    EXPECT_EQ(user().coins(), 1000);
    EXPECT_THAT(helpers().giftsUsed(), ElementsAre("extraMoves"));
    EXPECT_FALSE(helpers().hasBoughtHelpers());
}

TEST_F(HelpersModelTest, WithoutStockTheCurrencyPaysAndNothingElseWhenItFallsShort) {
    // 1000 - 500 leaves 500 against a price of 900: the use is refused with an alert, and neither
    // wallet, stock nor queue changes.
    user().alterCoins(-500);
    clearQueue();
    EXPECT_FALSE(helpers().useHelper("extraMoves"));
    EXPECT_THAT(seen, ElementsAre(R"(noCurrencyAlert {"currency":"coins"} at {"x":0,"y":10})"));
    EXPECT_EQ(user().coins(), 500);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(helpers().getAmount("extraMoves"), 0);

    // Back at 1000, so the use can be paid: 1000 - 900 = 100. The unit goes straight into use,
    // without passing through the stock.
    user().alterCoins(500, true);
    clearQueue();
    EXPECT_TRUE(helpers().useHelper("extraMoves"));
    EXPECT_EQ(user().coins(), 100);
    EXPECT_THAT(calls(), ElementsAre(R"(["removeCoins",{"amount":900}])"));
    EXPECT_THAT(seen, ::testing::Contains("activateHelper extraMoves"));
    EXPECT_TRUE(helpers().hasBoughtHelpers());
    EXPECT_EQ(helpers().paidUses("extraMoves"), 1);
    EXPECT_TRUE(helpers().giftsUsed().empty());
}

TEST_F(HelpersModelTest, ALocalUseSendsNothingToTheServer) {
    helpers().loadUserHelpers(Value::parse(R"([{"name": "lifeRefill", "amount": 1}])"));
    clearQueue();
    EXPECT_TRUE(helpers().useHelper("lifeRefill", true));
    // The first use takes the single unit from stock, this one has to pay 900 of the 1000 coins.
    // Neither of them queues a call, so the local flag covers both ways.
    EXPECT_TRUE(helpers().useHelper("lifeRefill", true));
    EXPECT_EQ(user().coins(), 100);
    EXPECT_TRUE(calls().empty());
}

TEST_F(HelpersModelTest, ACashBoosterIsPaidInCash) {
    user().alterCash(50, true);
    clearQueue();
    EXPECT_TRUE(helpers().useHelper("booster4"));
    EXPECT_EQ(user().cash(), 10);
    EXPECT_EQ(user().coins(), 1000);
    EXPECT_THAT(calls(), ElementsAre(R"(["removeCash",{"amount":40}])"));
    // 50 - 40 left 10 cash, too little for a second use, and the 1000 coins do not step in. The
    // alert names the currency that fell short.
    EXPECT_FALSE(helpers().useHelper("booster4"));
    EXPECT_THAT(seen, ::testing::Contains(R"(noCurrencyAlert {"currency":"cash"} at {"x":0,"y":10})"));
}

TEST_F(HelpersModelTest, ConsumingTakesOnlyFromStockAndFailsSilently) {
    // The 1000 coins would cover the price of 900, yet consuming never turns to the wallet and
    // raises no alert.
    EXPECT_FALSE(helpers().consumeHelper("booster1"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(user().coins(), 1000);
    helpers().awardHelper("booster1", 1);
    clearQueue();
    EXPECT_TRUE(helpers().consumeHelper("booster1"));
    EXPECT_EQ(helpers().getAmount("booster1"), 0);
    EXPECT_THAT(calls(), ElementsAre(R"(["removeHelper",{"helper":"booster1"}])"));
    EXPECT_THAT(seen, ElementsAre("helpersDataChange", "activateHelper booster1"));
}

TEST_F(HelpersModelTest, APricedUseClearsTheAfterPurchaseFlagOfItsCurrencyAndAFreeOneDoesNot) {
    StatsController& stats = Context::statsController();
    stats.setStatsData("buyAfterCoinsPurchase", true);
    stats.setStatsData("buyAfterCashPurchase", true);
    // `movesBonus` has a price of 0, so the coins flag stays up.
    helpers().useHelper("movesBonus");  // free
    EXPECT_EQ(afterPurchaseFlag("buyAfterCoinsPurchase"), true);
    helpers().awardHelper("booster1", 1);
    // No coins change hands here, but the flag drops all the same: what counts is that the booster
    // has a price and in which currency, not whether this use was paid. The cash flag is
    // untouched.
    helpers().useHelper("booster1");  // from stock, priced
    EXPECT_EQ(afterPurchaseFlag("buyAfterCoinsPurchase"), false);
    EXPECT_EQ(afterPurchaseFlag("buyAfterCashPurchase"), true);
}

TEST_F(HelpersModelTest, UnknownBoostersAreNeitherUsedNorBought) {
    // The plus sign turns each lambda into a plain function pointer; without it the four have
    // different types and cannot share one initializer list.
    for (auto use : {+[](HelpersModel& m) { return m.useHelper("wand"); },
                     +[](HelpersModel& m) { return m.consumeHelper("wand"); },
                     +[](HelpersModel& m) { return m.buyHelperPackage("wand"); },
                     +[](HelpersModel& m) { return m.canAfford("wand"); }})
        EXPECT_FALSE(use(helpers()));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(calls().empty());
}

// --- Buying a package --------------------------------------------------------------------

TEST_F(HelpersModelTest, APackageIsPaidInCoinsAndBookedUnitByUnit) {
    // The flag is raised first so that the purchase can be seen to lower it.
    StatsController& stats = Context::statsController();
    stats.setStatsData("buyAfterCoinsPurchase", true);
    EXPECT_TRUE(helpers().buyHelperPackage("booster1"));
    // The price of 900 is for the whole package: three units arrive and 900 coins go, not 2700.
    EXPECT_EQ(user().coins(), 100);
    EXPECT_EQ(helpers().getAmount("booster1"), 3);
    EXPECT_EQ(storedHelper("booster1")["amount"], 3);
    EXPECT_THAT(calls(), ElementsAre(R"(["single/buyHelpers",{"helper":"booster1","inPackage":3,"cost":900,)"
                                     R"("purchaseId":"<id>"}])"))
        << "one purchase the server prices, with the price paid here";
    EXPECT_TRUE(CallsMap::hasBoughtHelper);
    EXPECT_EQ(afterPurchaseFlag("buyAfterCoinsPurchase"), false);
    // One event of each kind for the three units. The last one is sent for a purchase that cost
    // something; the free package further down does not send it.
    EXPECT_THAT(seen, ElementsAre("helpersDataChange", "coolDownTick", "helperDataChange booster1",
                                  "GameEvent::playerUsedBooster"));
}

TEST_F(HelpersModelTest, APackageLeavesAsOnePurchase) {
    // Giving the player an id lets the queue leave, so this test reads the request body instead of
    // the queue.
    user().setUserId("GUEST7");
    helpers().makeZeroCost("booster1");
    EXPECT_TRUE(helpers().buyHelperPackage("booster1"));
    ASSERT_EQ(http->requests().size(), 1u);
    const std::string& body = http->requests()[0].body;
    // The search text leaves out "single/" because the slash is percent-encoded in the body, as
    // "single%2F". The two absent calls would mean that the units or the price were booked a
    // second time beside the purchase.
    EXPECT_NE(body.find("buyHelpers"), std::string::npos) << body;
    EXPECT_EQ(body.find("addHelper"), std::string::npos) << body;
    EXPECT_EQ(body.find("removeCoins"), std::string::npos) << body;
}

TEST_F(HelpersModelTest, AFreePackageTakesNoCoinsAndRecordsNoPurchase) {
    helpers().makeZeroCost("booster1");
    // The price override has already sent its own event, which is no part of the purchase.
    seen.clear();
    EXPECT_TRUE(helpers().buyHelperPackage("booster1"));
    EXPECT_EQ(user().coins(), 1000);
    EXPECT_EQ(helpers().getAmount("booster1"), 3);
    // A free package is still reported, with the cost of 0 that applied, since the server has to
    // add the three units too.
    EXPECT_THAT(calls(), ElementsAre(R"(["single/buyHelpers",{"helper":"booster1","inPackage":3,"cost":0,)"
                                     R"("purchaseId":"<id>"}])"));
    EXPECT_FALSE(CallsMap::hasBoughtHelper);
    EXPECT_THAT(seen, ::testing::Not(::testing::Contains("GameEvent::playerUsedBooster")));
}

TEST_F(HelpersModelTest, APackageOfACashBoosterIsPaidInCoinsAndTheAlertNamesCoins) {
    user().alterCash(500, true);
    // Leaves 20 coins beside 500 cash. `booster4` costs 40 in cash when used, but its package asks
    // for 40 coins, so the cash does not help.
    user().alterCoins(-980, true);
    clearQueue();
    EXPECT_FALSE(helpers().buyHelperPackage("booster4"));
    EXPECT_THAT(seen, ElementsAre(R"(noCurrencyAlert {"currency":"coins"} at {"x":0,"y":10})"));
    EXPECT_EQ(user().cash(), 500);
    EXPECT_EQ(helpers().getAmount("booster4"), 0);
    EXPECT_TRUE(calls().empty());

    // 20 + 40 = 60 coins pay the package and leave 20, while the cash stays at 500.
    user().alterCoins(40, true);
    EXPECT_TRUE(helpers().buyHelperPackage("booster4"));
    EXPECT_EQ(user().coins(), 20);
    EXPECT_EQ(user().cash(), 500);
}

TEST_F(HelpersModelTest, SeveralPricesArePaidTogetherOrNotAtAll) {
    user().alterCash(30, true);
    clearQueue();
    // The prices are added up by currency and checked before anything is taken: 600 coins would
    // fit, 40 cash would not, so the coins stay as well. The unknown "wand" adds no price and does
    // not spoil the others.
    EXPECT_FALSE(helpers().useBoosters({"timeBonus", "booster4", "wand"}));  // 40 cash, 30 held
    EXPECT_EQ(user().coins(), 1000);
    EXPECT_EQ(user().cash(), 30);
    EXPECT_TRUE(calls().empty());
    // The true keeps this top-up out of the queue, where the exact list below would otherwise show
    // it. Then 1000 - 600 leaves 400 coins and 40 - 40 leaves no cash, each currency sent as one
    // call.
    user().alterCash(10, true);
    EXPECT_TRUE(helpers().useBoosters({"timeBonus", "booster4", "wand"}));
    EXPECT_EQ(user().coins(), 400);
    EXPECT_EQ(user().cash(), 0);
    EXPECT_THAT(calls(), ElementsAre(R"(["removeCoins",{"amount":600}])", R"(["removeCash",{"amount":40}])"));
}

struct AffordCase {
    const char* name;
    // Units in stock. One is enough to make the booster affordable with an empty wallet.
    int32_t owned;
    int32_t coins;
    int32_t cash;
    bool affordable;
};

// GoogleTest finds this by the type's namespace and prints a row in readable form instead of raw
// bytes.
void PrintTo(const AffordCase& row, std::ostream* out) {
    *out << row.name << " owned " << row.owned << " coins " << row.coins << " cash " << row.cash;
}

class HelpersModelAfford : public HelpersModelTest, public ::testing::WithParamInterface<AffordCase> {};

TEST_P(HelpersModelAfford, AffordableWhenOwnedOrWhenThePriceFitsItsCurrency) {
    const AffordCase& row = GetParam();
    // The wallet is changed by differences, so the row's target is taken relative to the 1000
    // coins of the set-up: 900 means -100. Cash starts at 0 and needs no such step.
    user().alterCoins(row.coins - 1000, true);
    user().alterCash(row.cash, true);
    helpers().awardHelper(row.name, row.owned);
    EXPECT_EQ(helpers().canAfford(row.name), row.affordable);
}

// The rows sit on the edges: 900 coins meet the price of 900 and 899 do not, 40 cash meets 40 and
// 39 does not. The large amount of the other currency in the refused rows shows that the two are
// not exchanged.
INSTANTIATE_TEST_SUITE_P(Prices, HelpersModelAfford,
                         ::testing::Values(AffordCase{"booster1", 0, 900, 0, true},
                                           AffordCase{"booster1", 0, 899, 5000, false},
                                           AffordCase{"booster1", 1, 0, 0, true},
                                           AffordCase{"booster4", 0, 5000, 39, false},
                                           AffordCase{"booster4", 0, 0, 40, true}));

// --- Gifts ----------------------------------------------------------------------------------

const Value REQUESTS = Value::parse(R"([
    {"id": "r1", "to": {"id": "me", "name": "Ann"}, "from": {"id": "fbA", "name": "Al"}, "data": {"gift": "life", "qty": "1"}},
    {"id": "r2", "to": {"id": "me", "name": "Ann"}, "from": {"id": "fbB", "name": "Bea"}, "data": {"qty": "1"}},
    {"id": "r3", "to": {"id": "me", "name": "Ann"}, "from": {"id": "fbC", "name": "Cy"}, "data": {"gift": "booster1", "qty": "2"}}
])");

TEST_F(HelpersModelTest, AcceptingALifeGiftGivesTheLifeBooksTheUnitAndDeletesTheRequest) {
    helpers().registerMessages(REQUESTS);
    clearQueue();
    // One gift has four effects: lives go from 3 to 4, a "life" unit is booked, the row's cooldown
    // of 1800 seconds starts and the request is deleted on the server. The calls are expected in
    // exactly this order.
    helpers().acceptGift("life", "r1");
    EXPECT_EQ(Context::livesModel().fullLives(), 4);
    EXPECT_EQ(helpers().getAmount("life"), 1);
    EXPECT_EQ(helpers().getCooldown("life"), 1800);
    EXPECT_THAT(calls(), ElementsAre(R"(["single/addLife",null])", R"(["addHelper",{"helper":"life"}])",
                                     R"(["deleteMessages",{"requests":["r1"]}])"));
    // The accepted message stays in the list and is only marked, so two are left although the
    // request is gone from the server; the pending list drops to one.
    ASSERT_EQ(helpers().messages().size(), 2u);
    EXPECT_TRUE(helpers().messages()[0]->accepted());
    EXPECT_FALSE(helpers().messages()[1]->accepted());
    EXPECT_EQ(helpers().giftsPendingAccept().size(), 1u);
    EXPECT_EQ(seen.back(), "coolDownTick");
}

// The server pays the gift from its own record and keeps the device's own
// bookings of it, which it can tell only when they arrive together.
TEST_F(HelpersModelTest, ALifeGiftsCallsLeaveInOneBatch) {
    user().setUserId("GUEST7");
    helpers().registerMessages(REQUESTS);
    clearQueue();
    helpers().acceptGift("life", "r1");
    ASSERT_EQ(http->requests().size(), 1u);
    const std::string& body = http->requests()[0].body;
    // The slash of the endpoint shows up percent-encoded, hence "single%2FaddLife".
    for (const char* call : {"single%2FaddLife", "addHelper", "deleteMessages"})
        EXPECT_NE(body.find(call), std::string::npos) << call << " in " << body;
}

TEST_F(HelpersModelTest, AGiftTheCatalogueLacksBooksNothingButStillTicks) {
    // Without a catalogue row there is no unit to book, and the request "r9" is not deleted
    // either.
    helpers().acceptGift("dragon", "r9", 2);
    EXPECT_TRUE(calls().empty());
    EXPECT_THAT(seen, ElementsAre("coolDownTick"));
}

TEST_F(HelpersModelTest, ALifeRefillGiftFillsTheLives) {
    helpers().acceptGift("lifeRefill", "r5");
    // Any number of lives is raised to the five slots, here from 3. The row has no "coolDown", so
    // nothing starts to count.
    EXPECT_EQ(Context::livesModel().fullLives(), 5);
    EXPECT_EQ(helpers().getCooldown("lifeRefill"), 0);
}

TEST_F(HelpersModelTest, ANegativeQuantityTakesNothingAway) {
    helpers().awardHelper("booster1", 2);
    // Subtracting would give 2 - 5 = -3; the stock stays at 2 instead.
    helpers().acceptGift("booster1", "r3", -5);
    EXPECT_EQ(helpers().getAmount("booster1"), 2);
}

TEST_F(HelpersModelTest, TheAcceptLimitOfLivesIsTheSlotsAndOfBoostersTheConfiguredAmount) {
    EXPECT_FALSE(helpers().maxReached("life"));
    Context::livesModel().refillLives();
    // One life on top of the full five gives 6 against 5 slots, over the limit. The first check,
    // with 3 lives, was below it.
    Context::livesModel().addLife(false);
    ASSERT_EQ(Context::livesModel().fullLives(), 6);
    EXPECT_TRUE(helpers().maxReached("life"));

    // The set-up configures 5 as the most a booster may reach: 4 units still accept a gift, the
    // fifth ends that. A name without a catalogue row never counts as full.
    helpers().awardHelper("booster1", 4);
    EXPECT_FALSE(helpers().maxReached("booster1"));
    helpers().awardHelper("booster1", 1);
    EXPECT_TRUE(helpers().maxReached("booster1"));
    EXPECT_FALSE(helpers().maxReached("wand"));
}

TEST_F(HelpersModelTest, MessagesComeFromRequestsWithAGift) {
    helpers().registerMessages(REQUESTS);
    // Of the three requests r2 carries no "gift" and is dropped, so index 1 is r3. Its quantity
    // arrives as the text "2" and is read as a number.
    ASSERT_EQ(helpers().messages().size(), 2u);
    EXPECT_EQ(helpers().messages()[0]->senderId(), "fbA");
    EXPECT_EQ(helpers().messages()[1]->gift(), "booster1");
    EXPECT_EQ(helpers().messages()[1]->quantity(), 2);
    EXPECT_THAT(seen, ElementsAre("messagesChange"));

    seen.clear();
    // Null clears the earlier messages, but no event tells the listeners about it.
    helpers().registerMessages(nullptr);
    EXPECT_FALSE(helpers().hasMessages());
    EXPECT_TRUE(seen.empty());
}

TEST_F(HelpersModelTest, AGiftIsThankedWithTheSameGift) {
    // The session, the life switch and the list of friends in the game have to be in place before
    // a gift goes back. Of the two senders only fbA is in that list, and fbC still gets the
    // booster.
    social->restoreSession();
    HelpersModel::ENABLE_LIFE_GIFT = true;
    Context::friendsModel().loadGameFriends(Value::parse(R"([{"userId": "fbA", "username": "Al"}])"));
    helpers().registerMessages(REQUESTS);
    seen.clear();

    // The later message is answered first: a message that has been thanked leaves the list, so
    // index 0 still means the life gift afterwards.
    helpers().sendGiftBack(helpers().messages()[1]);
    helpers().sendGiftBack(helpers().messages()[0]);
    // Lets the network deliver its answers; the checks on messages and events come after it.
    social->advance(0);
    EXPECT_FALSE(helpers().hasMessages());
    ASSERT_EQ(social->sentRequests().size(), 2u);
    // The answer carries one unit, although the gift received was two.
    EXPECT_EQ(social->sentRequests()[0].request.data, R"({"data":{"gift":"booster1","qty":"1"}})");
    EXPECT_THAT(social->sentRequests()[0].request.recipients, ElementsAre("fbC"));
    EXPECT_EQ(social->sentRequests()[1].request.data, R"({"data":{"gift":"life","qty":"1"}})");
    EXPECT_THAT(social->sentRequests()[1].request.recipients, ElementsAre("fbA"));
    EXPECT_THAT(seen, ElementsAre("messagesChange", "friendsLivesSent", "messagesChange"));
}

// --- Stock ----------------------------------------------------------------------------------

TEST_F(HelpersModelTest, TheStockIsLaidOverTheCatalogueAndKeptOnTheDevice) {
    // The list mixes a good record, a name the catalogue lacks and a record without a name; only
    // the first one counts. It brings no cost, so the price of 900 from the catalogue remains.
    helpers().loadUserHelpers(
        Value::parse(R"([{"name": "booster1", "amount": 4}, {"name": "wand", "amount": 9}, {"amount": 2}])"));
    EXPECT_EQ(helpers().getAmount("booster1"), 4);
    EXPECT_EQ(helper("booster1").cost(), 900);
    EXPECT_EQ(storedHelper("booster1")["amount"], 4);
    // The device copy has a record for each catalogue row, not just for boosters in stock.
    EXPECT_EQ(Context::storageManager().getUserData()["helpers"].size(), CATALOGUE.size());
    EXPECT_THAT(seen, ElementsAre("helpersDataChange"));

    // An offline start reads the device copy back over a fresh catalogue.
    Value stored = Context::storageManager().getUserData()["helpers"];
    // Same order as a real start, catalogue first and stock second; the other way round the new
    // catalogue would replace the records with the stock on them.
    helpers().loadHelpers(CATALOGUE);
    helpers().loadUserHelpers(stored);
    EXPECT_EQ(helpers().getAmount("booster1"), 4);
}

TEST_F(HelpersModelTest, PricesAndStockBelowZeroReadAsZero) {
    Value rows = CATALOGUE;
    // Row 1 is `booster1` and column 2 its price. Taken literally, -900 would add coins with each
    // use.
    rows[1][2] = -900;
    helpers().loadHelpers(rows);
    EXPECT_EQ(helper("booster1").cost(), 0);
    // The two bad fields are treated differently: an amount of -3 becomes 0, whereas a cost that
    // is no number is passed over and the price of 1000 stays.
    helpers().loadUserHelpers(Value::parse(R"([{"name": "booster2", "amount": -3, "cost": "cheap"}])"));
    EXPECT_EQ(helpers().getAmount("booster2"), 0);
    EXPECT_EQ(helper("booster2").cost(), 1000);
    EXPECT_TRUE(helpers().useHelper("booster1"));
    EXPECT_EQ(user().coins(), 1000) << "a broken price never pays the player";
    EXPECT_THAT(console, ::testing::Contains(::testing::HasSubstr("price below 0 read as 0")));
    EXPECT_THAT(console, ::testing::Contains(::testing::HasSubstr("HelperVO,cost")));
}

TEST_F(HelpersModelTest, NoStockIsTakenWithoutACatalogueOrAList) {
    // A text is no list, so nothing is read and no event sent. The same holds for a proper list
    // while the catalogue is empty.
    helpers().loadUserHelpers("booster1");
    EXPECT_TRUE(seen.empty());
    helpers().loadHelpers(Value::array());
    helpers().loadUserHelpers(Value::parse(R"([{"name": "booster1", "amount": 4}])"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(helpers().getAmount("booster1"), 0);
}

TEST_F(HelpersModelTest, APermanentBoosterIsGrantedOnce) {
    // `booster1` has the type "inGame", so the call does nothing for it. The first call for
    // `magnet` grants one unit, the second finds it owned and neither adds nor reports another.
    helpers().addPermanentHelper("booster1");
    helpers().addPermanentHelper("magnet");
    helpers().addPermanentHelper("magnet");
    EXPECT_EQ(helpers().getAmount("booster1"), 0);
    EXPECT_EQ(helpers().getAmount("magnet"), 1);
    // The grant is reported as a purchase of one unit at the catalogue price.
    EXPECT_THAT(calls(), ElementsAre(R"(["single/buyHelpers",{"helper":"magnet","inPackage":1,"cost":500,)"
                                     R"("purchaseId":"<id>"}])"));
    EXPECT_THAT(helpers().permanentHelpers(), ElementsAre(helpers().getHelper("magnet")));
}

TEST_F(HelpersModelTest, RewardsAddUnitsWithTheirOwnEventsAndNoServerCall) {
    // This way of adding leaves the device copy alone and tells of the single booster before the
    // whole list; `awardHelper` writes the copy and sends the two events in the opposite order.
    helpers().addLocalHelper("booster2", 2);
    EXPECT_THAT(seen, ElementsAre("helperDataChange booster2", "helpersDataChange"));
    EXPECT_TRUE(storedHelper("booster2").is_null());
    seen.clear();
    helpers().awardHelper("booster2", 1);
    EXPECT_THAT(seen, ElementsAre("helpersDataChange", "helperDataChange booster2"));
    // The copy holds the full stock, 2 added locally plus 1 awarded, not just the latest unit.
    EXPECT_EQ(storedHelper("booster2")["amount"], 3);
    seen.clear();
    // The false silences the events; the device copy is still brought up to 4.
    helpers().awardHelper("booster2", 1, false);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(storedHelper("booster2")["amount"], 4);
    EXPECT_TRUE(calls().empty());
}

TEST_F(HelpersModelTest, LocalGiftsChangeOnlyTheCount) {
    helpers().addLocalGift("life");
    helpers().addLocalGift("life");
    helpers().removeLocalGift("life");
    EXPECT_EQ(helpers().getAmount("life"), 1);
    // The stock is 1 here, so the second of these two removals finds nothing and must stop at 0.
    helpers().removeLocalGift("life");
    helpers().removeLocalGift("life");
    EXPECT_EQ(helpers().getAmount("life"), 0);
    helpers().addLocalGift("life");
    helpers().clearLocalGift("life");
    EXPECT_EQ(helpers().getAmount("life"), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(calls().empty());
}

// --- Prices ---------------------------------------------------------------------------------

TEST_F(HelpersModelTest, OverridesKeepTheNormalPriceHowEverTheyStack) {
    helpers().makeZeroCost("extraMoves");
    // The second override meets a price that is already 0. If it took that for the normal price,
    // the restore would give 0 instead of 900.
    helpers().makeZeroCost("extraMoves");
    EXPECT_EQ(helper("extraMoves").cost(), 0);
    helpers().restoreNormalCost("extraMoves");
    EXPECT_EQ(helper("extraMoves").cost(), 900);

    helpers().makeSpecialCost("extraMoves");
    EXPECT_EQ(helper("extraMoves").cost(), 1300);
    // Free is now laid over the special price of 1300, and one restore goes back to 900, not to
    // 1300.
    helpers().makeZeroCost("extraMoves");
    helpers().restoreAllCosts();
    EXPECT_EQ(helper("extraMoves").cost(), 900);
    // Six price calls, four events: listeners cannot count on one event per call.
    EXPECT_THAT(seen, ElementsAre("helpersDataChange", "helpersDataChange", "helpersDataChange",
                                  "helpersDataChange"));
}

TEST_F(HelpersModelTest, ASpecialPriceNeedsOne) {
    // The row of `booster1` has no "specialCost", so the price is left alone and no event goes
    // out.
    helpers().makeSpecialCost("booster1");
    EXPECT_EQ(helper("booster1").cost(), 900);
    EXPECT_TRUE(seen.empty());
}

TEST_F(HelpersModelTest, AFreeBoosterGoesBackToFreeAfterItsSpecialPrice) {
    helpers().makeSpecialCost("movesBonus");
    EXPECT_EQ(helper("movesBonus").cost(), 300);
    // The normal price is a real 0 here. It has to be remembered as a price and not mistaken for
    // "nothing saved", or the booster would stay at 300.
    helpers().restoreNormalCost("movesBonus");
    EXPECT_EQ(helper("movesBonus").cost(), 0);
}

TEST_F(HelpersModelTest, TheDeviceCopyKeepsTheNormalPriceWhileAnOverrideHolds) {
    helpers().makeZeroCost("booster1");
    helpers().buyHelperPackage("booster1");
    // The device copy is read back at an offline start. Had the 0 of the override been written,
    // the booster could stay free with no normal price left to restore.
    EXPECT_EQ(storedHelper("booster1")["cost"], 900);
    EXPECT_EQ(storedHelper("booster1")["amount"], 3);
    EXPECT_EQ(helper("booster1").cost(), 0);
}

TEST_F(HelpersModelTest, AFreshCatalogueForgetsTheOverridesOfTheOldOne) {
    helpers().makeZeroCost("booster1");
    Value repriced = CATALOGUE;
    repriced[1][2] = 950;
    helpers().loadHelpers(repriced);
    // A price saved from the old catalogue would come back here as 900; the new catalogue's 950
    // has to stand.
    helpers().restoreAllCosts();
    EXPECT_EQ(helper("booster1").cost(), 950);
}

// --- Catalogue ------------------------------------------------------------------------------

TEST_F(HelpersModelTest, TheCatalogueKeepsRowOrderAndSortsByType) {
    auto names = [](const std::vector<HelpersModel::HelperPtr>& list) {
        std::vector<std::string> out;
        for (const auto& h : list)
            out.push_back(h->name());
        return out;
    };
    // Rows of other types, such as the "fixed" `extraMoves`, are in neither of these two lists.
    EXPECT_THAT(names(helpers().inGameHelpers()),
                ElementsAre("booster1", "booster2", "booster3", "booster4"));
    EXPECT_THAT(names(helpers().preLevelHelpers()), ElementsAre("timeBonus", "movesBonus"));
    // The flag in the fifth column does not make a gift on its own: `slowGift` carries true just
    // as `life` does and is still not listed.
    EXPECT_THAT(names(helpers().giftHelpers()), ElementsAre("life"));
    // Loading the catalogue fills this static from the rows that name a "coolDown"; `booster1` has
    // none and gets no entry, not an entry of 0.
    EXPECT_EQ(HelpersModel::COOLDOWNS.at("life"), 1800);
    EXPECT_FALSE(HelpersModel::COOLDOWNS.contains("booster1"));
}

TEST_F(HelpersModelTest, BrokenRowsAreSkippedAndShortOnesTakeDefaults) {
    // One usable row of three columns, then an empty row, a number where the name belongs and a
    // text instead of a row. The short row is kept, and its package size reads 0.
    helpers().loadHelpers(Value::parse(R"([["booster1", "inGame", 900], [], [7, "inGame"], "booster9"])"));
    ASSERT_EQ(helpers().helpers().size(), 1u);
    EXPECT_EQ(helper("booster1").inPackage(), 0);
    EXPECT_THAT(console, ::testing::Contains(::testing::HasSubstr("booster row without a name skipped")));
    // Something that is no list empties the catalogue; the rows loaded before are not kept.
    helpers().loadHelpers("HELPERS");
    EXPECT_TRUE(helpers().helpers().empty());
}

struct SwitchCase {
    bool mobile;
    bool switchOn;
    // The boosters expected at indexes 1 and 2 of the in-game list.
    const char* second;
    const char* third;
};

void PrintTo(const SwitchCase& row, std::ostream* out) {
    *out << (row.mobile ? "mobile" : "web") << (row.switchOn ? " switched" : " unswitched");
}

// Stands on the plain model fixture because each case starts the application itself, with its own
// configuration and platform. The catalogue still fills the static cooldowns, so they are cleared
// here as well.
class HelpersModelSwitch : public ModelFixture, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void TearDown() override {
        HelpersModel::COOLDOWNS.clear();
        ModelFixture::TearDown();
    }
};

TEST_P(HelpersModelSwitch, OnMobileTheSwitchExchangesTheSecondAndThirdInGameBoosters) {
    Value config = defaultConfig();
    config["MOBILE_BOOSTERS_SWITCH_2_3"] = GetParam().switchOn;
    if (GetParam().mobile)
        start(config);
    else
        startInBrowser(config);
    Context::helpersModel().loadHelpers(CATALOGUE);
    auto inGame = Context::helpersModel().inGameHelpers();
    ASSERT_EQ(inGame.size(), 4u);
    EXPECT_EQ(inGame[1]->name(), GetParam().second);
    EXPECT_EQ(inGame[2]->name(), GetParam().third);
}

// The exchange needs both conditions: the switch has no effect in the browser, and a mobile build
// without it keeps the catalogue order.
INSTANTIATE_TEST_SUITE_P(Builds, HelpersModelSwitch,
                         ::testing::Values(SwitchCase{true, true, "booster3", "booster2"},
                                           SwitchCase{true, false, "booster2", "booster3"},
                                           SwitchCase{false, true, "booster2", "booster3"}));

TEST_F(HelpersModelTest, FilteringByModeKeepsEntriesAsTheyCame) {
    // A row whose mode list is null, like `booster1`, fits any mode; `movesBonus` is for "tasks"
    // only and drops out. Unknown names are dropped, and the rest keep the order of the input, not
    // of the catalogue.
    EXPECT_THAT(helpers().filterByMode({"movesBonus", "wand", "timeBonus", "booster1"}, "time"),
                ElementsAre("timeBonus", "booster1"));
    EXPECT_THAT(helpers().filterByMode({"movesBonus", "wand", "timeBonus"}, "tasks"),
                ElementsAre("movesBonus"));
    // The same filter also takes records. This one is well formed but its name is not in the
    // catalogue, so it is dropped like an unknown name.
    auto stranger = std::make_shared<HelperVO>(HelperVO::fromRow(Value::parse(R"(["wand", "inGame"])")));
    auto records = helpers().filterByMode(
        {helpers().getHelper("timeBonus"), stranger, helpers().getHelper("booster2")}, "tasks");
    EXPECT_THAT(records, ElementsAre(helpers().getHelper("booster2")));
}

TEST_F(HelpersModelTest, BoostersUnlockWithTheHighestCompletedLevel) {
    // Gives the player one star on each of the first levels, which makes that number the highest
    // completed level.
    auto completed = [this](int32_t levels) {
        Value stars = Value::array();
        for (int32_t level = 1; level <= levels; ++level)
            stars.push_back(1);
        user().loadUserData({{"levelStars", stars}});
    };
    Value catalogue = Value::array();
    for (int32_t number = 1; number <= 30; ++number)
        catalogue.push_back(Value::array({number, "tasks", {30, 60, 100}, Value::object(), {"1 2"}}));
    Context::levelsModel().loadLevels(catalogue);

    // Column six holds the unlocking level: 16 for `booster1`, 26 for `booster2`. With 16 levels
    // completed the first is open even when asked about level 1, the second closed even for level
    // 30.
    completed(16);
    EXPECT_TRUE(helpers().isHelperEnabledForLevel("booster1", 1)) << "the level asked about plays no part";
    EXPECT_FALSE(helpers().isHelperEnabledForLevel("booster2", 30));
    EXPECT_FALSE(helpers().isHelperEnabledForLevel("wand", 30));
    // The two look-ups differ by one level. The list matches the completed level itself, 16 here;
    // the single one looks at the level after it, so with 13 completed it finds `timeBonus` at 14
    // while the list is empty.
    EXPECT_THAT(helpers().getJustUnlockedBoosters(), ElementsAre(helpers().getHelper("booster1")));
    EXPECT_EQ(helpers().getJustUnlockedBooster(), nullptr);

    completed(13);
    EXPECT_TRUE(helpers().getJustUnlockedBoosters().empty());
    EXPECT_EQ(helpers().getJustUnlockedBooster(), helpers().getHelper("timeBonus"));
}

// --- The accept cooldown --------------------------------------------------------------------

// A late tick, as after a suspension: the real clock's logic on a hand-moved
// source, with the model on it.
struct ScriptedTime {
    // Nanoseconds, the unit the clock's source returns; 1 ms adds 1,000,000.
    std::int64_t ns = 0;
    void passMs(double ms) { ns += static_cast<std::int64_t>(ms * 1e6); }
};

struct CooldownCase {
    double gapMs;
    // Seconds left of the 5 that `slowGift` starts with. It may be negative, as a late tick does
    // not stop at 0.
    int32_t left;
};

void PrintTo(const CooldownCase& row, std::ostream* out) {
    *out << row.gapMs << " ms";
}

class HelpersModelCooldown : public HelpersModelTest, public ::testing::WithParamInterface<CooldownCase> {};

// The gap is rounded to the nearest second and taken off at once: 3400 ms count as 3 and leave 2,
// 3500 ms count as 4 and leave 1, 9000 ms give 5 - 9 = -4.
TEST_P(HelpersModelCooldown, ATickTakesTheWholeSecondsSinceThePreviousOne) {
    ScriptedTime time;
    // The clock reads `time` by reference and the model hangs on the clock. Declared in this
    // order, they are destroyed in reverse, so neither outlives what it uses.
    platform::RealClock clock([&] { return time.ns; }, [] { return 0.0; });
    HelpersModel model(clock);
    model.loadHelpers(CATALOGUE);
    // A first tick has to pass before the gift is accepted, as the gap is measured from the
    // previous tick.
    time.passMs(1000);
    clock.update();  // the first tick
    model.acceptGift("slowGift", "");
    ASSERT_EQ(model.getCooldown("slowGift"), 5);
    seen.clear();
    time.passMs(GetParam().gapMs);
    clock.update();
    EXPECT_EQ(model.getCooldown("slowGift"), GetParam().left);
    // However long the gap, one tick is sent and not one per second. This model is separate from
    // the application's own, yet its events reach the same bus.
    EXPECT_THAT(seen, ElementsAre("coolDownTick"));
}

INSTANTIATE_TEST_SUITE_P(Gaps, HelpersModelCooldown,
                         ::testing::Values(CooldownCase{3400, 2}, CooldownCase{3500, 1},
                                           CooldownCase{9000, -4}));

TEST_F(HelpersModelTest, TheRunningGameCountsCooldownsDownEverySecond) {
    helpers().acceptGift("slowGift", "");
    helpers().acceptGift("life", "");
    seen.clear();
    clock.advance(1000);
    EXPECT_EQ(helpers().getCooldown("slowGift"), 4);
    EXPECT_EQ(helpers().getCooldown("life"), 1799);
    // One tick for each running cooldown, so two boosters give two events a second.
    EXPECT_THAT(seen, ElementsAre("coolDownTick", "coolDownTick"));
    // Four more seconds make five and bring `slowGift` to exactly 0. From there it stops counting,
    // which leaves one event for the second after.
    clock.advance(4000);
    EXPECT_EQ(helpers().getCooldown("slowGift"), 0);
    seen.clear();
    clock.advance(1000);
    EXPECT_THAT(seen, ElementsAre("coolDownTick"));  // only the life's still runs
}

}  // namespace
}  // namespace dromly::testing

/*
 * Checks the values StatsController prepares for a statistics record, without sending any. SetUp
 * loads two helpers and a player on level 7; helperRecord() combines these with values set earlier
 * through setStatsData().
 */
#include <gtest/gtest.h>

#include "single/controller/StatsController.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

class StatsControllerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startMobile(androidFacts(), 1080, 2340);
        firstContext();
        // booster4 costs 40 cash, or 30 at its special price; movesBonus has a special price of 0.
        Context::helpersModel().loadHelpers(Value::parse(R"([
            ["booster4", "inGame", 40, "cash", false, 1, {"specialCost": 30}, null, 3],
            ["movesBonus", "preLevel", 0, "coins", false, 1, {"specialCost": 0}, null, 3]])"));
        // The lists run in parallel: level 7 has 2 fails, which the record gives as attempt number
        // 2.
        Context::userModel().loadUserData(Value::parse(R"({"levelNums": [7], "levelFails": [2]})"));
        Context::userModel().setCurrentLevel(7);
    }

    StatsController& stats() { return Context::statsController(); }
};

TEST_F(StatsControllerTest, ABoosterBoughtAtItsSpecialPriceIsNamedWithATwo) {
    // The price paid, 30, equals the special cost, so "2" is appended to "booster4"; at 40 the
    // name stays as it is.
    EXPECT_EQ(stats().helperRecord("booster4", 30)["helper_id"], "booster42");
    EXPECT_EQ(stats().helperRecord("booster4", 40)["helper_id"], "booster4");
    EXPECT_EQ(stats().helperRecord("movesBonus", 0)["helper_id"], "movesBonus")
        << "a special price of 0 is none";
}

TEST_F(StatsControllerTest, TheHelperRecordCarriesTheAttemptThePriceAndTheAfterPurchaseFlagOfItsCurrency) {
    Value record = stats().helperRecord("booster4", 40);
    EXPECT_EQ(record["gameId"], SetupMap::GAME_NAME + "_android");
    EXPECT_EQ(record["level_id"], 7);
    EXPECT_EQ(record["attempt_number"], 2);
    EXPECT_EQ(record["movesAdded"], 0);
    EXPECT_EQ(record["currencyCost"], 40);
    EXPECT_EQ(record["currencyType"], "cash");
    EXPECT_EQ(record["afterPurchase"], false);

    stats().setStatsData("movesAdded", 5);
    // The two flags differ on purpose: booster4 is paid in cash, so a record that read the coins
    // flag would show false.
    stats().setStatsData("buyAfterCashPurchase", true);
    stats().setStatsData("buyAfterCoinsPurchase", false);
    record = stats().helperRecord("booster4", 40);
    EXPECT_EQ(record["movesAdded"], 5);
    EXPECT_EQ(record["afterPurchase"], true);
}

TEST_F(StatsControllerTest, PreparedValuesAnswerTheirDefaultUntilSet) {
    // Without a default the answer for an unset name is null.
    EXPECT_EQ(stats().getStatsData("movesLeftAtEnding"), nullptr);
    EXPECT_EQ(stats().getStatsData("movesLeftAtEnding", 0), 0);
    stats().setStatsData("movesLeftAtEnding", 3);
    EXPECT_EQ(stats().getStatsData("movesLeftAtEnding", 0), 3);
}

}  // namespace
}  // namespace dromly::testing

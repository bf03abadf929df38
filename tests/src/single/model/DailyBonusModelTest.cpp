/*
 * Follows the daily bonus from the loaded record to the credited prize: countdown, choice of a
 * free or paid spin, the reply that names a pay table row, and the credit of that row. The fixture
 * prepares a player, lives, boosters, texts and statistics in a running app. Some tests use the
 * app's own model on the fake clock, others build a separate model on a StallingClock that jumps
 * by uneven amounts. The pay table is static and shared by these models, so a record must be
 * loaded before a row can be looked up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "StallingClock.h"
#include "platform/codec/JsonText.h"
#include "single/controller/StatsController.h"
#include "single/events/DailyBonusEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string RELAY = "https://stats.dromly.test/relay";
// Differs from the default time-out of 100 in bonusRecord(), so a test can tell a restarted
// countdown from one left alone.
constexpr double COOLDOWN = 3600;

// Row 7 comes twice: the first is the one every reader takes.
Value payTable() {
    // The rows cover each kind of award: booster together with coins, coins alone, cash alone and
    // a life. The second row 7 has its id as text and would give 999 coins, so taking the wrong
    // one would show at once.
    return Value::parse(R"([
        {"id": 7, "combination": [2, 2, 2], "award": {"coins": 50, "cash": 0, "helper": "stripes"}},
        {"id": "7", "combination": [4, 4, 4], "award": {"coins": 999, "cash": 0, "helper": ""}},
        {"id": 3, "combination": [0, 1, 2], "award": {"coins": 80, "cash": 0, "helper": ""}},
        {"id": 5, "combination": [3, 3, 3], "award": {"coins": 0, "cash": 5, "helper": ""}},
        {"id": 9, "combination": [8, 8, 8], "award": {"coins": 0, "cash": 0, "helper": "life"}}])");
}

Value bonusRecord(bool freeSpin, Value timeOut = 100) {
    Value record = {{"config", {{"payTable", payTable()}, {"spinCost", 30}, {"spinCostCurrency", "coins"}}},
                    {"freeSpin", freeSpin},
                    {"returnDays", 2},
                    {"dailyBonusCooldown", COOLDOWN}};
    // A null time-out leaves the key out altogether, which is how a test gets a record without a
    // countdown.
    if (!timeOut.is_null())
        record["timeOut"] = timeOut;
    return record;
}

class DailyBonusModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The app has to be running before the models and managers below are filled.
        start();
        user().loadUserData({{"userId", "p1"}, {"coins", 500}, {"cash", 0}});
        user().setToken("tok-1");
        lives().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        Context::helpersModel().loadHelpers(
            Value::parse(R"([["stripes", "preLevel", 900, "coins", false, 0, {}, null, 3]])"));
        // "%0" is replaced by the amount, so a prize of 80 coins reads "80 coins". The booster and
        // life texts are found under "helper_" plus the award's name.
        Context::langManager().loadLangObject({{"helper_stripes", "Stripes"},
                                               {"helper_life", "Life"},
                                               {"panel_dailyBonus_won_coins", "%0 coins"}},
                                              "en");
        // The callback must have run by the time initStats returns. The ASSERT ends a test here if
        // it has not, because the award records could not be checked without the relay.
        bool ready = false;
        Context::statsController().initStats("https://stats.dromly.test/init", RELAY, false,
                                             [&] { ready = true; });
        ASSERT_TRUE(ready);
        // Drops the requests of the set-up, so that a test sees only its own.
        http->clearRequests();
    }

    DailyBonusModel& bonus() { return Context::dailyBonusModel(); }

    // The "award" records sent to the analytics relay.
    std::vector<Value> awardRecords() const { return relayRecords(http->requests(), RELAY, "award"); }
};

// --- The countdown -----------------------------------------------------------------------------

TEST_F(DailyBonusModelTest, TheCountdownTakesTheMeasuredSecondsAndIsNotClampedBelowZero) {
    struct Case {
        double timeOut;
        std::vector<double> jumpsMs;
        std::vector<double> after;
    };
    listen({DailyBonusEvent::CURRENT_TIME_UPDATE});
    // Each tick takes off the time really passed: 10 less 1, 2.5 and 1 second gives 9, 6.5 and
    // 5.5. From 0.3 one second leads to -0.7, and there it stays, since nothing is taken off once
    // the value is no longer above zero.
    for (const Case& c : {Case{10, {1000, 2500, 1000}, {9, 6.5, 5.5}},
                          Case{0.3, {1000, 1000, 1000}, {-0.7, -0.7, -0.7}}, Case{0, {1000, 5000}, {0, 0}}}) {
        SCOPED_TRACE(c.timeOut);
        StallingClock stalled;
        DailyBonusModel model(stalled);
        model.loadDailyBonus(bonusRecord(false, c.timeOut));
        // Cleared after the load, so the count below holds only the updates of the ticks. They go
        // on after the countdown has run out.
        events.clear();
        std::vector<double> seen;
        for (double jump : c.jumpsMs) {
            stalled.jump(jump);
            seen.push_back(model.getTimeToNextDailyBonus());
        }
        ASSERT_EQ(seen.size(), c.after.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.after[i], 1e-9) << "tick " << i;
        EXPECT_EQ(events.size(), c.jumpsMs.size()) << "one update on every tick";
    }
}

TEST_F(DailyBonusModelTest, TheTimerStartsWithTheFirstLoadAndBeatsEverySecondOnTheGameClock) {
    listen({DailyBonusEvent::CURRENT_TIME_UPDATE});
    clock.advance(3 * DailyBonusModel::TICK_MS);
    EXPECT_TRUE(events.empty()) << "no timer before the record is read";
    bonus().loadDailyBonus(bonusRecord(false, 10));
    // Two loads must not leave two timers, which would send 6 updates in three seconds and could
    // take the time off twice. With one timer 10 becomes 7.
    bonus().loadDailyBonus(bonusRecord(false, 10));
    for (int second = 0; second < 3; ++second)
        clock.advance(DailyBonusModel::TICK_MS);
    EXPECT_EQ(events.size(), 3u) << "a second load keeps the one timer";
    EXPECT_NEAR(bonus().getTimeToNextDailyBonus(), 7, 1e-9);
}

TEST_F(DailyBonusModelTest, WithoutATimeOutNoUpdateIsSentAndWithoutARecordTheConfigurationIsEmpty) {
    listen({DailyBonusEvent::CURRENT_TIME_UPDATE});
    // With no time-out in the record the remaining time is NaN and not 0, so a reader can tell
    // "unknown" from "run out".
    bonus().loadDailyBonus(bonusRecord(true, nullptr));
    clock.advance(3 * DailyBonusModel::TICK_MS);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(std::isnan(bonus().getTimeToNextDailyBonus()));
    EXPECT_TRUE(bonus().freeSpin());

    // A null record still counts as loaded. It empties the shared configuration, which makes the
    // spin cost 0, but leaves the free spin flag of the earlier record.
    bonus().loadDailyBonus(nullptr);
    EXPECT_TRUE(bonus().loaded());
    EXPECT_EQ(DailyBonusModel::DAILY_BONUS_CONFIG, Value::object());
    EXPECT_TRUE(bonus().freeSpin()) << "the rest is kept";
    EXPECT_EQ(DailyBonusModel::spinCost(), 0);
}

// --- The spin ----------------------------------------------------------------------------------

TEST_F(DailyBonusModelTest, ASpinAsksForTheFreeOrPaidSpinAndTheAnswerUsesOrChargesIt) {
    // `paid` is the flag expected in the request; `answered` tells which of the two callbacks must
    // run. The last fields give the state after the reply.
    struct Case {
        std::string name;
        bool freeSpin;
        bool videoWon;
        FakeHttpClient::Answer answer;
        bool paid;
        bool answered;
        int32_t awardId;
        int32_t coins;
        bool freeAfter;
        double timeOutAfter;
    };
    const auto error = FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect);
    const auto refused =
        FakeHttpClient::Answer::ok(R"({"error": {"code": "spinRefused", "message": "no spin"}})", 409);
    // A paid spin costs 30, so 500 becomes 470, and only after a good reply: the refused one
    // leaves 500. The unknown id 42 still uses up the free spin and restarts the countdown, but
    // leaves the award id at 0. A reply of "0" counts as a failure and keeps the free spin.
    for (const Case& c : {
             Case{"free", true, false, FakeHttpClient::Answer::ok("7"), false, true, 7, 500, false, COOLDOWN},
             Case{"paid, text id", false, false, FakeHttpClient::Answer::ok(R"("7")"), true, true, 7, 470,
                  false, COOLDOWN},
             Case{"won by a video", false, true, FakeHttpClient::Answer::ok("3"), false, true, 3, 500, false,
                  COOLDOWN},
             Case{"no such row", true, false, FakeHttpClient::Answer::ok("42"), false, true, 0, 500, false,
                  COOLDOWN},
             Case{"failed request", true, false, error, false, false, 0, 500, true, 100},
             Case{"refused paid spin", false, false, refused, true, false, 0, 500, false, 100},
             Case{"false reply", true, false, FakeHttpClient::Answer::ok("0"), false, false, 0, 500, true,
                  100},
         }) {
        SCOPED_TRACE(c.name);
        // The clock is never moved in this test, so the time left is exactly 100 or 3600 and can
        // be compared without a tolerance.
        StallingClock stalled;
        DailyBonusModel model(stalled);
        model.loadDailyBonus(bonusRecord(c.freeSpin));
        // The coins are set again for each case, as the paid case before may have charged them.
        user().loadUserData({{"userId", "p1"}, {"coins", 500}, {"cash", 0}});
        // The record says there is no free spin, but one won locally makes the request unpaid and
        // leaves the coins alone.
        if (c.videoWon)
            model.alterFreeSpinLocal(1);
        http->clearRequests();
        http->queueAnswer(c.answer);
        std::vector<std::string> order;
        // The callback notes the award id at the moment it runs. An id set only afterwards would
        // show as "callback:0".
        model.spinSlots(
            [&](const Value&) { order.push_back("callback:" + std::to_string(model.spinAwardId())); },
            [&] { order.push_back("error"); });
        http->poll();
        ASSERT_EQ(http->requests().size(), 1u);
        EXPECT_THAT(http->requests()[0].url, ::testing::EndsWith("single/awardDailyBonus"));
        EXPECT_EQ(Value::parse(formField(http->requests()[0].body, "data")),
                  Value({{"paid", c.paid}, {"token", "tok-1"}}));
        // Exactly one entry is allowed, so a reply can never lead to both callbacks or to the same
        // one twice.
        EXPECT_THAT(order, ElementsAre(c.answered ? "callback:" + std::to_string(c.awardId) : "error"))
            << "the model's own handler runs first";
        EXPECT_EQ(model.spinAwardId(), c.awardId);
        EXPECT_EQ(user().coins(), c.coins);
        EXPECT_EQ(model.freeSpin(), c.freeAfter);
        EXPECT_EQ(model.getTimeToNextDailyBonus(), c.timeOutAfter);
    }
}

TEST_F(DailyBonusModelTest, TheAwardedRowIsTheFirstOfItsId) {
    bonus().loadDailyBonus(bonusRecord(true));
    EXPECT_EQ(bonus().spinCombination(), std::vector<int32_t>{});
    // The reply is a text here, while the first matching row has a number as its id, so the id has
    // to be converted before the lookup.
    bonus().onSpin(DailyBonusModel::awardIdOf(Value("7")));
    EXPECT_EQ(bonus().spinAwardId(), 7);
    EXPECT_EQ(bonus().spinCombination(), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(bonus().spinCoinsAward(), 50);
    EXPECT_EQ(bonus().spinHelperAward(), "stripes");
    // Compares addresses, not content: the lookup returns a pointer into the shared configuration,
    // and it must point at the first of the two rows 7.
    EXPECT_EQ(DailyBonusModel::payTableRow(7), &DailyBonusModel::DAILY_BONUS_CONFIG["payTable"][0]);
    bonus().onSpin(5);
    EXPECT_EQ(bonus().spinCashAward(), 5);
    bonus().onSpin(42);
    EXPECT_EQ(bonus().spinAwardId(), 5) << "an unknown id keeps the last row";
    // Anything that cannot be read as a number gives 0, and a fraction is cut off, so 7.9 gives 7.
    for (const Value& reply : {Value("abc"), Value(nullptr), Value::array(), Value(7.9)})
        EXPECT_EQ(DailyBonusModel::awardIdOf(reply), reply.is_number() ? 7 : 0) << reply.dump();
}

TEST_F(DailyBonusModelTest, AFreeSpinComesBackOnlyWhenAskedFor) {
    // The half second runs out at the first of the five ticks, so the model has had time to give
    // the spin back if it did so by itself.
    bonus().loadDailyBonus(bonusRecord(false, 0.5));
    clock.advance(5 * DailyBonusModel::TICK_MS);
    EXPECT_FALSE(bonus().freeSpin()) << "the model never gives it back by itself";
    bonus().resetFreeSpin();
    EXPECT_TRUE(bonus().freeSpin());
    bonus().alterFreeSpinLocal(0);
    EXPECT_FALSE(bonus().freeSpin());
}

// --- The prize ---------------------------------------------------------------------------------

TEST_F(DailyBonusModelTest, APrizeCreditsItsBoosterOrLifeOrCoinsButNeverCash) {
    struct Case {
        int32_t rowId;
        int32_t coins;
        int32_t stripes;
        double lives;
        DailyBonusPrize prize;
        std::vector<Value> records;
    };
    auto record = [](const std::string& name, int value, const std::string& type) {
        return Value{{"currency_name", name}, {"currency_val", value}, {"currency_type", type}};
    };
    // Row 7 lists 50 coins beside its booster, but only the booster is credited, so the coins stay
    // at 500. Row 3 has no booster and brings 580. Row 5 holds only cash and gives an empty prize
    // with no record. Row 9 raises the lives from 5 to 6 although there are 5 slots.
    for (const Case& c : {
             Case{7, 500, 1, 5, {1, "booster", "stripes", "Stripes"}, {record("stripes", 1, "booster")}},
             Case{3, 580, 0, 5, {80, "currency", "coins", "80 coins"}, {record("coins", 80, "soft")}},
             Case{5, 500, 0, 5, {0, "", "", ""}, {}},
             Case{9, 500, 0, 6, {1, "booster", "life", "Life"}, {record("life", 1, "life")}},
         }) {
        SCOPED_TRACE(c.rowId);
        // Coins, lives and boosters are put back for each case, because creditPrize() changes the
        // shared models and its effects would add up over the rows.
        bonus().loadDailyBonus(bonusRecord(true));
        user().loadUserData({{"userId", "p1"}, {"coins", 500}, {"cash", 0}});
        lives().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        Context::helpersModel().loadUserHelpers(Value::parse(R"([{"name": "stripes", "amount": 0}])"));
        http->clearRequests();
        // The row is credited directly, without a spin, so the result depends only on the row and
        // on the state set above.
        const DailyBonusPrize prize = DailyBonusModel::creditPrize(*DailyBonusModel::payTableRow(c.rowId));
        EXPECT_EQ(prize.amount, c.prize.amount);
        EXPECT_EQ(prize.category, c.prize.category);
        EXPECT_EQ(prize.name, c.prize.name);
        EXPECT_EQ(prize.text, c.prize.text);
        EXPECT_EQ(user().coins(), c.coins);
        EXPECT_EQ(user().cash(), 0) << "cash is never credited";
        EXPECT_EQ(Context::helpersModel().getAmount("stripes"), c.stripes);
        EXPECT_EQ(lives().lives(), c.lives) << "a life is added at full lives too";
        std::vector<Value> seen;
        for (const Value& sent : awardRecords()) {
            EXPECT_EQ(sent["award_type"], "daiy_bonus");
            // Only the three fields that vary with the prize are copied for the comparison; the
            // award type is the same for each record and is checked on its own.
            seen.push_back({{"currency_name", sent["currency_name"]},
                            {"currency_val", sent["currency_val"]},
                            {"currency_type", sent["currency_type"]}});
        }
        EXPECT_THAT(seen, ElementsAreArray(c.records)) << "one record per prize, sent at once";
    }
}

TEST_F(DailyBonusModelTest, AWonBoosterIsAnnouncedAndKeptOnTheDevice) {
    // Starts from 2 and not 0, so the 3 at the end can come only from adding the prize to the
    // amount held before.
    Context::helpersModel().loadUserHelpers(Value::parse(R"([{"name": "stripes", "amount": 2}])"));
    listen({"helpersDataChange", "helperDataChange"});
    bonus().loadDailyBonus(bonusRecord(true));
    DailyBonusModel::creditPrize(*DailyBonusModel::payTableRow(7));
    EXPECT_FALSE(events.empty()) << "the views hear of the new booster";

    // The next launch reads the device copy back over a fresh catalogue.
    const Value stored = deviceRecord()["helpers"];
    // The device copy was taken before the catalogue is loaded again, so the amount read back
    // below is the one the credit had stored.
    Context::helpersModel().loadHelpers(
        Value::parse(R"([["stripes", "preLevel", 900, "coins", false, 0, {}, null, 3]])"));
    Context::helpersModel().loadUserHelpers(stored);
    EXPECT_EQ(Context::helpersModel().getAmount("stripes"), 3);
}

}  // namespace
}  // namespace dromly::testing

/*
 * Follows statistics records from the moment they are made, through the waiting list "awsStats" in
 * the stored user record, to the posts the fake HTTP client collects. A test calls initStats()
 * first, since its endpoints decide the route: with a relay the waiting records are posted there,
 * without one credentials are fetched from the init endpoint. Some records only wait, others send
 * the whole list at once. Answers are handled when the client is polled, and timers run when the
 * fake clock is advanced.
 */
#include <gtest/gtest.h>

#include "core/managers/StorageManager.h"
#include "platform/codec/Digest.h"
#include "platform/storage/AppStorage.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "tests/src/core/managers/StorageTestSupport.h"
#include "tests/src/core/service/ServiceTestSupport.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::Value;

const std::string INIT = "https://stats.dromly.test/init";
const std::string RELAY = "https://stats.dromly.test/relay";
// In milliseconds, the unit of the test clock.
constexpr double HOUR = 3600000;

// Analytics of a started phone game for the player "u1" without a token.
class StatsSendingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        SetupMap::EXPERIMENT_ID = "exp7";
        startMobile(androidFacts(), 1080, 2340);
        firstContext();
        Context::userModel().setUserId("u1");
        Context::helpersModel().loadHelpers(Value::parse(R"([
            ["name", "inGame", 40, "cash", false, 1, {"specialCost": 30}, null, 3]])"));
        // Accepts every request; tests about failures or credentials put their own responder in
        // its place.
        http->setResponder([](const platform::HttpRequest&) { return FakeHttpClient::Answer::ok("1"); });
    }
    void TearDown() override {
        SetupMap::EXPERIMENT_ID.reset();
        // Some tests switch statistics off in this static, which would silence the tests after
        // them if it weren't put back.
        SetupMap::SEND_STATS = true;
        ShellFixture::TearDown();
    }

    StatsController& stats() { return Context::statsController(); }
    // A mutable reference, so tests can plant credentials or erase the waiting list directly.
    Value& record() { return Context::storageManager().getUserData(); }
    std::vector<platform::HttpRequest> postsTo(const std::string& url) const {
        std::vector<platform::HttpRequest> found;
        for (const auto& request : http->requests())
            if (request.url == url)
                found.push_back(request);
        return found;
    }
    // The "data" form field holds the records as JSON. at() throws if there are fewer relay posts
    // than asked for, so a missing post fails the test.
    Value postedRecords(std::size_t index = 0) const {
        return Value::parse(formField(postsTo(RELAY).at(index).body, "data"));
    }
    // The expiry is stored in whole seconds, so truncation can bring it forward by just under a
    // second; tests near a limit leave a full second of room. A negative `ms` gives credentials
    // that have already expired.
    void credentialsExpiringIn(double ms) {
        record()[StatsController::STORED_CREDENTIALS] = {
            {"AccessKeyId", "AK"},
            {"SecretAccessKey", "SK-secret"},
            {"SessionToken", "ST"},
            {"Expiration", std::trunc((clock.wallMilliseconds() + ms) / 1000)}};
    }
};

TEST_F(StatsSendingTest, ARelayPostCarriesTheWaitingRecordsInOrderSignedForAPlayerWithoutToken) {
    stats().initStats(INIT, RELAY, false);
    // The clock stands still until a test moves it, so all three records must carry this same
    // time.
    const double now = clock.wallMilliseconds();
    // Awards only join the waiting list; the level start further down is what sends them, along
    // with its own record.
    stats().awardStat("coins", 100, "purchase", StatsController::STATS_CURRENCY_TYPE_SOFT, false);
    stats().awardStat("cash", 5, "purchase", StatsController::STATS_CURRENCY_TYPE_HARD, false);
    EXPECT_TRUE(postsTo(RELAY).empty());
    EXPECT_EQ(record()["awsStats"].size(), 2u) << "kept on the device until sent";
    stats().levelStartStat();

    ASSERT_EQ(postsTo(RELAY).size(), 1u);
    const std::string body = postsTo(RELAY)[0].body;
    EXPECT_EQ(formField(body, "userId"), "u1");
    EXPECT_EQ(formField(body, "token"), "null");
    // The hash covers the token followed by the user id. A missing token counts as the text
    // "null", which gives "null" + "u1" = "nullu1".
    EXPECT_EQ(formField(body, "hash"), platform::Digest::md5Hex("nullu1"));
    Value sent = postedRecords();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["currency_name"], "coins");
    EXPECT_EQ(sent[1]["currency_name"], "cash");
    EXPECT_EQ(sent[2]["type"], "attempts");
    for (const Value& each : sent) {
        EXPECT_EQ(each["uid"], "u1");
        EXPECT_EQ(each["timestamp"], std::trunc(now / 1000));
        EXPECT_EQ(each["platform"], "Android");
        EXPECT_EQ(each["experiment_id"], "exp7");
        EXPECT_EQ(each["gameId"], "dromly_android");
    }
    EXPECT_EQ(sent[0]["level_id"], -1) << "no level given";
    EXPECT_FALSE(record().contains("awsStats")) << "the device list is emptied by the send";
}

TEST_F(StatsSendingTest, WhatIsRecordedAndWhatIsNot) {
    struct Case {
        const char* name;
        std::string init;
        bool sendStats;
        std::function<void(StatsController&)> make;
        std::size_t records;
    };
    const std::vector<Case> cases = {
        {"an award of 0", INIT, true,
         [](StatsController& s) { s.awardStat("coins", 0, "purchase", "soft", false); }, 0},
        {"an award without a name", INIT, true,
         [](StatsController& s) { s.awardStat("", 3, "purchase", "soft", false); }, 0},
        {"no init endpoint", "", true,
         [](StatsController& s) { s.awardStat("coins", 3, "purchase", "soft", false); }, 0},
        {"statistics off", INIT, false,
         [](StatsController& s) { s.awardStat("coins", 3, "purchase", "soft", false); }, 0},
        {"the slot machine's prize", INIT, true,
         [](StatsController& s) {
             s.awardStat("colorBomb", 1, StatsController::AWARD_DAILY_BONUS_SLOT,
                         StatsController::STATS_CURRENCY_TYPE_BOOSTER, false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the counts would add up from one case to the next.
        record().erase("awsStats");
        SetupMap::SEND_STATS = c.sendStats;
        stats().initStats(c.init, RELAY, false);
        c.make(stats());
        // The default covers the cases that record nothing, where the list may not exist at all.
        EXPECT_EQ(record().value("awsStats", Value::array()).size(), c.records);
    }
    // Reads the record left behind by the last case, so the slot machine case has to stay at the
    // end of the table.
    EXPECT_EQ(record()["awsStats"][0]["award_type"], "daiy_bonus");
}

TEST_F(StatsSendingTest, ABoosterBoughtAtItsSpecialPriceGoesOutWithATwo) {
    stats().initStats(INIT, RELAY, false);
    Context::userModel().setCurrentLevel(4);
    // 30 is the special cost of "name", hence "name2" in the record. This call sends at once,
    // without a level start.
    stats().helperStat("name", 30);
    ASSERT_EQ(postsTo(RELAY).size(), 1u);
    EXPECT_EQ(postedRecords()[0]["helper_id"], "name2");
    EXPECT_EQ(postedRecords()[0]["type"], "helper");
}

TEST_F(StatsSendingTest, APostThatNeverReachedTheRelayKeepsItsRecordsForTheNext) {
    stats().initStats(INIT, RELAY, false);
    // The connection fails, so the records taken for the post have to come back to the waiting
    // list.
    http->setResponder([](const platform::HttpRequest&) {
        return FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect);
    });
    stats().levelStartStat();
    // The failure reaches the controller only here; before the poll the post is still open.
    http->poll();
    ASSERT_EQ(record()["awsStats"].size(), 1u);
    EXPECT_EQ(record()["awsStats"][0]["type"], "attempts");

    // A status of 500 is still an answer, so unlike a failed connection it must not bring the
    // records back. Otherwise the next post would send them twice.
    http->setResponder([](const platform::HttpRequest&) { return FakeHttpClient::Answer::ok("", 500); });
    stats().mobileMergeStat("g_GUEST_1");
    http->poll();
    ASSERT_EQ(postsTo(RELAY).size(), 2u);
    Value second = postedRecords(1);
    // The kept record goes first and the new one after it, so the order of recording survives a
    // failed post.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["type"], "attempts");
    EXPECT_EQ(second[1]["type"], "mobile_merge");
    EXPECT_EQ(second[1]["guestId"], "g_GUEST_1");
    EXPECT_FALSE(record().contains("awsStats")) << "the relay answered: the records reached it";
}

TEST_F(StatsSendingTest, WithoutARelayCredentialsAreFetchedAndEachSendEmptiesTheList) {
    // The expiry lies far ahead, so no second fetch is due during this test.
    http->setResponder([](const platform::HttpRequest&) {
        return FakeHttpClient::Answer::ok(
            R"({"AccessKeyId":"AK","SecretAccessKey":"SK-secret","SessionToken":"ST","Expiration":99999999999})");
    });
    int ready = 0;
    // The empty relay address selects the credentials route. The callback waits for the answer:
    // `ready` is 0 before the poll and 1 after it.
    stats().initStats(INIT, "", false, [&ready] { ++ready; });
    ASSERT_EQ(postsTo(INIT).size(), 1u);
    EXPECT_EQ(formField(postsTo(INIT)[0].body, "hash"), platform::Digest::md5Hex("nullu1"));
    EXPECT_EQ(ready, 0);
    http->poll();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(record()["awsAuth"]["AccessKeyId"], "AK");
    // Written out first, so that the file read next holds the current record and the search for
    // the secret means something.
    Context::storageManager().flushData();
    const Value usersFile = decodeStored(platform::AppStorage(), SetupMap::STORAGE_NAME);
    EXPECT_EQ(usersFile.dump().find("SK-secret"), std::string::npos)
        << "credentials stay in the protected store";

    stats().levelStartStat();
    EXPECT_FALSE(record().contains("awsStats"));
    // The send uses the credentials it already has, so the init endpoint still has just the first
    // request.
    EXPECT_EQ(postsTo(INIT).size(), 1u);
    EXPECT_TRUE(postsTo(RELAY).empty()) << "nothing is posted";
}

TEST_F(StatsSendingTest, StoredCredentialsAreUsedWhileTheyHoldForMoreThanTwoHours) {
    // Three hours left minus the two-hour margin puts the next fetch one hour from now. The clock
    // first stops a second short of that, with no request, then goes one second past it, with one.
    credentialsExpiringIn(3 * HOUR);
    int ready = 0;
    stats().initStats(INIT, "", false, [&ready] { ++ready; });
    // Usable stored credentials need no request, so the callback has run before initStats()
    // returns.
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(postsTo(INIT).empty());
    clock.advance(HOUR - 1000);
    EXPECT_TRUE(postsTo(INIT).empty());
    clock.advance(2000);
    EXPECT_EQ(postsTo(INIT).size(), 1u) << "fetched again two hours before they expire";

    // One second under the two-hour margin, and a month past expiry: both must be fetched anew at
    // once.
    for (double left : {2 * HOUR - 1000, -30 * 24 * HOUR}) {
        // Counted relative to this value, since the earlier steps have already left requests in
        // the list.
        const std::size_t before = postsTo(INIT).size();
        credentialsExpiringIn(left);
        stats().initStats(INIT, "", false);
        EXPECT_EQ(postsTo(INIT).size(), before + 1) << left;
    }
}

TEST_F(StatsSendingTest, TheOnlinePingRunsOnTheFrameClockOnceHoweverOftenItStarts) {
    // The setting is in seconds: 60 here matches the 60000 ms the clock is advanced by.
    Context::registerConfig({{"ONLINE_USER_PING", 60}});
    // Gathers the initialLogin flag of each ping over all relay posts, in the order sent, and
    // skips other records.
    auto pings = [this] {
        std::vector<bool> initial;
        for (std::size_t i = 0; i < postsTo(RELAY).size(); ++i)
            for (const Value& each : postedRecords(i))
                if (each["type"] == "log_online_users")
                    initial.push_back(each["initialLogin"].get<bool>());
        return initial;
    };
    StatsController& s = stats();
    // With a relay the callback runs inside initStats(), so the first ping is already posted on
    // the next line. Starting sends a ping marked as initial; the timer's pings are not.
    s.initStats(INIT, RELAY, false, [&s] { s.startOnlinePinging(); });
    EXPECT_EQ(pings(), (std::vector<bool>{true}));
    EXPECT_EQ(postedRecords()[0]["app_version"], SetupMap::VERSION);
    clock.advance(60000);
    EXPECT_EQ(pings(), (std::vector<bool>{true, false}));

    // Starting again sends one more initial ping and must replace the running timer. If both
    // timers ran, the next minute would add two false entries instead of one.
    s.initStats(INIT, RELAY, false, [&s] { s.startOnlinePinging(); });
    clock.advance(60000);
    EXPECT_EQ(pings(), (std::vector<bool>{true, false, true, false})) << "one ping timer";
}

TEST_F(StatsSendingTest, WithStatisticsOffNothingIsStoredSentOrPinged) {
    SetupMap::SEND_STATS = false;
    Context::registerConfig({{"ONLINE_USER_PING", 60}});
    int ready = 0;
    stats().initStats(INIT, RELAY, false, [&ready] { ++ready; });
    stats().levelStartStat();
    // Two full ping periods, so a timer that had been started would have shown itself.
    clock.advance(120000);
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(postsTo(INIT).empty());
    EXPECT_TRUE(postsTo(RELAY).empty());
    EXPECT_FALSE(record().contains("awsStats"));
}

TEST_F(StatsSendingTest, EitherInstanceSendsEverythingWaiting) {
    stats().initStats(INIT, RELAY, false);
    // The two instances have their own endpoints and session hashes but share the waiting list in
    // the user record. The award made through the first therefore leaves with the post of the
    // second, ahead of its own record.
    StatsController& xPromo = Context::xPromoStatsController();
    xPromo.initStats("https://stats.dromly.test/xinit", "https://stats.dromly.test/xrelay", false);
    stats().awardStat("coins", 10, "purchase", "soft", false);
    xPromo.xPromoStat("otherGame", "more_games");
    ASSERT_EQ(postsTo("https://stats.dromly.test/xrelay").size(), 1u);
    // Parsed by hand because postedRecords() looks only at the first instance's relay.
    Value sent = Value::parse(formField(postsTo("https://stats.dromly.test/xrelay")[0].body, "data"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["type"], "xpromo_stats");
    EXPECT_EQ(sent[1]["src_platform"], "mobile");
    EXPECT_EQ(sent[1]["session_hash"], xPromo.getStatsData("session_hash"));
    EXPECT_NE(xPromo.getStatsData("session_hash"), stats().getStatsData("session_hash"));
    EXPECT_EQ(sent[1]["session_hash"].get<std::string>().size(), 32u);
}

}  // namespace
}  // namespace dromly::testing

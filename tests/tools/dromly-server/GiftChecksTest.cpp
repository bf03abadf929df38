// The trusted side of the lives friends send each other and of the lives the
// device adds: a gift comes from the session that posts it and once per the
// game's wait, and a life is paid only for what earned it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ReturningPlayer.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/SocialServer.h"

namespace {

using platform::Value;

// Al is friends with Bea and Cid; Dee plays but is nobody's friend.
const Value ACCOUNTS = {{{"id", "1001"}, {"name", "Al"}, {"friends", {"1002", "1003"}}},
                        {{"id", "1002"}, {"name", "Bea"}},
                        {{"id", "1003"}, {"name", "Cid"}},
                        {{"id", "1004"}, {"name", "Dee"}}};

// A statement run on the server's database, as an engineer would run it.
void execute(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class GiftChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.startWith(client, ACCOUNTS, {"1001", "1002", "1003", "1004"}));
    }
    std::size_t giftsTo(const std::string& id) const { return server.giftsTo(id); }
    Value batch(const std::string& id, const std::vector<std::pair<const char*, Value>>& calls) {
        Value list = Value::array();
        for (const auto& [endpoint, params] : calls)
            list.push_back(servertest::queuedCall(endpoint, params));
        return servertest::callApi(client, server, "processCalls", list, id);
    }
    double lives(const std::string& id) {
        return servertest::callApi(client, server, "single/getLives", Value::object(), id)["lives"]
            .get<double>();
    }

    TempFolder folder;
    servertest::SocialServer server{folder.path()};
    platform::CurlHttpClient client;
};

// One after another, as the posts reach the server: each either keeps one
// gift or changes nothing.
TEST_F(GiftChecksTest, AGiftComesFromTheSendersOwnSessionAndALifeOncePerWait) {
    struct Case {
        const char* what;
        std::string from, to;
        std::optional<std::string> token;
        int status;
        std::size_t giftsToRecipient;
    };
    const std::vector<Case> cases = {
        {"Al's life to Bea", "1001", "1002", std::nullopt, 200, 1},
        {"the same life sent again at once", "1001", "1002", std::nullopt, 409, 1},
        {"Al's life to Cid, another friend", "1001", "1003", std::nullopt, 200, 1},
        {"Bea's life to Al: her own wait", "1002", "1001", std::nullopt, 200, 1},
        {"Al named by Dee, with Dee's token", "1001", "1002", "token-1004", 403, 1},
        {"Al named without a token", "1001", "1003", "", 403, 1},
        {"Al named with a made-up token", "1001", "1003", "token-1001x", 403, 1},
        {"a sender the server never saw", "9999", "1002", "token-9999", 403, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(servertest::sendGift(client, server, c.from, c.to, "life", c.token), c.status) << c.what;
        EXPECT_EQ(giftsTo(c.to), c.giftsToRecipient) << c.what;
    }
    // A new session replaces the old one: its token no longer sends.
    servertest::callApi(client, server, "single/initGame",
                        {{"token", "fresh-1001"}, {"ver", "v10.0.680"}, {"platform", "Android"}}, "1001");
    EXPECT_EQ(servertest::sendGift(client, server, "1001", "1003", "life"), 403) << "the old token";
    EXPECT_EQ(servertest::sendGift(client, server, "1001", "1003", "life", "fresh-1001"), 409)
        << "the new token, but Cid's wait still runs";
    EXPECT_EQ(giftsTo("1003"), 1u);
}

// The wait is the game's own: a life sent more than a day ago no longer
// stands in the way of the next.
TEST_F(GiftChecksTest, ALifeSentBeforeTheWaitRanOutIsRefusedAndOneAfterItPasses) {
    auto sentAgo = [&](double hours) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const long long at = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() -
                             static_cast<long long>(hours * 3600 * 1000);
        execute(server.database(), "DELETE FROM gifts");
        execute(server.database(),
                "INSERT INTO gifts (from_user, to_user, gift, quantity, sent_at, deleted) VALUES "
                "('1001', '1002', 'life', 1, " +
                    std::to_string(at) + ", 1)");
    };
    struct Case {
        double hoursAgo;
        int status;
    };
    for (const Case& c : {Case{1, 409}, Case{23.9, 409}, Case{24.1, 200}, Case{72, 200}}) {
        sentAgo(c.hoursAgo);
        EXPECT_EQ(servertest::sendGift(client, server, "1001", "1002"), c.status)
            << c.hoursAgo << " hours ago";
    }
}

// A life the device adds on its own word, in every order a device or a
// forger may send it: only a won level's life back and the lives bar's life
// after its paid video pay, each once.
TEST_F(GiftChecksTest, ALifeIsPaidOnlyForTheEventThatEarnedIt) {
    servertest::playOnTheServer(client, server, "1004", 3, 3);
    const Value addLife = nullptr;
    auto level = [](int number, int stars) {
        return Value{
            {"levelNo", number}, {"score", stars ? 1000 : 0}, {"stars", stars}, {"fails", 0}, {"fuuu", 0}};
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Value>> calls;
        std::vector<std::string> outcomes;
        double livesAfter;
    };
    const std::string due = "refused: no life is due";
    const Value removeLife = Value::object();
    const std::vector<Case> cases = {
        {"a forged life", {{"single/addLife", addLife}}, {due}, 2},
        {"a won level, then its life twice",
         {{"single/saveUserData", level(4, 1)}, {"single/addLife", addLife}, {"single/addLife", addLife}},
         {"applied", "applied", due},
         3},
        {"a lost level, then a life",
         {{"single/saveUserData", level(5, 0)}, {"single/addLife", addLife}},
         {"applied", due},
         3},
        {"a won level's life claimed after the next level started",
         {{"single/saveUserData", level(5, 2)},
          {"single/removeLife", removeLife},
          {"single/addLife", addLife}},
         {"applied", "applied", due},
         2},
        {"a life before the video it claims",
         {{"single/addLife", addLife}, {"setPlacement", {{"name", "adLives"}}}},
         {due, "applied"},
         3},
        {"the video's extra life, then another",
         {{"single/addLife", addLife}, {"single/addLife", addLife}},
         {"applied", due},
         4},
    };
    for (const Case& c : cases) {
        const Value reply = batch("1004", c.calls);
        std::vector<std::string> outcomes;
        for (const Value& result : reply["results"])
            outcomes.push_back(result["outcome"].get<std::string>());
        EXPECT_EQ(outcomes, c.outcomes) << c.what << ": " << reply.dump();
        EXPECT_NEAR(lives("1004"), c.livesAfter, 0.01) << c.what;
    }
}

}  // namespace

/*
 * Drives a ServiceCaller over a real curl client against a server process on a temporary database,
 * then reads that database to see which calls arrived, in what order and in which batches. Calls
 * enter the queue through postAPI, wait there while the server is stopped, killed or answering
 * 413, and leave it once a server has answered for them. The fixture's record holds the queue, and
 * the static API_PATH decides which server the next batch goes to, so a test that changes servers
 * must set it before sending. Each test starts by signing up a fresh guest, under whose id the
 * later calls are sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "core/service/ServiceCaller.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::ServiceCaller;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

// The caller with the active user's record in the open, against the real
// server; sending is never disabled here, the server being down is.
class CallQueueTest : public ::testing::Test {
protected:
    // The order matters: signUp already sends a call, so the HTTP client and the URL must be in
    // place first. An empty id means the sign-up failed, and the test stops here rather than send
    // calls for no player.
    void SetUp() override {
        ServiceCaller::setHttpClient(client);
        ASSERT_TRUE(server.start());
        ServiceCaller::API_PATH = server.url();
        guest = signUp();
        ASSERT_FALSE(guest.empty());
        caller.setUserId(guest);
    }
    // The HTTP client and API_PATH are static, so without a reset they would outlive this
    // fixture's server and reach the next test.
    void TearDown() override { servertest::resetCaller(); }

    // Asks for a start-up as "unidentified" with a null token and returns the id the server hands
    // out. Either callback ends the wait; on failure the result is an empty string.
    std::string signUp() {
        std::optional<Value> reply;
        bool failed = false;
        caller.setUserId("unidentified");
        caller.callAPI("single/initGame", {{"token", nullptr}, {"ver", "v10.0.680"}, {"platform", "Android"}},
                       {[&](const Value& r) { reply = r; }}, {[&] { failed = true; }});
        servertest::runUntil(*client, [&] { return reply || failed; });
        return reply ? (*reply)["userData"]["userId"].get<std::string>() : "";
    }

    void queueLevel(int level) {
        caller.postAPI("single/saveUserData",
                       {{"levelNo", level}, {"score", 100 * level}, {"stars", 1}, {"fails", 0}, {"fuuu", 0}});
    }
    // Level results queued without sending, a batch of over 9 KiB.
    void queueLevelsPostponed(int count) {
        for (int level = 1; level <= count; ++level) {
            caller.postAPI(
                "single/saveUserData",
                {{"levelNo", level}, {"score", 100 * level}, {"stars", 1}, {"fails", 0}, {"fuuu", 0}}, true);
        }
        // 9216 is above the 8192-byte body limit one test gives its server, so a batch that passes
        // this check cannot go there in one piece.
        ASSERT_GT(caller.batchObject().dump().size(), 9216u);
    }
    // Puts the stored level numbers in one string, with "!" after any call not applied: levels 1
    // and 2 give "1 2 ", or "1 2! " if the second was refused. One comparison with levelsUpTo thus
    // checks order, completeness and outcome.
    std::string storedLevels() {
        std::string levels;
        for (const auto& call : storedCalls())
            levels += call[2] + (call[3] == "applied" ? " " : "! ");
        return levels;
    }
    static std::string levelsUpTo(int count) {
        std::string levels;
        for (int level = 1; level <= count; ++level)
            levels += std::to_string(level) + " ";
        return levels;
    }
    // Sends the queue and waits until the round has ended, however it did.
    void sendQueue() {
        bool done = false;
        // Both callbacks end the wait, so returning says nothing about success; the tests look at
        // the queue and the database for that.
        caller.executePostCalls({[&](const Value&) { done = true; }}, {[&] { done = true; }});
        servertest::runUntil(*client, [&] { return done; });
        settle();
    }
    void settle() {
        servertest::runUntil(*client, [&] { return client->pending() == 0; });
    }
    // Columns by index: 0 the batch's request id, 1 the endpoint, 2 the level, 3 the outcome, in
    // the order stored. The sign-up leaves no row, since tests expect an empty result before any
    // level is sent.
    Rows storedCalls() {
        return servertest::rows(server.database(),
                                "SELECT request_id, endpoint, json_extract(params, '$.levelNo'), outcome "
                                "FROM calls ORDER BY id");
    }

    // Declared before the server, whose database path lies in it, and so destroyed after it.
    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    std::shared_ptr<platform::CurlHttpClient> client = std::make_shared<platform::CurlHttpClient>();
    Value record = Value::object();
    // The first function returns the record by reference, so what the caller queues lands in the
    // fixture's own object and can be read there as "callsQueue".
    ServiceCaller caller{[this]() -> Value& { return record; }, [] {}, [] { return false; }};
    std::string guest;
};

TEST_F(CallQueueTest, CallsQueuedWhileTheServerIsDownReachItInOrderInOneBatch) {
    server.stop();
    // Neither ascending nor descending, so a queue sorted by level would not pass for one kept in
    // order.
    for (int level : {3, 1, 2}) {
        queueLevel(level);
        settle();
    }
    EXPECT_EQ(caller.queueObject().size(), 3u) << "nothing reached the server, so nothing is dropped";
    EXPECT_TRUE(storedCalls().empty());

    // The same port again, so API_PATH still points at the server.
    ASSERT_TRUE(server.start(server.port()));
    std::optional<Value> reply;
    caller.executePostCalls({[&](const Value& r) { reply = r; }});
    servertest::runUntil(*client, [&] { return reply.has_value(); });
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["processed"], 3);
    EXPECT_FALSE(caller.hasCallsInQueue());

    Rows calls = storedCalls();
    ASSERT_EQ(calls.size(), 3u);
    std::set<std::string> batches;
    for (const auto& call : calls)
        batches.insert(call[0]);
    EXPECT_EQ(batches.size(), 1u) << "one batch";
    EXPECT_EQ(calls[0][2] + calls[1][2] + calls[2][2], "312") << "in the order they were queued";
    for (const auto& call : calls)
        EXPECT_EQ(call[3], "applied");
    EXPECT_EQ(
        servertest::rows(
            server.database(),
            "SELECT json_extract(user_record, '$.levelNums') FROM players WHERE user_id = '" + guest + "'"),
        (Rows{{"[3,1,2]"}}));
}

TEST_F(CallQueueTest, AServerKilledDuringABatchLosesNoCallTheClientSawAcknowledged) {
    // The kill lands after the last batch left: at once, or after the
    // client moved it on a little, so it finds the server before, during or
    // after its work on it.
    int level = 0;
    // The level counter runs on across the three kills: they send levels 1 to 4, 5 to 8 and 9 to
    // 12, so a stored level names exactly one call.
    for (int pollsBeforeKill : {0, 1, 3}) {
        SCOPED_TRACE(pollsBeforeKill);
        std::vector<int> acknowledged;
        for (int round = 1; round <= 4; ++round) {
            bool answered = false;
            int sentLevel = ++level;
            caller.postAPI("single/saveUserData",
                           {{"levelNo", sentLevel}, {"score", 100}, {"stars", 1}, {"fails", 0}, {"fuuu", 0}},
                           false, {[&, sentLevel](const Value& reply) {
                               if (!reply.is_null())
                                   acknowledged.push_back(sentLevel);
                               answered = true;
                           }},
                           {[&] { answered = true; }});
            // Only the fourth call is left unanswered when the kill comes; the three before it
            // were waited for, hence at least three acknowledgements below.
            if (round == 4) {
                for (int i = 0; i < pollsBeforeKill; ++i)
                    client->wait(1);
                server.kill9();
                break;
            }
            servertest::runUntil(*client, [&] { return answered; });
        }
        settle();
        EXPECT_GE(acknowledged.size(), 3u);

        ASSERT_TRUE(server.start(server.port()));
        std::set<std::string> levels;
        for (const auto& call : storedCalls())
            levels.insert(call[2]);
        for (int acked : acknowledged)
            EXPECT_TRUE(levels.contains(std::to_string(acked)))
                << "acknowledged level " << acked << " was lost";
        EXPECT_EQ(servertest::rows(server.database(), "PRAGMA integrity_check"), (Rows{{"ok"}}));
        // The player's record and the calls log agree: a batch is stored
        // whole or not at all.
        Rows record = servertest::rows(
            server.database(),
            "SELECT json_array_length(user_record, '$.levelNums') FROM players WHERE user_id = '" + guest +
                "'");
        ASSERT_EQ(record.size(), 1u);
        // The set counts a level once even if it had two rows, and the player's list must have the
        // same length.
        EXPECT_EQ(record[0][0], std::to_string(levels.size()));
        // What the client still holds goes with the next batch.
        caller.executePostCalls();
        settle();
    }
}

TEST_F(CallQueueTest, ABatchTooLargeForTheServerGoesInHalvesAndArrivesWholeInOrder) {
    queueLevelsPostponed(72);
    // The same players, served with a body limit below the batch.
    server.stop();
    // It opens the first server's database, so the guest is known to it; the first server is
    // stopped before that. It has its own port, hence the new API_PATH.
    servertest::ServerProcess small(server.database(), {"--max-body", "8192"});
    ASSERT_TRUE(small.start());
    ServiceCaller::API_PATH = small.url();
    sendQueue();
    EXPECT_FALSE(caller.hasCallsInQueue());
    EXPECT_EQ(storedLevels(), levelsUpTo(72)) << "every call stored once, in the order queued";
    std::set<std::string> batches;
    for (const auto& call : storedCalls())
        batches.insert(call[0]);
    EXPECT_GE(batches.size(), 2u) << "in pieces the server could take";
}

TEST_F(CallQueueTest, ABatchAServerRefusedWith413IsKeptWholeAndReachesTheNextServerInOrder) {
    queueLevelsPostponed(72);
    // Answers 413 whatever the size, so halving never helps and the caller has to give up with its
    // queue intact.
    LoopbackHttpServer standIn;
    standIn.answerWith(413, R"({"error":"bodyTooLarge","message":"the request body is over the limit"})");
    ServiceCaller::API_PATH = standIn.url("");
    int failures = 0;
    caller.executePostCalls({}, {[&] { ++failures; }});
    servertest::runUntil(*client, [&] { return failures > 0; });
    settle();
    // Several requests were refused, yet the caller reports the failure once for the whole round.
    EXPECT_EQ(failures, 1);
    EXPECT_GE(standIn.received().size(), 2u) << "tried again in halves";
    EXPECT_EQ(caller.queueObject().size(), 72u) << "the server answered for none of them";
    EXPECT_EQ(record["callsQueue"].size(), 72u);
    EXPECT_TRUE(storedCalls().empty());

    ServiceCaller::API_PATH = server.url();
    sendQueue();
    EXPECT_FALSE(caller.hasCallsInQueue());
    EXPECT_EQ(storedLevels(), levelsUpTo(72));
}

}  // namespace

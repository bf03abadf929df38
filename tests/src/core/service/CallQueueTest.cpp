/*
 * Runs calls through the ServiceCaller queue and compares the batch a server received with the
 * queue in memory and its copy under callsQueue in the record. postAPI stores a call, then sends
 * the whole queue as one batch unless sending is disabled, a batch is already out or the call is
 * postponed. How that batch ends decides which calls leave the queue. The fixture tests talk to a
 * loopback server, while the transport failure, credential and dispose tests use a fake client.
 * API path and client are static, so they must be set before a call goes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "core/service/ServiceCaller.h"
#include "platform/net/FakeHttpClient.h"

using namespace dromly;
using platform::Value;

namespace {

// Expected form of one queue entry, the same in the record and in the batch on the wire. Null
// parameters stay null here, unlike in callAPI, which sends an empty object for them.
Value stored(const char* endpoint, const Value& params) {
    return Value::object(
        {{"endpoint", endpoint}, {"params", params}, {"isEncrypted", false}, {"pendingAnswer", false}});
}

class CallQueueTest : public ::testing::Test, public LoopbackCallerFixture {
protected:
    // Decodes the form field of request number index, counted from zero, and parses its JSON. If
    // too few requests arrived it yields a plain string, which equals no expected array, so the
    // comparison fails with a readable value instead of reading past the end.
    Value batchSent(std::size_t index) {
        auto received = server.received();
        if (index >= received.size())
            return "<not sent>";
        EXPECT_EQ(received[index].target, "/api/processCalls");
        return Value::parse(formField(received[index].body, "data"));
    }
    // API_PATH is static, so the redirection lasts until a test assigns the server's own URL
    // again.
    void pointAtNothing() {
        ServiceCaller::API_PATH = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/api";
    }
};

TEST_F(CallQueueTest, CallsQueuedOfflineAreStoredThenSentInOneBatchInOrder) {
    disabled = true;
    int callbacks = 0;
    caller.postAPI("single/completeLevel", Value::parse(R"({"level":4,"score":1200})"), false,
                   {[&](const Value& reply) {
                       // Null stands for the missing server reply. The handler runs inside
                       // postAPI, since the count is checked below before the loop has turned.
                       EXPECT_TRUE(reply.is_null());
                       ++callbacks;
                   }});
    caller.postAPI("single/useHelper", Value::parse(R"({"helper":"hammer"})"));
    EXPECT_EQ(callbacks, 1) << "a call that cannot go out calls back at once";
    const Value expected =
        Value::array({stored("single/completeLevel", Value::parse(R"({"level":4,"score":1200})")),
                      stored("single/useHelper", Value::parse(R"({"helper":"hammer"})"))});
    EXPECT_EQ(record["callsQueue"], expected);
    // One flush for each of the two stored calls, so the first is written out without waiting for
    // the second.
    EXPECT_EQ(flushes, 2);
    // Requests leave asynchronously, so an empty list means something only after the loop has had
    // time to run.
    settle();
    EXPECT_TRUE(server.received().empty());

    // The network returns.
    disabled = false;
    server.answerWith(200, "[]");
    caller.executePostCalls();
    runUntilRequests(1);
    EXPECT_EQ(server.received().size(), 1u);
    // Compared as raw text instead of parsed JSON, which also pins the key order and the absence
    // of spaces.
    EXPECT_EQ(formField(server.received()[0].body, "data"),
              R"([{"endpoint":"single/completeLevel","params":{"level":4,"score":1200},"isEncrypted":false,)"
              R"("pendingAnswer":false},{"endpoint":"single/useHelper","params":{"helper":"hammer"},)"
              R"("isEncrypted":false,"pendingAnswer":false}])");
    // An empty array counts as a valid reply, so the batch is done. The record then holds an empty
    // array under the key.
    EXPECT_FALSE(caller.hasCallsInQueue());
    EXPECT_EQ(record["callsQueue"], Value::array());
}

TEST_F(CallQueueTest, APostponedCallTravelsWithTheNextOne) {
    server.answerWith(200, R"({"done":1})");
    // The third argument postpones the call: it is queued but starts no request. Its handler fails
    // the test because the reply to the later batch must not reach it.
    caller.postAPI("single/saveProfile", Value::parse(R"({"name":"Ana"})"), true,
                   {[](const Value&) { FAIL(); }});
    settle();
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(caller.hasCallsInQueue());

    std::optional<Value> reply;
    // An ordinary call takes the whole queue along, older entries first.
    caller.postAPI("single/sendLives", nullptr, false, {[&](const Value& r) { reply = r; }});
    runUntilRequests(1);
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(batchSent(0), Value::array({stored("single/saveProfile", Value::parse(R"({"name":"Ana"})")),
                                          stored("single/sendLives", nullptr)}));
    EXPECT_EQ(reply, Value::parse(R"({"done":1})")) << "the batch reply reaches the call that sent it";
}

TEST_F(CallQueueTest, ABatchThatCannotConnectKeepsItsCallsForTheNextSend) {
    pointAtNothing();
    int failures = 0;
    caller.postAPI("single/a", Value::object({{"n", 1}}), false, {}, {[&] { ++failures; }});
    // Wait for the failure before posting again. While a batch is out a new call only joins the
    // queue, and there would be no second failed send to count.
    runUntil([&] { return failures > 0; });
    caller.postAPI("single/b", Value::object({{"n", 2}}), false, {}, {[&] { ++failures; }});
    runUntil([&] { return failures > 1; });
    EXPECT_EQ(failures, 2);
    // The second send carried both calls and failed too, so the list also shows that a repeated
    // attempt neither doubles nor reorders entries.
    const Value kept = Value::array(
        {stored("single/a", Value::object({{"n", 1}})), stored("single/b", Value::object({{"n", 2}}))});
    EXPECT_EQ(caller.queueObject(), kept);
    EXPECT_EQ(record["callsQueue"], kept);
    // If the failed batch still counted as out, the next postAPI would hold its call back.
    EXPECT_FALSE(caller.hasPendingCalls());

    ServiceCaller::API_PATH = server.url("/api");
    server.answerWith(200, "{}");
    caller.postAPI("single/c", Value::object({{"n", 3}}));
    runUntilRequests(1);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(batchSent(0), Value::array({stored("single/a", Value::object({{"n", 1}})),
                                          stored("single/b", Value::object({{"n", 2}})),
                                          stored("single/c", Value::object({{"n", 3}}))}));
    EXPECT_FALSE(caller.hasCallsInQueue());
    EXPECT_EQ(record["callsQueue"], Value::array());
}

TEST_F(CallQueueTest, ABatchTheServerAnsweredRemovesExactlyTheCallsItCarried) {
    struct Case {
        int status;
        const char* body;
    };
    // A reply and a false-like reply: the server had the batch.
    for (const Case& c : {Case{200, "{\"ok\":1}"}, Case{200, "0"}}) {
        SCOPED_TRACE(c.body);
        // A fresh fixture per case, so that one case's queue, record and received requests cannot
        // leak into the next.
        LoopbackCallerFixture f;
        f.server.answerWith(c.status, c.body);
        // Holding the answer keeps the first batch out while b and c are queued behind it.
        f.server.hold();
        // Both handler lists raise this counter, because the body 0 ends as a failure and {"ok":1}
        // as a reply. A value of 1 means that one of them ran, once.
        int answered = 0;
        f.caller.postAPI("single/a", nullptr, false, {[&](const Value&) { ++answered; }},
                         {[&] { ++answered; }});
        f.runUntil([&] { return f.server.received().size() == 1; });
        int waitedAtOnce = 0;
        f.caller.postAPI("single/b", nullptr, false, {[&](const Value&) { ++waitedAtOnce; }});
        f.caller.postAPI("single/c", nullptr, true);
        EXPECT_EQ(waitedAtOnce, 1) << "a batch is out: the new call calls back at once";
        EXPECT_TRUE(f.caller.hasPendingCalls());
        f.server.release();

        // The second request starts without another call from the test: what was queued meanwhile
        // follows once the first batch is answered. Only a may be removed at that point; clearing
        // the whole queue would lose b and c.
        f.runUntilRequests(2);
        EXPECT_EQ(answered, 1);
        ASSERT_EQ(f.server.received().size(), 2u);
        EXPECT_EQ(Value::parse(formField(f.server.received()[0].body, "data")),
                  Value::array({stored("single/a", nullptr)}));
        EXPECT_EQ(Value::parse(formField(f.server.received()[1].body, "data")),
                  Value::array({stored("single/b", nullptr), stored("single/c", nullptr)}));
        EXPECT_FALSE(f.caller.hasCallsInQueue());
        EXPECT_EQ(f.record["callsQueue"], Value::array());
    }
}

TEST_F(CallQueueTest, ABatchTheServerAnsweredWithoutTakingItKeepsEveryCallInOrder) {
    struct Case {
        int status;
        std::vector<std::string> sent;  // the endpoints of each request, in order
    };
    // Too large: tried again in halves, the first half first, until a single
    // call is refused; the rest is not sent, so nothing overtakes it. Any
    // other refusal: kept as it is.
    const std::vector<Case> cases = {
        {413, {"abcd", "ab", "a"}},
        {403, {"abcd"}},
        {500, {"abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        LoopbackCallerFixture f;
        // With 413 the four calls go out as abcd, ab and a. A single call cannot be halved, so
        // sending stops after three requests, while 403 and 500 stop after one.
        f.server.answerWith(c.status, R"({"error":"refused"})");
        int failures = 0;
        // Postponed, so that d sends all four as one batch.
        for (const char* name : {"a", "b", "c"})
            f.caller.postAPI(name, Value::object({{"n", name}}), true);
        f.caller.postAPI("d", Value::object({{"n", "d"}}), false, {[](const Value&) { FAIL(); }},
                         {[&] { ++failures; }});
        f.runUntil([&] { return failures > 0; });
        // Gives a surplus request or a second failure report time to show up. The call d must fail
        // once, however many halves were tried.
        f.settle();
        EXPECT_EQ(failures, 1);
        std::vector<std::string> sent;
        for (const auto& request : f.server.received()) {
            std::string names;
            // Joins the endpoints of one batch, so a request carrying a and b becomes "ab" and can
            // be compared with the table.
            for (const Value& call : Value::parse(formField(request.body, "data")))
                names += call["endpoint"].get<std::string>();
            sent.push_back(names);
        }
        EXPECT_EQ(sent, c.sent);
        const Value kept = Value::array(
            {stored("a", Value::object({{"n", "a"}})), stored("b", Value::object({{"n", "b"}})),
             stored("c", Value::object({{"n", "c"}})), stored("d", Value::object({{"n", "d"}}))});
        EXPECT_EQ(f.caller.queueObject(), kept);
        EXPECT_EQ(f.record["callsQueue"], kept);
        EXPECT_FALSE(f.caller.hasPendingCalls());

        // A server that takes them gets them all, in order, in one batch.
        f.server.answerWith(200, "{}");
        f.caller.executePostCalls();
        // The refused requests stay in the server's list, so the 413 case waits for 3 + 1 = 4
        // requests and the others for 2.
        f.runUntilRequests(c.sent.size() + 1);
        EXPECT_EQ(Value::parse(formField(f.server.received().back().body, "data")), kept);
        EXPECT_FALSE(f.caller.hasCallsInQueue());
    }
}

TEST_F(CallQueueTest, StoredCallsAreResentBeforeTheCallbackRuns) {
    // The 7 is not a call object. It is dropped, and the calls around it keep their order.
    record["callsQueue"] =
        Value::array({stored("single/a", Value::object({{"n", 1}})), 7, stored("single/b", nullptr)});
    server.answerWith(200, "false");
    bool called = false;
    caller.executePostsFromDisk([&] { called = true; });
    // The callback waits for the batch to end, so it cannot have run yet.
    EXPECT_FALSE(called);
    runUntil([&] { return called; });
    EXPECT_TRUE(called) << "after the batch, failed reply or not";
    EXPECT_EQ(batchSent(0),
              Value::array({stored("single/a", Value::object({{"n", 1}})), stored("single/b", nullptr)}));
    EXPECT_EQ(record["callsQueue"], Value::array());

    // Nothing stored and nothing in memory: at once.
    called = false;
    // With the key gone and the queue empty there is nothing to wait for, so the callback runs
    // before executePostsFromDisk returns and the request count stays at 1.
    record.erase("callsQueue");
    caller.executePostsFromDisk([&] { called = true; });
    EXPECT_TRUE(called);
    settle();
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(CallQueueTest, StoredCallsWaitWhileSendingIsDisabled) {
    record["callsQueue"] = Value::array({stored("single/a", nullptr)});
    disabled = true;
    bool called = false;
    // No batch will go out to wait for, so the callback runs at once, and the stored call stays
    // queued.
    caller.executePostsFromDisk([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(caller.hasCallsInQueue());
    settle();
    EXPECT_TRUE(server.received().empty());
}

// Which transport failures mean the server never saw the batch.
TEST(CallQueueFailureTest, OnlyABatchThatNeverReachedTheServerIsKept) {
    using Kind = platform::HttpError::Kind;
    struct Case {
        const char* name;
        Kind kind;
        // Whether the call is still queued after the failure. After a timeout or a broken transfer
        // the server may already have processed the batch, and sending it again could apply the
        // call twice.
        bool kept;
    };
    const Case cases[] = {
        {"name does not resolve", Kind::CouldNotResolve, true},
        {"connection refused", Kind::CouldNotConnect, true},
        {"TLS failed", Kind::Tls, true},
        {"timed out after connecting", Kind::Timeout, false},
        {"connection broke", Kind::Transfer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_shared<platform::FakeHttpClient>();
        ServiceCaller::setHttpClient(fake);
        ServiceCaller::API_PATH = "http://game.example/api";
        Value record = Value::object();
        // The record is handed over by reference, so the caller's changes to it are visible here.
        // The last function tells whether sending is disabled.
        ServiceCaller caller([&]() -> Value& { return record; }, [] {}, [] { return false; });
        fake->queueAnswer(platform::FakeHttpClient::Answer::error(c.kind));
        int failures = 0;
        caller.postAPI("single/a", nullptr, false, {}, {[&] { ++failures; }});
        fake->poll();
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(caller.hasPendingCalls());
        EXPECT_EQ(caller.hasCallsInQueue(), c.kept);
        EXPECT_EQ(record["callsQueue"].size(), c.kept ? 1u : 0u);
        EXPECT_EQ(fake->requests().size(), 1u) << "a kept batch waits for the next send";
    }
    // Client and API path are static and would otherwise carry over into later tests.
    resetServiceSettings();
}

TEST(CallQueueProtectedParamTest, ACredentialIsFilledInWhenTheBatchLeavesAndNeverStored) {
    auto fake = std::make_shared<platform::FakeHttpClient>();
    ServiceCaller::setHttpClient(fake);
    ServiceCaller::API_PATH = "http://game.example/api";
    std::string secret = "s3cr3t";
    // Registers a function instead of a value, so the credential is looked up when the batch
    // leaves. It is tied to this endpoint and parameter name; single/other keeps its own token.
    ServiceCaller::protectParam("single/gift", "token", [&secret] { return Value(secret); });
    Value record = Value::object();
    bool disabled = true;
    ServiceCaller caller([&]() -> Value& { return record; }, [] {}, [&] { return disabled; });
    // A caller that passes the credential anyway does not get it stored.
    caller.postAPI("single/gift", Value::parse(R"({"to":["a"],"token":"early"})"));
    caller.postAPI("single/other", Value::parse(R"({"token":"not a protected one"})"));
    EXPECT_EQ(record["callsQueue"],
              Value::array({stored("single/gift", Value::parse(R"({"to":["a"]})")),
                            stored("single/other", Value::parse(R"({"token":"not a protected one"})"))}));
    EXPECT_EQ(caller.queueObject(), record["callsQueue"]);

    // Changed while the calls wait: the batch must carry this value, not the one valid at queuing
    // time and not the "early" that was passed in.
    secret = "s3cr3t-renewed";
    disabled = false;
    caller.executePostCalls();
    ASSERT_EQ(fake->requests().size(), 1u);
    Value sent = Value::parse(formField(fake->requests()[0].body, "data"));
    EXPECT_EQ(sent[0]["params"], Value::parse(R"({"to":["a"],"token":"s3cr3t-renewed"})"));
    EXPECT_EQ(sent[1]["params"], Value::parse(R"({"token":"not a protected one"})"));
    // The batch has not been answered, so the call is still stored. The credential went into what
    // was sent without touching the stored entry.
    EXPECT_EQ(record["callsQueue"][0]["params"].count("token"), 0u);
    resetServiceSettings();
}

TEST(CallQueueFailureTest, AReplyAfterDisposeIsIgnored) {
    auto fake = std::make_shared<platform::FakeHttpClient>();
    ServiceCaller::setHttpClient(fake);
    ServiceCaller::API_PATH = "http://game.example/api";
    Value record = Value::object();
    {
        // The caller is gone before its request is answered, while the record lives in the outer
        // scope and can still be checked.
        ServiceCaller caller([&]() -> Value& { return record; }, [] {}, [] { return false; });
        caller.postAPI("single/a", nullptr);
        caller.dispose();
    }
    fake->answerNext(platform::FakeHttpClient::Answer::ok("{}"));
    fake->poll();
    // A reply of {} would normally remove the call; a size of 1 shows that this one had no effect.
    EXPECT_EQ(record["callsQueue"].size(), 1u);
    resetServiceSettings();
}

}  // namespace

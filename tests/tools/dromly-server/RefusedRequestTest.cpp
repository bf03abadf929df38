#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "core/service/DataCipher.h"
#include "core/service/ServiceCaller.h"
#include "platform/codec/Digest.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::ServiceCaller;
using platform::Value;

const std::string KEY = "signing-key-of-the-test";
const std::string CIPHER_KEY = "cipher-key-of-the-test";
const std::string INIT = R"({"token":null,"ver":"v10.0.680","platform":"Android"})";

struct Answer {
    int status = 0;
    std::string body;
    std::string error() const {
        auto parsed = platform::JsonText::parse(body);
        return parsed && parsed.value().is_object() && parsed.value().contains("error")
                   ? parsed.value()["error"].get<std::string>()
                   : "<" + body + ">";
    }
};

// Requests made by hand on the game's HTTP client, framed right or wrong.
class RefusedRequestTest : public ::testing::Test {
protected:
    void TearDown() override { servertest::resetCaller(); }

    void start(std::vector<std::string> options) {
        options.insert(options.end(), {"--max-body", "4096"});
        server = std::make_unique<servertest::ServerProcess>(
            (folder.path() / "server.db").string(), options,
            std::map<std::string, std::string>{{"DROMLY_KEY", KEY}, {"DROMLY_CIPHER_KEY", CIPHER_KEY}});
        ASSERT_TRUE(server->start());
    }

    Answer post(const std::string& path, const platform::HttpHeaders& headers,
                const std::vector<std::pair<std::string, std::string>>& form) {
        platform::HttpRequest request;
        request.url = server->url(path);
        request.headers = headers;
        request.setForm(form);
        std::optional<Answer> answer;
        client->send(
            request,
            [&](const platform::HttpResponse& r) {
                answer = Answer{r.status, r.body};
            },
            [&](const platform::HttpError& e) {
                answer = Answer{e.status, e.body};
            });
        servertest::runUntil(*client, [&] { return answer.has_value(); });
        return answer.value_or(Answer{});
    }

    static std::string sign(const std::string& userId, const std::string& json,
                            const std::string& messageId) {
        return platform::Digest::hmacSha256Hex(KEY, userId + json + messageId);
    }

    // A start-up call framed as the game frames it with every switch of the
    // server on.
    Answer goodInit(const std::string& messageId) {
        return post("/single/initGame",
                    {{"USERID", ""}, {"SIGNATURE", sign("null", INIT, messageId)}, {"MESSAGEID", messageId}},
                    {{"data", dromly::DataCipher::cipher(INIT, CIPHER_KEY)}});
    }

    TempFolder folder;
    std::unique_ptr<servertest::ServerProcess> server;
    std::shared_ptr<platform::CurlHttpClient> client = std::make_shared<platform::CurlHttpClient>();
};

TEST_F(RefusedRequestTest, BadRequestsGetErrorRepliesAndTheServerKeepsServing) {
    start({"--signature", "--message-ids", "--cipher"});
    ASSERT_EQ(goodInit("m0000001").status, 200);
    ASSERT_EQ(goodInit("m0000001").error(), "replayedMessage");

    auto ciphered = [](const std::string& json) { return dromly::DataCipher::cipher(json, CIPHER_KEY); };
    struct Case {
        const char* what;
        std::string path;
        platform::HttpHeaders headers;
        std::vector<std::pair<std::string, std::string>> form;
        int status;
        std::string error;
    };
    const std::string batch = R"([{"endpoint":"single/addLife","params":null}])";
    const std::vector<Case> cases = {
        {"no data field", "/single/initGame", {}, {{"other", "1"}}, 400, "noData"},
        {"data not ciphered", "/single/initGame", {}, {{"data", INIT}}, 400, "badCipher"},
        {"ciphered text that is no JSON",
         "/single/initGame",
         {{"SIGNATURE", sign("null", "{not json", "m1")}, {"MESSAGEID", "m1"}},
         {{"data", ciphered("{not json")}},
         400,
         "badJson"},
        {"wrong signature",
         "/single/initGame",
         {{"SIGNATURE", sign("null", INIT + " ", "m2")}, {"MESSAGEID", "m2"}},
         {{"data", ciphered(INIT)}},
         403,
         "badSignature"},
        {"signed with another key",
         "/single/initGame",
         {{"SIGNATURE", platform::Digest::hmacSha256Hex("guess", "null" + INIT + "m3")}, {"MESSAGEID", "m3"}},
         {{"data", ciphered(INIT)}},
         403,
         "badSignature"},
        {"no message id",
         "/single/initGame",
         {{"SIGNATURE", sign("null", INIT, "null")}},
         {{"data", ciphered(INIT)}},
         400,
         "noMessageId"},
        {"unknown endpoint", "/single/stealCoins", {}, {{"data", ciphered("{}")}}, 404, "unknownEndpoint"},
        {"unknown user",
         "/single/getLives",
         {{"USERID", "GUEST0000"}, {"SIGNATURE", sign("GUEST0000", "{}", "m4")}, {"MESSAGEID", "m4"}},
         {{"data", ciphered("{}")}},
         403,
         "unknownUser"},
        {"a user id that is no id",
         "/single/getLives",
         {{"USERID", "x' OR '1'='1"}, {"MESSAGEID", "m5"}},
         {{"data", ciphered("{}")}},
         400,
         "badUserId"},
        {"batch that is no list",
         "/processCalls",
         {{"USERID", "GUEST0000"}, {"SIGNATURE", sign("GUEST0000", "{}", "m6")}, {"MESSAGEID", "m6"}},
         {{"data", ciphered("{}")}},
         403,
         "unknownUser"},
        {"body over the limit",
         "/single/initGame",
         {},
         {{"data", std::string(5000, 'a')}},
         413,
         "bodyTooLarge"},
    };
    int served = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer = post(c.path, c.headers, c.form);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.error(), c.error);
        // Still serving after each refusal.
        EXPECT_EQ(goodInit("ok" + std::to_string(++served)).status, 200);
    }
    EXPECT_EQ(servertest::rows(server->database(), "SELECT count(*) FROM players"),
              (std::vector<std::vector<std::string>>{{std::to_string(served)}}))
        << "refused requests made no player";
}

TEST_F(RefusedRequestTest, AMalformedBatchIsRefusedWholeAndAnUnknownCallInsideOneIsKeptAndMarked) {
    start({});
    Answer init = post("/single/initGame", {}, {{"data", INIT}});
    ASSERT_EQ(init.status, 200);
    std::string guest = Value::parse(init.body)["userData"]["userId"].get<std::string>();
    platform::HttpHeaders as = {{"USERID", guest}};

    EXPECT_EQ(post("/processCalls", as, {{"data", R"([{"params":{}}])"}}).error(), "badBatch");
    EXPECT_EQ(post("/processCalls", as, {{"data", R"({"endpoint":"single/addLife"})"}}).error(), "badBatch");
    EXPECT_TRUE(servertest::rows(server->database(), "SELECT * FROM calls").empty());

    Answer mixed = post("/processCalls", as,
                        {{"data", R"([{"endpoint":"single/flyAway","params":{}},)"
                                  R"({"endpoint":"single/buyHelpers","params":{"helper":"movesBonus",)"
                                  R"("inPackage":3,"cost":0,"purchaseId":"p1"}}])"}});
    ASSERT_EQ(mixed.status, 200);
    EXPECT_EQ(Value::parse(mixed.body)["results"],
              Value::parse(R"([{"endpoint":"single/flyAway","outcome":"unknownEndpoint"},)"
                           R"({"endpoint":"single/buyHelpers","outcome":"applied"}])"));
    EXPECT_EQ(servertest::rows(server->database(), "SELECT endpoint, outcome FROM calls ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"single/flyAway", "unknownEndpoint"},
                                                     {"single/buyHelpers", "applied"}}));
}

// The game's caller with signing, message ids and the cipher all on: the
// server checks and answers it as the client expects.
TEST_F(RefusedRequestTest, TheGamesCallerWithEverySwitchOnIsUnderstood) {
    start({"--signature", "--message-ids", "--cipher"});
    ServiceCaller::setHttpClient(client);
    ServiceCaller::API_PATH = server->url();
    ServiceCaller::KEY = KEY;
    ServiceCaller::CIPHER_KEY = CIPHER_KEY;
    ServiceCaller::USE_SIGNATURE = true;
    ServiceCaller::USE_MESSAGE_ID = true;
    ServiceCaller::USE_CIPHER = true;
    Value record = Value::object();
    ServiceCaller caller([&]() -> Value& { return record; }, [] {}, [] { return false; });

    std::optional<Value> reply;
    caller.setUserId("unidentified");
    caller.callAPI("single/initGame", Value::parse(INIT), {[&](const Value& r) { reply = r; }},
                   {[&] { reply = "<failed>"; }});
    servertest::runUntil(*client, [&] { return reply.has_value(); });
    ASSERT_TRUE(reply->is_object()) << *reply;
    caller.setUserId((*reply)["userData"]["userId"].get<std::string>());

    std::optional<Value> batchReply;
    caller.postAPI("single/startEndGame", {{"seed", 4711231}, {"level_count", 15}}, true);
    caller.postAPI("single/buyHelpers",
                   {{"helper", "movesBonus"}, {"inPackage", 3}, {"cost", 0}, {"purchaseId", "p1"}}, true);
    caller.postAPI("single/setEndGameExpire", {{"levels_remaining", 2}}, false,
                   {[&](const Value& r) { batchReply = r; }}, {[&] { batchReply = "<failed>"; }});
    servertest::runUntil(*client, [&] { return batchReply.has_value(); });
    // The only call whose sender reads the batch reply reads it as the
    // deadline: two levels left, a day each.
    ASSERT_TRUE(batchReply->is_number()) << *batchReply;
    double expected = (*reply)["currentTime"].get<double>() + 2 * 86400;
    EXPECT_NEAR(batchReply->get<double>(), expected, 5);
    EXPECT_EQ(servertest::rows(server->database(), "SELECT endpoint, outcome FROM calls ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"single/startEndGame", "applied"},
                                                     {"single/buyHelpers", "applied"},
                                                     {"single/setEndGameExpire", "applied"}}));
}

}  // namespace

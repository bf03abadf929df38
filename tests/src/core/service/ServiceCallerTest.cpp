/*
 * Checks what an immediate request looks like on the wire and how its reply is sorted into success
 * or failure. Requests go to a loopback server and are read back from it, and callAndWait turns
 * the asynchronous handlers into a single result. In callAPI the parameters become JSON text,
 * which is signed, ciphered and form-encoded as the static settings demand; the reply is
 * deciphered if needed, parsed and judged. The generic call and ScriptCaller do without that
 * framing, and DataCipher is also tested alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ServiceTestSupport.h"
#include "core/service/DataCipher.h"
#include "core/service/ScriptCaller.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "platform/codec/Digest.h"

using namespace dromly;
using platform::Value;

namespace {

class ServiceCallerTest : public ::testing::Test, public LoopbackCallerFixture {
protected:
    // An empty reply means that no success handler ran. Failures are counted instead of flagged,
    // so an error handler that ran twice would be noticed.
    struct Outcome {
        std::optional<Value> reply;
        int failures = 0;
    };
    // Either handler ends the wait, so a failed call returns as promptly as a successful one. The
    // handlers write to locals by reference, which is why the method waits before it returns.
    Outcome callAndWait(const std::string& endpoint, const Value& params) {
        Outcome outcome;
        bool ended = false;
        caller.callAPI(endpoint, params, {[&](const Value& reply) {
                           outcome.reply = reply;
                           ended = true;
                       }},
                       {[&] {
                           ++outcome.failures;
                           ended = true;
                       }});
        runUntil([&] { return ended; });
        return outcome;
    }
};

TEST_F(ServiceCallerTest, AnImmediateCallIsFramedAsTheServerExpects) {
    caller.setUserId("GUEST_17");
    server.answerWith(200, R"({"ok":true})");
    Outcome outcome =
        callAndWait("single/initGame", Value::parse(R"({"ver":"v10.0.680","os":"Android 13"})"));

    ASSERT_EQ(server.received().size(), 1u);
    LoopbackHttpServer::Received request = server.received()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/single/initGame");
    EXPECT_EQ(request.headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers["userid"], "GUEST_17");
    EXPECT_EQ(request.headers["signature"], "");
    EXPECT_EQ(request.headers["messageid"], "");
    // Form encoding of the compact JSON: the brace becomes %7B, the quote %22, the colon %3A, the
    // comma %2C and the space in "Android 13" a plus sign, while dots stay as they are.
    EXPECT_EQ(request.body, "data=%7B%22ver%22%3A%22v10.0.680%22%2C%22os%22%3A%22Android+13%22%7D");
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(*outcome.reply, Value::parse(R"({"ok":true})"));
}

TEST_F(ServiceCallerTest, NoParametersSendAnEmptyObjectAndTheRouterFileSitsBeforeTheEndpoint) {
    ServiceCaller::ROUTER_FILE = "router.php";
    callAndWait("single/getFriends", nullptr);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].target, "/api/router.php/single/getFriends");
    // Null parameters still produce the data field, holding an empty object.
    EXPECT_EQ(formField(server.received()[0].body, "data"), "{}");
}

TEST_F(ServiceCallerTest, RepliesThatCountAsFailureGoToTheErrorHandlers) {
    struct Case {
        int status;
        const char* body;
        bool replied;
    };
    // The status is judged as well as the body, so 500 fails despite good JSON. With 200,
    // unparsable text, null, false, zero and the empty string fail, but an empty array or object
    // is a reply. So is {"a":0}, since only the outermost value is judged.
    const Case cases[] = {
        {200, "", false},           {200, "0", false},    {200, "false", false},    {200, "null", false},
        {200, "\"\"", false},       {200, "0.0", false},  {200, "not json", false}, {200, "{\"a\":", false},
        {500, "{\"ok\":1}", false}, {200, "[]", true},    {200, "{}", true},        {200, "{\"a\":0}", true},
        {200, "1", true},           {200, "\"x\"", true}, {200, " [0] ", true},     {200, "true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " status " + std::to_string(c.status));
        server.answerWith(c.status, c.body);
        Outcome outcome = callAndWait("single/x", nullptr);
        EXPECT_EQ(outcome.reply.has_value(), c.replied);
        EXPECT_EQ(outcome.failures, c.replied ? 0 : 1);
        if (c.replied) {
            EXPECT_EQ(*outcome.reply, Value::parse(c.body));
        }
    }
}

TEST_F(ServiceCallerTest, ANoConnectionFailureGoesToTheErrorHandlers) {
    ServiceCaller::API_PATH = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/api";
    // No status or body exists here, yet the failure arrives through the same handlers, once.
    Outcome outcome = callAndWait("single/x", nullptr);
    EXPECT_FALSE(outcome.reply);
    EXPECT_EQ(outcome.failures, 1);
}

TEST_F(ServiceCallerTest, HandlerListsSkipEmptyEntriesAndRunInOrder) {
    server.answerWith(200, R"({"n":1})");
    std::vector<std::string> order;
    bool ended = false;
    // Calling an empty std::function would throw, so the null entry in the middle has to be
    // skipped. The last handler ends the wait, which ensures that the ones before it have had
    // their turn.
    caller.callAPI("single/x", nullptr,
                   {[&](const Value&) { order.push_back("first"); }, nullptr,
                    [&](const Value& reply) {
                        order.push_back("second " + reply.dump());
                        ended = true;
                    }},
                   {});
    runUntil([&] { return ended; });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second {\"n\":1}"}));
}

TEST_F(ServiceCallerTest, TheSignatureCoversUserTextAndMessageId) {
    ServiceCaller::USE_SIGNATURE = true;
    ServiceCaller::KEY = "k3y-for-tests";
    caller.setUserId("GUEST_17");
    callAndWait("single/x", Value::parse(R"({"level":5})"));
    ASSERT_EQ(server.received().size(), 1u);
    // HMAC-SHA256 of "GUEST_17{"level":5}null" under the key, computed apart.
    EXPECT_EQ(server.received()[0].headers["signature"],
              "e29bcef7a00a2e545acfaaa7ec0fe038f982ca607191754fb9cf0b7cc64709a0");
    // With message ids off the header is empty, although the signed text ends in the word null.
    // Both sides must build the text this way or the signatures differ.
    EXPECT_EQ(server.received()[0].headers["messageid"], "");

    // The id now takes the place of null at the end of the signed text. It is not known in
    // advance, so the expected signature is computed from the header that arrived.
    ServiceCaller::USE_MESSAGE_ID = true;
    callAndWait("single/x", Value::parse(R"({"level":5})"));
    ASSERT_EQ(server.received().size(), 2u);
    std::string messageId = server.received()[1].headers["messageid"];
    ASSERT_EQ(messageId.size(), 8u);
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : messageId)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << messageId;
    EXPECT_EQ(server.received()[1].headers["signature"],
              platform::Digest::hmacSha256Hex("k3y-for-tests", "GUEST_17{\"level\":5}" + messageId));
}

TEST_F(ServiceCallerTest, TheCipherHidesTheTextButTheSignatureCoversThePlainText) {
    ServiceCaller::USE_CIPHER = true;
    ServiceCaller::USE_SIGNATURE = true;
    ServiceCaller::CIPHER_KEY = "c1pher";
    ServiceCaller::KEY = "k3y-for-tests";
    caller.setUserId("GUEST_17");
    // {"ok":1,"name":"é"} combined with the key and Base64-encoded, made apart.
    server.answerWith(200, "GBMfA0dIUh1SBgQfBhNKSqbbQUw=");
    Outcome outcome = callAndWait("single/x", Value::parse(R"({"level":5})"));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(formField(server.received()[0].body, "data"), "GBMcDRMXDxNKXRg=");
    // The same signature as in the test without the cipher, for the same user and parameters.
    // Signing the ciphered text would give a different one.
    EXPECT_EQ(server.received()[0].headers["signature"],
              "e29bcef7a00a2e545acfaaa7ec0fe038f982ca607191754fb9cf0b7cc64709a0");
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(*outcome.reply, Value::parse(R"({"ok":1,"name":"é"})"));

    server.answerWith(200, "{\"plain\":1}");  // not Base64: cannot be deciphered
    // The body is valid JSON with status 200, but with the cipher on there is no fallback to plain
    // text, so the call fails.
    EXPECT_EQ(callAndWait("single/x", nullptr).failures, 1);
}

TEST(DataCipherTest, CombinesWithTheRepeatedKeyThenBase64) {
    // Each byte is XORed with the key byte at its position: 0x7B with 0x61 gives 0x1A and 0x7D
    // with 0x62 gives 0x1F, and these two bytes in Base64 are Gh8=.
    EXPECT_EQ(DataCipher::cipher("{}", "ab"), "Gh8=");
    EXPECT_EQ(DataCipher::decipher("Gh8=", "ab"), "{}");
    // The accented letters take two bytes each in UTF-8, so 13 bytes meet a 3-byte key. The round
    // trip covers both the wrapping of the key and text outside ASCII.
    EXPECT_EQ(DataCipher::decipher(DataCipher::cipher("héllo wörld", "key"), "key"), "héllo wörld");
    EXPECT_EQ(DataCipher::cipher("{}", ""), "e30=");
    // The space and the exclamation mark are outside the Base64 alphabet, and the result is an
    // empty optional instead of partly decoded text.
    EXPECT_EQ(DataCipher::decipher("not base64!", "ab"), std::nullopt);
}

TEST_F(ServiceCallerTest, TheGenericRequestSendsEachKindOfBody) {
    struct Case {
        const char* name;
        ServiceCaller::Variables variables;
        const char* contentType;
        std::string body;
    };
    // The type held by the variant selects body and content type. The byte case gives its length
    // of 3 because the leading zero would otherwise end the string. In the form case the fields
    // keep the order of the object, and the number 2 is written as text.
    const Case cases[] = {
        {"text", std::string(R"({"a":1})"), "application/json", R"({"a":1})"},
        {"bytes", platform::Bytes{0, 1, 255}, "application/octet-stream", std::string("\0\1\xff", 3)},
        {"form", Value::parse(R"({"userId":"u 1","n":2})"), "application/x-www-form-urlencoded",
         "userId=u+1&n=2"},
        {"none", std::monostate{}, "", ""},
    };
    // Not JSON on purpose: the generic call hands the body over as it came, where callAPI would
    // report a failure.
    server.answerWith(200, "plain reply");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> response;
        ServiceCaller::call(server.url(std::string("/log/") + c.name),
                            [&](const std::string& body) { response = body; }, nullptr, c.variables,
                            {{"X-Test", "yes"}});
        runUntil([&] { return response.has_value(); });
        EXPECT_EQ(response, "plain reply");
        LoopbackHttpServer::Received request = server.received().back();
        EXPECT_EQ(request.target, std::string("/log/") + c.name);
        EXPECT_EQ(request.headers["x-test"], "yes");
        EXPECT_EQ(request.body, c.body);
        // The case without a body names no content type, so the header is left unchecked there.
        if (*c.contentType) {
            EXPECT_EQ(request.headers["content-type"], c.contentType);
        }
    }
}

TEST_F(ServiceCallerTest, TheGenericRequestWithAnEmptyUrlDoesNothing) {
    bool called = false;
    ServiceCaller::call(
        "", [&](const std::string&) { called = true; }, [&] { called = true; });
    // Neither handler may run, not even the one for errors, so there is no event to wait for and
    // the loop just gets time to turn.
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(ServiceCallerTest, ScriptCallerPostsAPlainForm) {
    std::vector<std::string> lines;
    // The console function refers to the local list, so it is replaced further down before the
    // list goes out of scope.
    LogUtil::setConsole([&](const std::string& line) { lines.push_back(line); });
    server.answerWith(200, "sent");
    std::optional<std::string> response;
    ScriptCaller::call(
        server.url("/sendGift"), [&](const std::string& body) { response = body; }, nullptr,
        Value::parse(R"({"src_user_id":"GUEST_3","payload":"{\"gift\": \"life\"}"})"));
    runUntil([&] { return response.has_value(); });
    EXPECT_EQ(response, "sent");
    LoopbackHttpServer::Received request = server.received().back();
    // The header that callAPI adds for the user must be absent here, not just empty.
    EXPECT_EQ(request.headers.count("userid"), 0u);
    EXPECT_EQ(formField(request.body, "src_user_id"), "GUEST_3");
    // The payload is a string that happens to contain JSON. It arrives unchanged, including the
    // space after the colon, because it is not parsed and written again.
    EXPECT_EQ(formField(request.body, "payload"), R"({"gift": "life"})");

    bool failed = false;
    // The success handler is null here, which is fine as long as the call fails.
    ScriptCaller::call("http://127.0.0.1:" + std::to_string(refusedPort()) + "/sendGift", nullptr,
                       [&] { failed = true; });
    runUntil([&] { return failed; });
    LogUtil::setConsole({});
    EXPECT_TRUE(failed);
    ASSERT_GE(lines.size(), 3u);
    // rfind with position 0 can match only at the start, so this tests for a prefix and ignores
    // whatever the log line adds after the URL.
    EXPECT_EQ(lines[0].rfind("ScriptCaller::call," + server.url("/sendGift"), 0), 0u);
    EXPECT_EQ(lines.back().rfind("Unable to load URL:,", 0), 0u);
}

}  // namespace

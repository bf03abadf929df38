/*
 * Checks the HTTP client that runs on libcurl against the scripted fake, so that tests written
 * with the fake can rely on the real one behaving alike. Requests go through sendInto, which
 * collects how each one ended in an Outcome, and are driven by poll or, for curl, by waiting on
 * the sockets. The wire tests use a local server that can hold its reply, and the parameterised
 * tests run the same cases on both clients. Throughout, callbacks must come from polling and not
 * from inside send, and a request ends at most once.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/FakeHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace platform;

namespace {

// Holds how one request ended. Both callbacks raise the same counter, so a request that ends
// twice, or once in each way, shows as calls above 1.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    int calls = 0;
    bool ended() const { return calls > 0; }
};

// The callbacks keep a reference to outcome, so it has to live until the request has ended or been
// cancelled.
HttpClient::RequestId sendInto(HttpClient& client, HttpRequest request, Outcome& outcome) {
    return client.send(
        std::move(request),
        [&outcome](const HttpResponse& r) {
            outcome.response = r;
            ++outcome.calls;
        },
        [&outcome](const HttpError& e) {
            outcome.error = e;
            ++outcome.calls;
        });
}

// Runs the client until the outcome arrives; waits on the sockets, never sleeps.
void runUntil(CurlHttpClient& client, const std::function<bool()>& done) {
    // The 300 rounds put a limit on the wait: a reply that does not come ends in a failed check
    // and not in a test that hangs.
    for (int i = 0; i < 300 && !done(); ++i)
        client.wait(100);
}

// One way to fill a request. fill receives the whole request, since the case without a body also
// changes the method and the address.
struct BodyCase {
    const char* name;
    std::function<void(HttpRequest&)> fill;
};

HttpRequest requestFor(const BodyCase& c, const std::string& url) {
    HttpRequest request;
    request.url = url;
    // The empty SIGNATURE is deliberate: libcurl leaves out a header that is set with nothing
    // after its colon, so the client has to take extra care to send it.
    request.headers = {{"USERID", "GUEST_17"}, {"SIGNATURE", ""}, {"MESSAGEID", "a1B2c3D4"}};
    // Runs last, so that a case can add to the url that was set above.
    c.fill(request);
    return request;
}

const std::vector<BodyCase> BODY_CASES = {
    {"text", [](HttpRequest& r) { r.setText(R"({"endpoint":"single/initGame","n":1})"); }},
    {"bytes",
     [](HttpRequest& r) {
         // The zero bytes show that a body is carried by its length and not cut off like a C
         // string.
         r.setBytes({0x0a, 0x00, 0xff, 0x0d, 0x0a, 0x00, 0x7f});
     }},
    {"form",
     [](HttpRequest& r) {
         // A bare & or = in a value would read as the start of a new field, so both have to be
         // escaped, as do the spaces and the letter outside ASCII.
         r.setForm(std::vector<std::pair<std::string, std::string>>{{"data", R"({"a":"b c&d=e"})"},
                                                                    {"userId", "ü/?"}});
     }},
    {"noBody",
     [](HttpRequest& r) {
         r.method = "GET";
         r.url += "?rev=7";
     }},
};

}  // namespace

TEST(HttpRequestTest, BodyKindsSetTheirContentTypes) {
    HttpRequest r;
    EXPECT_FALSE(r.hasBody());
    r.setText("{}");
    EXPECT_EQ(r.contentType, "application/json");
    r.setBytes({1, 2});
    EXPECT_EQ(r.contentType, "application/octet-stream");
    EXPECT_EQ(r.body, std::string("\x01\x02", 2));
    // Fields can also come from a JSON object. Numbers and booleans are written as their text, a
    // space becomes +, and the inner text {"a":1} becomes %7B%22a%22%3A1%7D.
    r.setForm(Value::parse(R"({"data":"{\"a\":1}","n":5,"b":true,"s":"x y"})"));
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body, "data=%7B%22a%22%3A1%7D&n=5&b=true&s=x+y");
}

// A line break in a url or a header value would start a new line in the request, and a colon or
// space in a header name would change where the name ends, so all of these are refused before
// sending.
TEST(HttpRequestTest, RefusesWhatWouldSplitTheRequest) {
    struct Case {
        std::string url;
        HttpHeaders headers;
        bool valid;
    };
    // The scheme is compared without regard to case, so HTTPS in capitals passes, while schemes
    // other than http and https do not.
    const std::vector<Case> cases = {
        {"http://127.0.0.1/x", {{"USERID", "1"}}, true},
        {"HTTPS://example.org/", {}, true},
        {"file:///etc/passwd", {}, false},
        {"ftp://example.org/", {}, false},
        {"http://a/ b", {}, false},
        {"http://a/\r\nHost: b", {}, false},
        {"http://a/", {{"USERID", "1\r\nX-Evil: 1"}}, false},
        {"http://a/", {{"Bad Name", "1"}}, false},
        {"http://a/", {{"Bad:Name", "1"}}, false},
        {"http://a/", {{"", "1"}}, false},
    };
    for (const auto& c : cases) {
        HttpRequest r;
        r.url = c.url;
        r.headers = c.headers;
        // An empty error text means that the request is valid.
        EXPECT_EQ(r.validationError().empty(), c.valid) << c.url;
    }
}

// Gives each test a server and both clients. The server is declared first and so destroyed last,
// after the clients that may still hold connections to it.
class HttpClientWire : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    CurlHttpClient curl;
    FakeHttpClient fake;
};

TEST_F(HttpClientWire, FakeAndCurlCarryTheSameRequestForEveryBodyKind) {
    for (const auto& c : BODY_CASES) {
        SCOPED_TRACE(c.name);
        // The server lives through all the cases and keeps adding to its list, so the count before
        // sending is the index of the request about to arrive.
        std::size_t before = server.received().size();
        HttpRequest request = requestFor(c, server.url("/api/single/initGame"));
        Outcome viaFake, viaCurl;
        sendInto(fake, request, viaFake);
        sendInto(curl, request, viaCurl);
        runUntil(curl, [&] { return viaCurl.ended(); });
        ASSERT_TRUE(viaCurl.response) << (viaCurl.error ? viaCurl.error->message : "no outcome");

        // The fake records a request as soon as it is sent, so it needs no poll here.
        const HttpRequest& recorded = fake.requests().back();
        auto wire = server.received().at(before);
        EXPECT_EQ(wire.method, recorded.method);
        EXPECT_EQ(server.url(wire.target), recorded.url);
        for (const auto& [name, value] : recorded.headers) {
            // The server stores header names in lower case, because HTTP treats them without
            // regard to case.
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            // Checked before the lookup, because operator[] would add a missing header with an
            // empty value, and the empty SIGNATURE would then match without having been sent.
            ASSERT_TRUE(wire.headers.count(lower)) << name;
            EXPECT_EQ(wire.headers[lower], value) << name;
        }
        if (recorded.hasBody()) {
            EXPECT_EQ(wire.headers["content-type"], recorded.contentType);
        } else {
            EXPECT_FALSE(wire.headers.count("content-type"));
        }
        EXPECT_EQ(wire.body, recorded.body);
        // Compared with the original request as well, in case both clients changed the body in the
        // same way.
        EXPECT_EQ(wire.body, request.body);
    }
}

TEST_F(HttpClientWire, RepliesReachTheCompletionAsSentAndOtherStatusesTheErrorCallback) {
    // The length is given because the text has a zero byte in it, which would otherwise end the
    // string after two characters.
    const std::string bytes("\x78\x9c\x00\x01\xff", 5);
    server.answerWith(200, bytes);
    Outcome ok;
    HttpRequest r;
    r.url = server.url("/assets/mobileData.bin?rev=3");
    r.method = "GET";
    sendInto(curl, r, ok);
    runUntil(curl, [&] { return ok.ended(); });
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->status, 200);
    EXPECT_EQ(ok.response->body, bytes);
    EXPECT_EQ(ok.calls, 1);

    // A status such as 503 goes to the error callback, although the server answered in full. Its
    // status and body are passed along, and reachedServer is true.
    server.answerWith(503, "busy");
    Outcome refused;
    sendInto(curl, r, refused);
    runUntil(curl, [&] { return refused.ended(); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, HttpError::Kind::HttpStatus);
    EXPECT_EQ(refused.error->status, 503);
    EXPECT_EQ(refused.error->body, "busy");
    EXPECT_TRUE(refused.error->reachedServer);
}

TEST_F(HttpClientWire, TheFrameLoopIsNeverBlockedWhileTheServerThinks) {
    // The reply stays back until release, so the frames below run while the request is open.
    server.hold();
    Outcome outcome;
    HttpRequest r;
    r.url = server.url("/slow");
    r.setText("{}");
    sendInto(curl, r, outcome);
    EXPECT_EQ(outcome.calls, 0);  // nothing runs inside send
    // A hundred frames pass while the server holds its reply.
    for (int frame = 0; frame < 100; ++frame)
        curl.poll();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(curl.pending(), 1u);
    server.release();
    runUntil(curl, [&] { return outcome.ended(); });
    EXPECT_TRUE(server.releasedByTest());
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(curl.pending(), 0u);
}

TEST_F(HttpClientWire, ARefusedPortAndATimeoutEndInTheErrorCallback) {
    Outcome refused;
    HttpRequest r;
    // Nothing accepts connections on this port, so the request fails before any of it has been
    // sent.
    r.url = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/api";
    r.setText("{}");
    sendInto(curl, r, refused);
    runUntil(curl, [&] { return refused.ended(); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, HttpError::Kind::CouldNotConnect);
    EXPECT_FALSE(refused.error->reachedServer);

    server.hold();
    Outcome late;
    r.url = server.url("/never");
    r.timeoutMs = 300;
    sendInto(curl, r, late);
    runUntil(curl, [&] { return late.ended(); });
    ASSERT_TRUE(late.error);
    EXPECT_EQ(late.error->kind, HttpError::Kind::Timeout);
    // The connection was made and only the reply was missing, so the server may have acted on the
    // request. A timeout while connecting reports the opposite.
    EXPECT_TRUE(late.error->reachedServer);
    EXPECT_EQ(late.calls, 1);
    // The hold was not lifted by the test, so the request ended through the client's own time
    // limit.
    EXPECT_FALSE(server.releasedByTest());
}

// A listener whose queue is full: the kernel drops every further connection
// attempt, so a client's connect waits until it times out.
class FullListener {
public:
    // Leaves _port at 0 when a step fails, which the test checks before it uses the port.
    FullListener() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the kernel choose a free one; getsockname below reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_listener, 0) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because these connects are only meant to take up the queue: once it is
            // full, a blocking connect would stall the test itself.
            int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
            // Kept open until the destructor, since closing them early could free their places in
            // the queue.
            _fillers.push_back(filler);
        }
    }
    ~FullListener() {
        for (int fd : _fillers)
            ::close(fd);
        ::close(_listener);
    }
    int port() const { return _port; }

private:
    int _listener = -1;
    int _port = 0;
    std::vector<int> _fillers;
};

// A timeout before the connection stood never reached the server: a queue
// that counted it as delivered would drop what it sent.
TEST_F(HttpClientWire, AConnectThatTimesOutNeverReachedTheServer) {
    FullListener full;
    ASSERT_GT(full.port(), 0);
    Outcome outcome;
    HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(full.port()) + "/api";
    r.setText("{}");
    r.timeoutMs = 300;
    sendInto(curl, r, outcome);
    runUntil(curl, [&] { return outcome.ended(); });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, HttpError::Kind::Timeout) << outcome.error->message;
    EXPECT_FALSE(outcome.error->reachedServer);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(HttpClientWire, AnUnresolvableNameNeverReachesAServer) {
    Outcome outcome;
    HttpRequest r;
    // The ending .invalid is reserved for names that must not exist, so the lookup fails on any
    // network.
    r.url = "http://no-such-host.invalid/api";
    sendInto(curl, r, outcome);
    runUntil(curl, [&] { return outcome.ended(); });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, HttpError::Kind::CouldNotResolve);
    EXPECT_FALSE(outcome.error->reachedServer);
}

TEST_F(HttpClientWire, ACancelledRequestCallsNothing) {
    server.hold();
    Outcome outcome;
    HttpRequest r;
    r.url = server.url("/cancelled");
    auto id = sendInto(curl, r, outcome);
    // A few polls get the request under way, so that the cancel meets an open transfer and not
    // merely a queued one.
    for (int frame = 0; frame < 10; ++frame)
        curl.poll();
    curl.cancel(id);
    EXPECT_EQ(curl.pending(), 0u);
    server.release();
    // A second request shows that the client still works after the cancel, and running it to its
    // end gives a stray callback of the first the chance to show up.
    Outcome next;
    r.url = server.url("/next");
    sendInto(curl, r, next);
    runUntil(curl, [&] { return next.ended(); });
    EXPECT_TRUE(next.response);
    EXPECT_EQ(outcome.calls, 0);
}

// Both clients must treat the edge cases alike, so each runs the same table.
class HttpClientKinds : public ::testing::TestWithParam<const char*> {
protected:
    // Chooses the client by the name given as the test parameter; any name other than "curl" gives
    // the fake.
    std::unique_ptr<HttpClient> make() {
        if (std::string(GetParam()) == "curl")
            return std::make_unique<CurlHttpClient>();
        return std::make_unique<FakeHttpClient>();
    }
    // The curl client may need several rounds on its sockets before a request ends, while a single
    // poll is enough for the fake.
    void run(HttpClient& client, Outcome& outcome) {
        if (auto* curl = dynamic_cast<CurlHttpClient*>(&client)) {
            runUntil(*curl, [&] { return outcome.ended(); });
        } else {
            client.poll();
        }
    }
};

TEST_P(HttpClientKinds, AnEmptyUrlSendsNothingAndCallsNothing) {
    auto client = make();
    Outcome outcome;
    HttpRequest r;
    r.setText("{}");
    // The id 0 stands for a request that was not sent, so real requests must have other ids.
    EXPECT_EQ(sendInto(*client, r, outcome), 0u);
    EXPECT_EQ(client->pending(), 0u);
    for (int i = 0; i < 5; ++i)
        client->poll();
    EXPECT_EQ(outcome.calls, 0);
    if (auto* fake = dynamic_cast<FakeHttpClient*>(client.get())) {
        EXPECT_TRUE(fake->requests().empty());
    }
}

TEST_P(HttpClientKinds, AnUnsafeRequestFailsOnTheNextPollNotInsideSend) {
    auto client = make();
    Outcome outcome;
    HttpRequest r;
    r.url = "http://127.0.0.1:9/api";
    r.headers = {{"USERID", "x\r\nSIGNATURE: forged"}};
    // The request is invalid but still gets an id, because its failure is reported like any other,
    // through the error callback at the next poll.
    EXPECT_NE(sendInto(*client, r, outcome), 0u);
    EXPECT_EQ(outcome.calls, 0);
    run(*client, outcome);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, HttpError::Kind::InvalidRequest);
    EXPECT_FALSE(outcome.error->reachedServer);
    EXPECT_EQ(outcome.calls, 1);
}

// Two requests that end in the same poll: the first one's callback cancels
// the second, which then must call nothing; a request sent from a callback
// waits for the next poll.
TEST_P(HttpClientKinds, ACallbackMayCancelOrSendRequestsOfTheSamePoll) {
    auto client = make();
    HttpRequest unsafe;
    unsafe.url = "http://127.0.0.1:9/api";
    unsafe.headers = {{"USERID", "x\r\nforged"}};
    Outcome second;
    Outcome sentLater;
    HttpClient::RequestId secondId = 0;
    int firstCalls = 0;
    // No completion is given, since a request with this header can only end in the error callback.
    client->send(unsafe, nullptr, [&](const HttpError&) {
        ++firstCalls;
        client->cancel(secondId);
        sendInto(*client, unsafe, sentLater);
    });
    // Set before the first poll, so the callback above, which holds a reference to it, cancels the
    // right request.
    secondId = sendInto(*client, unsafe, second);
    client->poll();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(sentLater.calls, 0);
    // The one left is the request sent from the callback: the first has ended and the second was
    // cancelled.
    EXPECT_EQ(client->pending(), 1u);
    run(*client, sentLater);
    EXPECT_EQ(sentLater.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(firstCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(BothClients, HttpClientKinds, ::testing::Values("curl", "fake"));

TEST(FakeHttpClientTest, AnswersFromTheScriptOnlyWhenPolled) {
    FakeHttpClient fake;
    fake.setResponder([](const HttpRequest& r) -> std::optional<FakeHttpClient::Answer> {
        // Only urls ending in /auto get an answer by themselves. Returning nothing leaves the
        // request waiting until the test answers it.
        if (r.url.ends_with("/auto"))
            return FakeHttpClient::Answer::ok("[]");
        return std::nullopt;
    });
    Outcome automatic, manual, failed, server;
    HttpRequest r;
    r.url = "http://game/auto";
    sendInto(fake, r, automatic);
    r.url = "http://game/manual";
    sendInto(fake, r, manual);
    sendInto(fake, r, failed);
    sendInto(fake, r, server);
    EXPECT_EQ(automatic.calls, 0);
    fake.poll();
    ASSERT_TRUE(automatic.response);
    EXPECT_EQ(automatic.response->body, "[]");
    EXPECT_EQ(manual.calls, 0);
    EXPECT_EQ(fake.pending(), 3u);

    // Each call answers the oldest request still without an answer, so these go to manual, failed
    // and server in turn.
    EXPECT_TRUE(fake.answerNext(FakeHttpClient::Answer::ok("{\"a\":1}")));
    EXPECT_TRUE(fake.answerNext(FakeHttpClient::Answer::error(HttpError::Kind::CouldNotConnect)));
    // The reply is built with ok but carries status 500, so it still has to reach the error
    // callback.
    EXPECT_TRUE(fake.answerNext(FakeHttpClient::Answer::ok("oops", 500)));
    // All three waiting requests have an answer by now, even though none has been delivered, so
    // there is nothing left to answer.
    EXPECT_FALSE(fake.answerNext(FakeHttpClient::Answer::ok("")));
    fake.poll();
    ASSERT_TRUE(manual.response);
    EXPECT_EQ(manual.response->body, "{\"a\":1}");
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.error->reachedServer);
    ASSERT_TRUE(server.error);
    EXPECT_EQ(server.error->status, 500);
    // Requests stay on record after they have ended.
    EXPECT_EQ(fake.requests().size(), 4u);
}

TEST(FakeHttpClientTest, QueuedAnswersGoToTheNextRequestsInOrderAndCancelDropsOne) {
    FakeHttpClient fake;
    // Queued before any request exists. An answer is bound to a request when that is sent, so a
    // takes "first" and b takes "second".
    fake.queueAnswer(FakeHttpClient::Answer::ok("first"));
    fake.queueAnswer(FakeHttpClient::Answer::ok("second"));
    Outcome a, b, c;
    HttpRequest r;
    r.url = "http://game/x";
    sendInto(fake, r, a);
    auto id = sendInto(fake, r, b);
    fake.cancel(id);
    sendInto(fake, r, c);
    fake.poll();
    EXPECT_EQ(a.response->body, "first");
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(c.calls, 0);  // the second answer went to the cancelled request
    // The request c found the queue empty and is still waiting, while a has ended and b was
    // cancelled.
    EXPECT_EQ(fake.pending(), 1u);
}

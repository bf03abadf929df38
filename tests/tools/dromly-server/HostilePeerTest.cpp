/*
 * Runs the server as a process of its own and checks how it holds up against oversized, slow,
 * idle, hurried and out-of-range requests. Each test first calls start(), which launches the
 * server with that test's options and signs up a guest whose id the later requests carry. Requests
 * go out as raw HTTP text, so a test can split a body, leave a header unfinished or reuse a
 * connection. Results are checked in the replies, and in several tests also in the server's
 * database or its log, both of which lie in the test's temporary folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RawPeer.h"
#include "ServerProcess.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Value;
using servertest::RawPeer;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::vector<std::string>>;

const std::string INIT = R"({"token":null,"ver":"v10.0.680","platform":"Android"})";

// Measured on the steady clock, so a change of the system time during a test cannot bend the
// limits checked with it.
long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The JSON is percent-encoded, because a bare & or + inside it would be read as form syntax.
// Encoding also lengthens the body, which the size checks below count.
std::string formOf(const std::string& json) {
    return "data=" + platform::HttpRequest::urlEncode(json);
}

// A batch of level results as the game queues them.
std::string levelBatch(int count) {
    // Levels run from 1 to count without a gap, so a count, a minimum and a maximum are enough to
    // show that none was lost.
    Value calls = Value::array();
    for (int level = 1; level <= count; ++level) {
        calls.push_back(
            {{"endpoint", "single/saveUserData"},
             {"params",
              {{"levelNo", level}, {"score", 1000 + level}, {"stars", 2}, {"fails", 1}, {"fuuu", 0}}},
             {"isEncrypted", false},
             {"pendingAnswer", false}});
    }
    return calls.dump();
}

// The real server spoken to over plain sockets: many at once, slowly, or
// many requests down one connection.
class HostilePeerTest : public ::testing::Test {
protected:
    // The log file is named before the launch. A sign-up that fails gives an empty guest, and that
    // ends start() with a failure here rather than in a later request.
    void start(std::vector<std::string> options = {}) {
        server = std::make_unique<servertest::ServerProcess>(database(), options);
        server->logTo(logFile());
        ASSERT_TRUE(server->start());
        guest = signUp();
        ASSERT_FALSE(guest.empty());
    }

    std::string database() const { return (folder.path() / "server.db").string(); }
    std::string logFile() const { return (folder.path() / "server.log").string(); }

    // Sent with an empty user id, since the id is what the reply brings. Any status but 200 gives
    // an empty string.
    std::string signUp() {
        auto answer = post("/single/initGame", "", formOf(INIT));
        if (answer.status != 200)
            return "";
        return Value::parse(answer.body)["userData"]["userId"].get<std::string>();
    }

    // Opens a new connection for each call and shares nothing but the server's port, so several
    // threads may call it at once. When no reply comes the result is a default Reply, which
    // callers notice by its status or body.
    RawPeer::Reply post(const std::string& path, const std::string& userId, const std::string& body) {
        RawPeer peer(server->port());
        peer.send(RawPeer::formPost(path, userId, body));
        return peer.reply().value_or(RawPeer::Reply{});
    }

    // Looks at the first result alone, so it suits batches of one call. A body without results
    // comes back in angle brackets: it matches no expected outcome and shows up in the failure
    // message.
    std::string outcomeOf(const RawPeer::Reply& reply) {
        auto parsed = Value::parse(reply.body, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("results"))
            return "<" + reply.body + ">";
        return parsed["results"][0]["outcome"].get<std::string>();
    }

    Rows rows(const std::string& sql) { return servertest::rows(database(), sql); }

    // Declared before the server so that it is destroyed after it: the process object goes first,
    // then the folder with its database and log.
    TempFolder folder;
    std::unique_ptr<servertest::ServerProcess> server;
    std::string guest;
};

TEST_F(HostilePeerTest, ABatchOfTwoHundredLevelResultsInTheGamesContentTypeIsStoredWhole) {
    start();
    std::string body = formOf(levelBatch(200));
    // A guard on the test itself: at 24576 bytes or less the body would prove little about large
    // forms.
    ASSERT_GT(body.size(), 3u * 8192) << "well over the 8 KiB the HTTP library allows form bodies";
    auto reply = post("/processCalls", guest, body);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(Value::parse(reply.body)["processed"], 200);
    EXPECT_EQ(rows("SELECT count(*), min(json_extract(params, '$.levelNo')), "
                   "max(json_extract(params, '$.levelNo')) FROM calls WHERE outcome = 'applied'"),
              (Rows{{"200", "1", "200"}}));
    // The calls table shows what was received; this shows that the player's record also took all
    // 200 levels.
    EXPECT_EQ(rows("SELECT json_array_length(user_record, '$.levelNums') FROM players"), (Rows{{"200"}}));
}

TEST_F(HostilePeerTest, ABodyOverTheLimitIs413AndStoresNothingHoweverItIsSent) {
    start({"--max-body", "20000"});
    std::string body = formOf(levelBatch(100));
    ASSERT_GT(body.size(), 20000u);
    std::string chunked = "POST /processCalls HTTP/1.1\r\nHost: 127.0.0.1\r\nUSERID: " + guest +
                          "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n";
    // Each chunk is its size in hexadecimal, a line break, the data and another line break. A full
    // piece of 1000 bytes is announced as 3e8; the last one may be shorter, and substr stops at
    // the body's end.
    for (std::size_t at = 0; at < body.size(); at += 1000) {
        std::string piece = body.substr(at, 1000);
        std::ostringstream size;
        size << std::hex << piece.size();
        chunked += size.str() + "\r\n" + piece + "\r\n";
    }
    // A chunk of size zero ends the body. Without it the server would go on waiting for more.
    chunked += "0\r\n\r\n";
    struct Case {
        const char* what;
        std::string request;
    };
    const std::vector<Case> cases = {
        {"with its length", RawPeer::formPost("/processCalls", guest, body)},
        {"in chunks, no length given", chunked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(server->port());
        peer.send(c.request);
        auto reply = peer.reply();
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, 413);
        EXPECT_EQ(Value::parse(reply->body)["error"], "bodyTooLarge");
        EXPECT_EQ(rows("SELECT count(*) FROM calls"), (Rows{{"0"}}));
        // The same connection stays in step and serves the next request.
        peer.send(RawPeer::formPost("/single/getLives", guest, formOf("{}")));
        auto next = peer.reply();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->status, 200);
    }
}

TEST_F(HostilePeerTest, ThirtySlowPeersLeaveEveryOtherRequestAnsweredAndAreCutAtTheirDeadline) {
    start();
    constexpr int SLOW = 30;
    std::vector<std::unique_ptr<RawPeer>> slow;
    for (int i = 0; i < SLOW; ++i) {
        slow.push_back(std::make_unique<RawPeer>(server->port()));
        ASSERT_TRUE(slow.back()->connected());
        // The header line is left open, with no line break, so the request stays incomplete
        // however many bytes follow.
        slow.back()->send("POST /single/getLives HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            for (auto& peer : slow)
                peer->send("a");
            // Waits about a second between bytes in steps of 100 ms, so the thread notices the
            // cleared flag quickly and join() does not hang on a long sleep.
            for (int i = 0; i < 10 && trickling; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Every slow peer holds a socket (and, read by a worker, a worker).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The time for the whole check is counted from here. The twenty requests take at least 2
    // seconds with their pauses; if they end at 2500 ms, the first slow peer has 4500 ms left to
    // be closed.
    auto began = Clock::now();
    for (int i = 0; i < 20; ++i) {
        auto asked = Clock::now();
        auto reply = post("/single/getLives", guest, formOf("{}"));
        EXPECT_EQ(reply.status, 200) << "request " << i;
        EXPECT_LT(msSince(asked), 1000) << "request " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_LT(msSince(began), 5000) << "the requests ran while the slow peers were still held";
    // Still sending, yet cut: each had five seconds for its header and body.
    for (auto& peer : slow)
        EXPECT_TRUE(peer->closedByServer(7000 - static_cast<int>(msSince(began))));
    // Cleared after the closings are checked, so the peers were cut while still sending. The
    // thread uses the peers by reference and must be joined before they are destroyed.
    trickling = false;
    trickle.join();
}

TEST_F(HostilePeerTest, AnIdleKeptAliveConnectionIsClosedAfterTwoSeconds) {
    start();
    RawPeer peer(server->port());
    peer.send(RawPeer::formPost("/single/getLives", guest, formOf("{}")));
    ASSERT_EQ(peer.reply().value_or(RawPeer::Reply{}).status, 200);
    auto idle = Clock::now();
    EXPECT_TRUE(peer.closedByServer(4000));
    // The lower bound shows that the connection was really kept open after the reply, with half a
    // second of slack below the two seconds.
    EXPECT_GE(msSince(idle), 1500);
}

TEST_F(HostilePeerTest, OneKeptAliveConnectionAnswersAHundredRequestsInUnderASecond) {
    // A small picture: a request that costs the server no disk write, so the
    // time is the exchange's own.
    std::filesystem::path pictures = folder.path() / "graphics";
    std::filesystem::create_directories(pictures);
    std::ofstream(pictures / "badge.png", std::ios::binary) << std::string(300, 'p');
    start({"--graphics", pictures.string()});
    RawPeer peer(server->port());
    auto began = Clock::now();
    int answered = 0;
    for (int i = 0; i < 100; ++i) {
        peer.send("GET /assets/graphics/badge.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        auto reply = peer.reply(2000);
        // Stops at the first bad answer: going on could wait up to 2 seconds for each remaining
        // request, and the count then tells how far the connection got.
        if (!reply || reply->status != 200 || reply->body.size() != 300)
            break;
        ++answered;
    }
    long took = msSince(began);
    EXPECT_EQ(answered, 100) << "all on the one connection";
    EXPECT_LT(took, 1000);
    RecordProperty("hundredRequestsMs", std::to_string(took));
}

TEST_F(HostilePeerTest, WhatARequestBringsIsLoggedEscapedAndEveryLineWhole) {
    start();
    // %0A decodes to a line feed and %20 to a space. Written raw, this path would add a second log
    // line that looks like a served processCalls request.
    auto reply = post("/single/initGame%0Adromly-server:%20processCalls%20GUEST1%20200", "", formOf(INIT));
    EXPECT_EQ(reply.status, 404);
    std::vector<std::thread> peers;
    for (int t = 0; t < 8; ++t) {
        peers.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                post("/single/getLives", guest, formOf("{}"));
        });
    }
    for (auto& peer : peers)
        peer.join();
    // Stopped before the log is read, so that the file is complete.
    server->stop();

    std::istringstream log(servertest::readFile(logFile()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // A whole line is the prefix, words each followed by one space, and a three-digit status, or
    // else the stop message. Two lines mixed by parallel requests would break this shape.
    const std::regex wholeLine(R"(dromly-server: (\S+ )+\d{3}|dromly-server: stopped)");
    int escaped = 0;
    int requests = 0;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, wholeLine)) << line;
        EXPECT_NE(line.rfind("dromly-server: processCalls", 0), 0u) << "a line made by the path";
        // In the raw string \x0a is four plain characters, the escaped form expected in the log,
        // not a line feed.
        escaped += line.find(R"(initGame\x0adromly-server:\x20processCalls)") != std::string::npos;
        requests += line.find("single/getLives " + guest + " 200") != std::string::npos;
    }
    EXPECT_EQ(escaped, 1);
    // Eight threads with ten requests each.
    EXPECT_EQ(requests, 80);
}

TEST_F(HostilePeerTest, ANumberBeyondWhatItsFieldHoldsIsRefusedAndChangesNothing) {
    start();
    struct Case {
        const char* what;
        std::string call;
    };
    // 1e19 is past the signed 64-bit maximum of about 9.22e18, though written whole it still fits
    // an unsigned one. 4294967297 is 2^32 + 1, which cut to 32 bits would pass as level 1. 3e9 is
    // above 2147483647.
    const std::vector<Case> cases = {
        {"removing 1e19 coins", R"({"endpoint":"removeCoins","params":{"amount":1e19}})"},
        {"removing 10^19 coins written whole",
         R"({"endpoint":"removeCoins","params":{"amount":10000000000000000000}})"},
        {"a credit of 1e19 coins", R"({"endpoint":"removeCoins","params":{"amount":-1e19}})"},
        {"a score of 1e300",
         R"({"endpoint":"single/saveUserData","params":{"levelNo":1,"score":1e300,"stars":3}})"},
        {"a level number past 32 bits",
         R"({"endpoint":"single/saveUserData","params":{"levelNo":4294967297,"score":10,"stars":3}})"},
        {"awarded boosters past 32 bits",
         R"({"endpoint":"single/completeEndGame","params":{"awards_data":{"helpers":{"hammer":3e9}}}})"},
    };
    const Rows before = rows("SELECT user_record, helpers, end_game FROM players");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = post("/processCalls", guest, formOf("[" + c.call + "]"));
        // The batch itself is answered with 200; the refusal stands in the outcome of the single
        // call.
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_TRUE(outcomeOf(reply).starts_with("refused: ")) << outcomeOf(reply);
        EXPECT_TRUE(outcomeOf(reply).ends_with(" is out of range")) << outcomeOf(reply);
        EXPECT_EQ(rows("SELECT user_record, helpers, end_game FROM players"), before);
    }
    EXPECT_EQ(rows("SELECT json_extract(user_record, '$.coins') FROM players"), (Rows{{"500"}}));
    // A number the field holds is still taken.
    auto taken =
        post("/processCalls", guest, formOf(R"([{"endpoint":"removeCoins","params":{"amount":20}}])"));
    EXPECT_EQ(outcomeOf(taken), "applied");
    EXPECT_EQ(rows("SELECT json_extract(user_record, '$.coins') FROM players"), (Rows{{"480"}}));
}

}  // namespace

// The browser build's page, served from another loopback port, may call the
// development server; pages from anywhere else get no permission.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "CrossOrigin.h"
#include "ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::server::CrossOrigin;

TEST(CrossOriginTest, TakesOnlyOriginsOfThisMachineForLoopback) {
    struct Case {
        std::string origin;
        bool loopback;
    };
    const std::vector<Case> cases = {{"http://127.0.0.1:8000", true},
                                     {"http://127.0.0.1", true},
                                     {"https://127.0.0.1:443", true},
                                     {"http://127.1.2.3:9", true},
                                     {"http://localhost:8000", true},
                                     {"http://[::1]:8000", true},
                                     {"http://[::1]", true},
                                     {"http://127.0.0.1.example.com", false},
                                     {"http://localhost.example.com", false},
                                     {"http://example.com", false},
                                     {"http://10.0.0.1:8000", false},
                                     {"http://127.0.0.256", false},
                                     {"http://127.0.0", false},
                                     {"ftp://127.0.0.1", false},
                                     {"null", false},
                                     {"", false},
                                     {"http://127.0.0.1:80x", false},
                                     {"http://localhost@evil.example", false},
                                     {"http://127.0.0.1:8000/path", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CrossOrigin::loopback(c.origin), c.loopback) << c.origin;
}

// Runs a server with the game data folder, so that the asset requests below have a file to return.
// The temporary folder comes first because the server's database lies in it.
class CrossOriginServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_server.start()); }

    TempFolder _folder;
    servertest::ServerProcess _server{(_folder.path() / "server.db").string(),
                                      {"--data", servertest::GAME_DATA}};
};

// A browser sends this OPTIONS request by itself before a cross-origin POST with headers such as
// userid, and sends the POST only if the reply allows it. The server repeats the page's own origin
// and the requested headers.
TEST_F(CrossOriginServer, AnswersTheBrowsersQuestionForALoopbackPageOnly) {
    httplib::Client client("127.0.0.1", _server.port());
    const httplib::Headers asked = {{"Origin", "http://127.0.0.1:8123"},
                                    {"Access-Control-Request-Method", "POST"},
                                    {"Access-Control-Request-Headers", "content-type,userid"}};
    auto loopback = client.Options("/single/initGame", asked);
    // The result is empty when no reply came at all, so it is checked before it is dereferenced.
    ASSERT_TRUE(loopback);
    EXPECT_EQ(loopback->status, 204);
    EXPECT_EQ(loopback->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8123");
    EXPECT_EQ(loopback->get_header_value("Access-Control-Allow-Headers"), "content-type,userid");
    EXPECT_NE(loopback->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);

    httplib::Headers foreign = asked;
    // The headers are a multimap: emplace alone would add a second Origin beside the loopback one.
    foreign.erase("Origin");
    foreign.emplace("Origin", "http://example.com");
    auto refused = client.Options("/single/initGame", foreign);
    ASSERT_TRUE(refused);
    // Refusal shows as missing permission headers; the status is left open.
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Headers"));
}

TEST_F(CrossOriginServer, LetsALoopbackPageReadTheGameDataAndTheApiReplies) {
    httplib::Client client("127.0.0.1", _server.port());
    struct Case {
        std::string origin;
        bool allowed;
    };
    for (const Case& c : std::vector<Case>{{"http://localhost:8000", true}, {"http://example.com", false}}) {
        const httplib::Headers headers = {{"Origin", c.origin}};
        auto data = client.Get("/assets/mobileData.bin", headers);
        ASSERT_TRUE(data) << c.origin;
        // The foreign page's request gets a 200 too. It is the browser that keeps the body from
        // the page when the permission header is missing.
        EXPECT_EQ(data->status, 200);
        // A missing header reads as an empty string, which is what the foreign origin expects.
        EXPECT_EQ(data->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "")
            << c.origin;
        // An error reply is readable too, so the game sees the server's reason.
        auto unknown = client.Post("/noSuchCall", headers, "x=1", "application/x-www-form-urlencoded");
        ASSERT_TRUE(unknown) << c.origin;
        // Any error status will do; what matters is that the reply carries the permission header
        // just as a successful one does.
        EXPECT_GE(unknown->status, 400);
        EXPECT_EQ(unknown->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "")
            << c.origin;
    }
    // Without an Origin header there is no page to permit, so the reply names none.
    auto withoutOrigin = client.Get("/assets/mobileData.bin");
    ASSERT_TRUE(withoutOrigin);
    EXPECT_FALSE(withoutOrigin->has_header("Access-Control-Allow-Origin"));
}

}  // namespace

// The development server's social accounts: the friends a social player
// meets in the start-up reply, and the gifts that go between them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "platform/codec/JsonText.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Value;

// Al and Bea are friends, as are Al and Cid, who has not played yet; Dee
// plays but knows neither.
const char* const ACCOUNTS = R"({"socialAccounts": [
    {"id": "1001", "name": "Al", "friends": ["1002", "1003"]},
    {"id": "1002", "name": "Bea"},
    {"id": "1003", "name": "Cid"},
    {"id": "1004", "name": "Dee"}]})";

// Each test gets a new server whose accounts come from ACCOUNTS and on which Al, Bea and Dee have
// already started up once.
class SocialFriendsTest : public ::testing::Test {
protected:
    // The content file has to be complete before the server starts with its path; the temporary
    // stream is closed at the end of its statement. Id 1003 is left out of the loop on purpose, so
    // that Cid stays a friend who has not played.
    void SetUp() override {
        std::ofstream(content) << ACCOUNTS;
        ASSERT_TRUE(server.start());
        for (const char* id : {"1001", "1002", "1004"})
            ASSERT_EQ(init(id, "token-" + std::string(id))["userData"]["userId"], id);
    }
    // Returns the start-up reply, which the tests ask for again whenever they want the server's
    // present view of a player.
    Value init(const std::string& userId, const std::string& token = "token") {
        return servertest::callApi(client, server, "single/initGame",
                                   {{"token", token}, {"ver", "v10.0.680"}, {"platform", "Android"}}, userId);
    }
    // Gives back the HTTP status, so a refusal can be told by its code.
    int sendLife(const std::string& from, const std::string& to, const std::string& gift = "life") {
        return servertest::sendGift(client, server, from, to, gift);
    }

    // The order matters: the content path is built from the folder, and the server's arguments
    // from both.
    TempFolder folder;
    std::string content = (folder.path() / "social.json").string();
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA, "--content", content}};
    platform::CurlHttpClient client;
};

TEST_F(SocialFriendsTest, APlayerMeetsItsFriendsWhoPlayAndThoseWhoDoNotYet) {
    // Al was the first to start up in SetUp, before Bea was a player, so a new reply is needed to
    // see her among those who play.
    Value al = init("1001");
    EXPECT_EQ(al["userData"]["username"], "Al") << "the network's name";
    const Value friends = al["fbData"]["appFriends"];
    ASSERT_EQ(friends.size(), 1u) << friends.dump();
    EXPECT_EQ(friends[0]["userId"], "1002");
    EXPECT_EQ(friends[0]["username"], "Bea");
    EXPECT_EQ(friends[0]["sendLifeCooldown"], 0);
    EXPECT_EQ(al["fbData"]["invitableFriends"], Value::parse(R"([{"userId": "1003", "username": "Cid"}])"));

    const Value beas = init("1002")["fbData"]["appFriends"];
    ASSERT_EQ(beas.size(), 1u) << "a friendship named on one side holds both ways";
    EXPECT_EQ(beas[0]["username"], "Al");
    EXPECT_TRUE(init("1004")["fbData"]["appFriends"].empty());
}

TEST_F(SocialFriendsTest, ALifeGoesToAFriendWhoFindsItAtStartAndTheSenderWaitsForTheNext) {
    EXPECT_EQ(sendLife("1001", "1002"), 200);
    const Value gifts = init("1002")["fbData"]["gifts"];
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["from"], Value::parse(R"({"id": "1001", "name": "Al"})"));
    EXPECT_EQ(gifts[0]["data"]["gift"], "life");
    // The cooldown is in seconds: a day is 86400, so anything above 86340 and up to 86400 passes,
    // which leaves a minute for the time between the gift and this reply.
    const double wait = init("1001")["fbData"]["appFriends"][0]["sendLifeCooldown"].get<double>();
    EXPECT_GT(wait, 24 * 3600 - 60) << "a day before Bea may be sent the next";
    EXPECT_LE(wait, 24 * 3600);
    EXPECT_EQ(init("1002")["fbData"]["appFriends"][0]["sendLifeCooldown"], 0) << "Bea's own wait is not Al's";
}

TEST_F(SocialFriendsTest, NoGiftGoesToSomeoneWhoIsNotTheSendersFriendNorOneTheCatalogueDoesNotOffer) {
    EXPECT_EQ(sendLife("1001", "1004"), 403);
    EXPECT_TRUE(init("1004")["fbData"]["gifts"].empty());
    // Al and Bea are friends, so only the gift's name can be the reason for these refusals, and
    // their code, 400, differs from the 403 for a stranger.
    for (const char* gift : {"lifeRefill", "coins", ""})
        EXPECT_EQ(sendLife("1001", "1002", gift), 400) << gift;
    EXPECT_TRUE(init("1002")["fbData"]["gifts"].empty());
}

}  // namespace

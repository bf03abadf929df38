// The gifts inbox as the binary shows it to a player signed in with the
// social network, against the development server: a friend's life waits at
// start, the gifts button counts it, the received tab lists it and Accept
// takes it. The pictures stay in build/screenshots/ (gifts_inbox_*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/RunAccount.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

const std::string ANNA = "100000000000001";
const std::string BRUNO = "100000000000002";

// Anna and Bruno are friends on the sandbox's network, which the server
// knows as its social accounts.
class GiftsInboxRun : public testing::GameRunFixture {
protected:
    void SetUp() override {
        std::ofstream(folder.path() / "social.json") << R"({"socialAccounts": [
            {"id": ")" << ANNA << R"(", "name": "Anna Player", "friends": [")"
                                                     << BRUNO << R"("]},
            {"id": ")" << BRUNO << R"(", "name": "Bruno Player"}]})";
        std::ofstream(folder.path() / "bruno.json")
            << R"({"social": {"signedIn": true, "account": {"userId": ")" << BRUNO
            << R"(", "name": "Bruno Player", "friends": [{"id": ")" << ANNA
            << R"(", "name": "Anna Player"}]}}})";
        ASSERT_TRUE(server.start());
        for (const std::string& id : {ANNA, BRUNO})
            ASSERT_EQ(init(id)["userData"]["userId"], id);
        // Bruno has played two levels and used two lives.
        servertest::playOnTheServer(client, server, BRUNO, 2, 2);
        std::filesystem::create_directories(shots());
    }
    Value init(const std::string& id) { return servertest::socialStartUp(client, server, id); }
    // As the network's confirmation of Anna's request reports it.
    void annaSendsALife() { ASSERT_EQ(servertest::sendGift(client, server, ANNA, BRUNO), 200); }
    testing::BinaryRun runBruno(const std::string& more) {
        return runBinary("--headless --seed 1 --server '" + server.url() + "' --window 450x800 --storage '" +
                         storage.string() + "' --sandbox '" + (folder.path() / "bruno.json").string() + "' " +
                         more);
    }
    static std::string shot(const std::string& name) { return (shots() / name).string(); }
    std::vector<std::vector<std::string>> query(const std::string& sql) const {
        return servertest::rows(server.database(), sql);
    }

    servertest::ServerProcess server{
        (folder.path() / "server.db").string(),
        {"--data", servertest::GAME_DATA, "--content", (folder.path() / "social.json").string()}};
    platform::CurlHttpClient client;

private:
    static std::filesystem::path shots() { return BUILD / "screenshots"; }
};

// The phone's 759 x 1351 stage: the gifts button heads the buttons column,
// the received tab stands right of the send tab, and the first row's button
// at the row's right end.
TEST_F(GiftsInboxRun, AFriendsLifeWaitsBehindTheGiftsButtonAndAcceptTakesIt) {
    ASSERT_NO_FATAL_FAILURE(annaSendsALife());
    const std::string map = shot("gifts_inbox_map_phone.png");
    const std::string received = shot("gifts_inbox_received_phone.png");
    const std::string accepted = shot("gifts_inbox_accepted_phone.png");
    const testing::BinaryRun run = runBruno(
        "--frames 640 --screenshot '" + map + "@290' --tap 67,220@300 --tap 506,493@400 --screenshot '" +
        received + "@460' --tap 545,600@480 --screenshot '" + accepted + "@600'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    const std::string onTheMap = testing::shownWith(run.err, map);
    EXPECT_NE(onTheMap.find("screen mapScreen, panels none"), std::string::npos) << run.err;
    EXPECT_NE(onTheMap.find("\"Gifts\" \"1\""), std::string::npos) << "the button counts the gift\n"
                                                                   << run.err;
    const std::string inbox = testing::shownWith(run.err, received);
    EXPECT_NE(inbox.find("panels GiftsPanel"), std::string::npos) << run.err;
    EXPECT_NE(inbox.find("\"Anna Player sent you: Extra life\" \"Take your gift?\" \"Accept\""),
              std::string::npos)
        << run.err;
    const std::string taken = testing::shownWith(run.err, accepted);
    EXPECT_NE(taken.find("\"Send back\""), std::string::npos) << "the row shows the gift taken\n" << run.err;
    EXPECT_EQ(taken.find("\"Gifts\" \"1\""), std::string::npos) << "the bubble went with it\n" << run.err;
    EXPECT_EQ(query("SELECT deleted FROM gifts"), (std::vector<std::vector<std::string>>{{"1"}}))
        << "the server has the request closed";
    EXPECT_TRUE(init(BRUNO)["fbData"]["gifts"].empty()) << "nothing waits at the next start";
}

}  // namespace
}  // namespace dromly

/*
 * Plays launches, a saved level, daily spins and downloads through the client and checks what the
 * server sends back or stores. Every test begins with `launch()`, which starts the app, points the
 * caller at the server and returns the start-up reply. Requests are asynchronous, so each one is
 * followed by `runUntil` on the shared client until a callback has set a flag or a value. The
 * server and its database last for one test, across all of its launches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "ServerProcess.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/net/CurlHttpClient.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/ShellFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::CallsMap;
using dromly::Context;
using dromly::ServiceCaller;
using platform::Value;

// The game's own classes (shell, locator, storage, user model, endpoint
// facade, caller) on a real HTTP client against the real server process:
// whatever the two disagree on fails here.
class GameClientTest : public dromly::testing::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(server.start());
        // Set before `launch()` starts the app, so that the game's calls go through the same
        // client that the tests wait on.
        services.http = client;
    }
    void TearDown() override {
        // `launch()` writes the static `ServiceCaller::API_PATH`, which outlives the fixture, so
        // the caller is reset after each test.
        ShellFixture::TearDown();
        servertest::resetCaller();
    }

    // A launch of the game on the phone: the locator made, the stored
    // player taken, the start-up call made as the loading chain makes it.
    Value launch() {
        // The app of an earlier launch goes first; the next one then has to find its player
        // through the storage manager's active user.
        app.reset();
        startMobile(dromly::testing::androidFacts(), 1080, 1920);
        firstContext();
        ServiceCaller::API_PATH = server.url();
        Context::userModel().setUserId(Context::storageManager().activeUser());
        std::optional<Value> reply;
        bool failed = false;
        // The callbacks hold references to `reply` and `failed`, locals of this method, so the
        // wait below has to happen before it returns. Either outcome ends that wait.
        auto init = [&] {
            Context::callsMap().initGame({[&](const Value& r) { reply = r; }}, {[&] { failed = true; }});
        };
        // With no known player the start-up call goes out directly. Otherwise it is handed to
        // `executePostsFromDisk` as the continuation, so calls kept from an earlier run come
        // before the reply that should reflect them.
        if (Context::isUnidentified())
            init();
        else
            Context::serviceCaller().executePostsFromDisk(init);
        servertest::runUntil(*client, [&] { return reply || failed; });
        // A failed start-up gives a null value, which is why the tests assert `is_object()` before
        // they read any key.
        if (!reply)
            return Value();
        // On a first launch the id is the server's choice, so the user model takes it from the
        // reply before any later call is made.
        Context::userModel().setUserId((*reply)["userData"]["userId"].get<std::string>());
        return *reply;
    }

    void settle() {
        servertest::runUntil(*client, [&] { return client->pending() == 0; });
    }

    // Declared before the server because members are destroyed in reverse order: the server goes
    // before the folder that holds its database.
    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
    std::shared_ptr<platform::CurlHttpClient> client = std::make_shared<platform::CurlHttpClient>();
};

TEST_F(GameClientTest, AFirstLaunchBecomesAGuestAndTheNextLaunchContinuesThePlayer) {
    Value first = launch();
    ASSERT_TRUE(first.is_object()) << "the start-up call failed";
    std::string guest = first["userData"]["userId"].get<std::string>();
    EXPECT_NE(guest.find("GUEST"), std::string::npos) << guest;
    EXPECT_EQ(Context::storageManager().activeUser(), guest) << "the guest's record is the active one";
    EXPECT_EQ(servertest::rows(server.database(), "SELECT user_id FROM players"),
              (std::vector<std::vector<std::string>>{{guest}}));

    // A level played: its result is queued and goes out in a batch.
    Context::callsMap().saveUserData(1, 900, 2, 0, 0);
    // The queue must be empty before the second launch, so that the level values checked there
    // come from the server's record. Level 1, score 900 and 2 stars return as the lists [1], [900]
    // and [2].
    settle();
    EXPECT_FALSE(Context::serviceCaller().hasCallsInQueue());

    Value second = launch();
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["userData"]["userId"], guest) << "the same player, not a new guest";
    EXPECT_EQ(second["userData"]["levelNums"], Value::parse("[1]"));
    EXPECT_EQ(second["userData"]["highScores"], Value::parse("[900]"));
    EXPECT_EQ(second["userData"]["levelStars"], Value::parse("[2]"));
    EXPECT_EQ(second["firstRun"], false);
    EXPECT_EQ(servertest::rows(server.database(), "SELECT count(*) FROM players"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(GameClientTest, TheStartUpReplyHoldsWhatTheLoadingChainAndTheFeedingRead) {
    Value reply = launch();
    ASSERT_TRUE(reply.is_object());
    // `contains` also accepts a key whose value is null; the checks on revisions and lives below
    // are stricter and demand strings and numbers.
    for (const char* key : {"revisions",  "experimentId",  "assetsPath",
                            "debug",      "firstRun",      "currentTime",
                            "isBuyer",    "splitModifier", "showNewPlayerSale",
                            "autoPop",    "notification",  "userData",
                            "fbData",     "helpers",       "lives",
                            "dailyBonus", "tutorials",     "profile",
                            "products",   "endGame",       "ads",
                            "config"})
        EXPECT_TRUE(reply.contains(key)) << key;
    for (const char* key : {"dataRev", "dataRevExperiment", "graphicsRev", "soundsRev"})
        EXPECT_TRUE(reply["revisions"][key].is_string()) << key;
    for (const char* key : {"appFriends", "invitableFriends", "gifts"})
        EXPECT_TRUE(reply["fbData"].contains(key)) << key;
    for (const char* key : {"lives", "lifeSlots", "freeLives", "timeStamp"})
        EXPECT_TRUE(reply["lives"][key].is_number()) << key;
    for (const char* key : {"loggingEndpoint", "third_party_login", "selectAllFriends", "enableLifeGift",
                            "awsRelayEndpoint", "isBrowserAWSCompat"})
        EXPECT_TRUE(reply["config"].contains(key)) << key;
    // The download tests append "v10.0" straight to this path, so it has to end with the slash.
    EXPECT_EQ(reply["assetsPath"], server.url("/"));
}

// The device shows and credits the row the server answered with, and the
// server paid the same: after every spin both hold the same coins and gained
// the same lives.
TEST_F(GameClientTest, EveryDailySpinLeavesTheDeviceAndTheServerWithTheSameBalances) {
    Value reply = launch();
    ASSERT_TRUE(reply.is_object());
    // `launch()` feeds only the user id to the models, so the balances and the bonus are loaded by
    // hand; both sides then start from the same reply.
    Context::userModel().loadUserData(reply["userData"]);
    Context::livesModel().loadLives(reply["lives"]);
    dromly::DailyBonusModel& bonus = Context::dailyBonusModel();
    bonus.loadDailyBonus(reply["dailyBonus"]);
    ASSERT_TRUE(bonus.freeSpin());
    const double serverLives = reply["lives"]["lives"].get<double>();
    const double deviceLives = Context::livesModel().lives();
    // Six spins cover the free one and five paid ones, so the cost of a spin is compared as well
    // as the prizes.
    for (int spin = 0; spin < 6; ++spin) {
        SCOPED_TRACE(spin);
        bool answered = false;
        bool failed = false;
        bonus.spinSlots([&](const Value&) { answered = true; }, [&] { failed = true; });
        servertest::runUntil(*client, [&] { return answered || failed; });
        ASSERT_TRUE(answered);
        EXPECT_FALSE(bonus.freeSpin()) << "the free spin is used first, then every spin is paid";
        const Value* row = dromly::DailyBonusModel::payTableRow(bonus.spinAwardId());
        ASSERT_NE(row, nullptr) << bonus.spinAwardId();
        // The device credits the prize from its own pay table row, found by the award id; the
        // server's balance is not copied over, which makes the comparison below meaningful.
        dromly::DailyBonusModel::creditPrize(*row);

        // Within the loop this name hides the fixture's server process; it holds a fresh start-up
        // reply with the balances after this spin.
        std::optional<Value> server;
        Context::callsMap().initGame({[&](const Value& r) { server = r; }}, {[] {}});
        servertest::runUntil(*client, [&] { return server.has_value(); });
        ASSERT_TRUE(server);
        EXPECT_EQ((*server)["userData"]["coins"], Context::userModel().coins());
        EXPECT_EQ((*server)["userData"]["cash"], Context::userModel().cash());
        // Whole lives gained since the start are compared, not totals: gains of 1.2 on one side
        // and 1.0 on the other both floor to 1.
        EXPECT_EQ(std::floor((*server)["lives"]["lives"].get<double>() - serverLives),
                  std::floor(Context::livesModel().lives() - deviceLives))
            << "a life prize adds one on both sides";
    }
}

TEST_F(GameClientTest, TheGameDataFileIsServedWhereTheClientLooksForIt) {
    Value reply = launch();
    ASSERT_TRUE(reply.is_object());
    // The remote base is the asset path followed by the major version; the
    // file lies under it with the announced revision.
    std::string address = reply["assetsPath"].get<std::string>() + "v10.0" +
                          "/assets/mobileData.bin?rev=" + reply["revisions"]["dataRev"].get<std::string>();
    std::optional<std::string> body;
    // A failure also fills `body`, with a text that cannot equal the file, so the wait ends and
    // the comparison reports it.
    ServiceCaller::call(
        address, [&](const std::string& bytes) { body = bytes; }, [&] { body = "<failed>"; }, {}, {}, "GET");
    servertest::runUntil(*client, [&] { return body.has_value(); });
    std::string packaged = servertest::readFile(servertest::GAME_DATA);
    // Guards the comparison: if the packaged file could not be read, an empty reply would
    // otherwise match it.
    ASSERT_FALSE(packaged.empty());
    EXPECT_EQ(body, packaged);
}

TEST_F(GameClientTest, TheSignInPicturesAreServedWhereTheClientLooksForThem) {
    Value reply = launch();
    ASSERT_TRUE(reply.is_object());
    for (const std::string name : {"f_logo.png", "apple_btn.png"}) {
        const std::string address = reply["assetsPath"].get<std::string>() + "v10.0" + "/assets/graphics/" +
                                    name + "?rev=" + reply["revisions"]["graphicsRev"].get<std::string>();
        // Declared inside the loop, so the second picture's wait cannot end on the first one's
        // bytes.
        std::optional<std::string> body;
        ServiceCaller::call(
            address, [&](const std::string& bytes) { body = bytes; }, [&] { body = "<failed>"; }, {}, {},
            "GET");
        servertest::runUntil(*client, [&] { return body.has_value(); });
        const std::string packaged =
            servertest::readFile(std::string(DROMLY_BINARY_DIR) + "/data/assets/graphics/" + name);
        ASSERT_FALSE(packaged.empty()) << name;
        EXPECT_EQ(body, packaged) << name;
    }
}

}  // namespace

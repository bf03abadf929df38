// What a player is paid, as the game as `main` starts it meets it against
// the development server: a booster package bought with coins, the coins of
// a won level and a life gift accepted leave the device's balances equal to
// the server's, which pays each once from its own records.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/RandomSource.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

constexpr int32_t LEVEL = 4;
// The board draws with which the largest groups win the level.
constexpr uint64_t SEED = 7;
constexpr const char* BOOSTER = "booster1";

// What the player holds that this test pays: coins, whole lives and the
// booster's units.
struct Holdings {
    int coins = 0;
    int lives = 0;
    int units = 0;
    bool operator==(const Holdings&) const = default;
};

void PrintTo(const Holdings& held, std::ostream* out) {
    *out << held.coins << " coins, " << held.lives << " lives, " << held.units << " " << BOOSTER;
}

class CreditsEndToEnd : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Coins enough for a package, and no pop-up after a level.
        const std::string content = (folder.path() / "content.json").string();
        std::ofstream(content) << R"({"newPlayer": {"coins": 3000, "cash": 0, "lives": 5, "lifeSlots": 5,)"
                                  R"( "locale": "en", "username": "Guest", "photoPath": "anonymous"},)"
                                  R"( "autoPop": {}})";
        server.setOptions({"--content", content});
        ASSERT_TRUE(server.start());
        SetupMap::DEPLOYMENT.apiPath = server.url();
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        RandomSource::seedFromSystem();
        servertest::resetCaller();
    }

    // A guest who has won levels 1 to 3 and has 3 lives, through the start
    // screen to the map.
    void toTheMap() {
        player = servertest::writeReturningPlayer(client, server, storage, folder.path(), 3);
        startGame();
        ASSERT_NO_FATAL_FAILURE(playFromTheStartScreen());
        seconds(1);
    }

    // Once the device has sent every call it queued.
    void untilSent() {
        ASSERT_TRUE(until([] { return Context::serviceCaller().queueObject().empty(); }, 600))
            << Context::serviceCaller().queueObject().dump();
        frames(10);
    }
    static Holdings onTheDevice() {
        return {Context::userModel().coins(), Context::livesModel().fullLives(),
                Context::helpersModel().getAmount(BOOSTER)};
    }
    // The server's copy, as the next start-up reply hands it back.
    Holdings onTheServer() {
        const Value reply = servertest::callApi(client, server, "single/initGame",
                                                {{"ver", "v10.0.680"}, {"platform", "Android"}}, player);
        Holdings held{reply["userData"]["coins"].get<int>(),
                      static_cast<int>(std::floor(reply["lives"]["lives"].get<double>())), 0};
        for (const Value& helper : reply["helpers"])
            if (helper["name"] == BOOSTER)
                held.units = helper["amount"].get<int>();
        return held;
    }
    std::vector<std::vector<std::string>> outcomes(const std::string& endpoint) {
        return servertest::rows(server.database(),
                                "SELECT outcome FROM calls WHERE endpoint = '" + endpoint + "' ORDER BY id");
    }

    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
    std::string player;
};

TEST_F(CreditsEndToEnd, APackageAWonLevelAndALifeGiftLeaveTheDeviceAndTheServerEqual) {
    ASSERT_NO_FATAL_FAILURE(toTheMap());
    const Holdings start = onTheDevice();
    ASSERT_EQ(onTheServer(), start) << "the start-up reply's balances";
    ASSERT_EQ(start.lives, 3);

    // A package bought on its purchase panel.
    OpenPanelEvent open(OpenPanelEvent::PURCHASE_PANEL, {{"initObj", {{"helper", BOOSTER}}}});
    Context::dispatcher()->dispatchEvent(open);
    seconds(1);
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    tapOn(*panel->buyButton());
    seconds(1);
    ASSERT_NO_FATAL_FAILURE(untilSent());
    const HelpersModel::HelperPtr booster = Context::helpersModel().getHelper(BOOSTER);
    const Holdings bought = onTheDevice();
    EXPECT_EQ(bought, (Holdings{start.coins - booster->cost(), 3, booster->inPackage()}));
    EXPECT_EQ(onTheServer(), bought) << "the server priced the package";
    EXPECT_EQ(outcomes("single/buyHelpers"), (std::vector<std::vector<std::string>>{{"applied"}}));

    // A life another player sent, accepted below full lives.
    const std::string sender =
        servertest::writeReturningPlayer(client, server, folder.path() / "sender", folder.path());
    servertest::socialStartUp(client, server, sender);
    ASSERT_EQ(servertest::sendGift(client, server, sender, player), 200);
    const auto requests = servertest::rows(server.database(), "SELECT id FROM gifts WHERE deleted = 0");
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_LT(bought.lives, 5);
    Context::helpersModel().acceptGift("life", requests[0][0]);
    ASSERT_NO_FATAL_FAILURE(untilSent());
    const Holdings accepted = onTheDevice();
    EXPECT_EQ(accepted, (Holdings{bought.coins, bought.lives + 1, bought.units}));
    EXPECT_EQ(onTheServer(), accepted) << "one life on both";
    EXPECT_EQ(outcomes("deleteMessages"), (std::vector<std::vector<std::string>>{{"applied"}}));

    // The accept's batch sent once more, as a device that never heard the
    // reply sends it: nothing more is paid.
    const auto batch = servertest::rows(server.database(),
                                        "SELECT endpoint, params FROM calls WHERE request_id = (SELECT "
                                        "request_id FROM calls WHERE endpoint = 'deleteMessages')");
    Value again = Value::array();
    for (const auto& row : batch)
        again.push_back({{"endpoint", row[0]},
                         {"params", Value::parse(row[1])},
                         {"isEncrypted", false},
                         {"pendingAnswer", false}});
    ASSERT_GE(again.size(), 3u) << "the life, its unit and the deletion went together";
    servertest::callApi(client, server, "processCalls", again, player);
    EXPECT_EQ(onTheServer(), accepted) << "the same batch again pays nothing";

    // A level won: its stars' coins.
    RandomSource::seed(SEED);
    ASSERT_NO_FATAL_FAILURE(playFromHouse(LEVEL));
    ASSERT_NO_FATAL_FAILURE(playLargestGroups());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_NO_FATAL_FAILURE(untilSent());
    const Holdings won = onTheDevice();
    EXPECT_GT(won.coins, accepted.coins) << "the level was won";
    EXPECT_EQ(onTheServer(), won) << "the level result paid on both";
}

}  // namespace
}  // namespace dromly

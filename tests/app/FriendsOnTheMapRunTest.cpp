// Anna, signed in with the sandbox, on the development server with two
// friends who have reached levels 2 and 4: their frames stand at those
// houses with their pictures, and a touch on a friend's photo sends a life.
// The pictures stay in build/screenshots/ (friends_on_the_map_*.png).

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/utils/RandomSource.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/net/CurlHttpClient.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/FriendsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/components/map/MapFriend.h"
#include "single/view/panels/FBConnectingPanel.h"
#include "single/view/panels/WelcomePanel.h"
#include "tests/support/GameRunFixture.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

const std::string ANNA = "100000000000001";
const std::string BRUNO = "100000000000002";
const std::string CARLA = "100000000000003";
// Level 3 is won by the largest groups from this seed.
constexpr uint64_t SEED = 7;

class FriendsOnTheMapRun : public testing::GameRunFixture {
protected:
    void SetUp() override {
        std::ofstream(folder.path() / "social.json")
            << Value{{"socialAccounts",
                      {{{"id", ANNA}, {"name", "Anna Player"}, {"friends", {BRUNO, CARLA}}},
                       {{"id", BRUNO}, {"name", "Bruno Player"}, {"picture", "avatar_seal"}},
                       {{"id", CARLA}, {"name", "Carla Player"}, {"picture", "avatar_fox"}}}}};
        ASSERT_TRUE(server.start());
        for (const auto& [id, won] :
             std::vector<std::pair<std::string, int>>{{ANNA, 5}, {BRUNO, 2}, {CARLA, 4}}) {
            ASSERT_EQ(servertest::socialStartUp(client, server, id)["userData"]["userId"], id);
            servertest::playOnTheServer(client, server, id, won);
        }
        _api = SetupMap::DEPLOYMENT.apiPath;
        SetupMap::DEPLOYMENT.apiPath = server.url();
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
        SetupMap::DEPLOYMENT.apiPath = _api;
        servertest::resetCaller();
    }
    void startAnna(Options::WindowSize window) {
        platform::SandboxSocialNetwork& social = services.natives().socialNetwork();
        platform::SandboxSocialNetwork::Account anna;
        anna.userId = ANNA;
        anna.name = "Anna Player";
        anna.friends = {{BRUNO, "Bruno Player", true}, {CARLA, "Carla Player", true}};
        social.setAccount(anna);
        social.setSignedIn(true);
        startGame(false, window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN, 1500));
        frames(120);
        Context::popUpManager().closeAllPanels();
        frames(60);
    }
    MapLevel3& house(int32_t number) { return *map().map()->getMapLevel(number); }
    std::size_t giftsTo(const std::string& id) const {
        return servertest::rows(server.database(), "SELECT id FROM gifts WHERE to_user = '" + id + "'")
            .size();
    }
    // Anna's friends at their houses with their photos, seen on the stage.
    void expectFramesAtTheirHouses(const std::string& shot) {
        for (const auto& [number, name] :
             std::vector<std::pair<int32_t, std::string>>{{2, "Bruno Player"}, {4, "Carla Player"}}) {
            ASSERT_EQ(house(number).friends().size(), 1u) << "house " << number;
            MapFriend& frame = *house(number).friends().front();
            EXPECT_EQ(frame.friendVO()->username(), name);
            EXPECT_NE(frame.photo()->texture(),
                      Context::assetsManager().getTexture(MapFriend::PLACEHOLDER_TEXTURE))
                << name << "'s picture arrived from the server";
            EXPECT_TRUE(frame.sendLifeButton()->visible()) << name;
            expectOnTheStage(frame);
        }
        for (int32_t number : {1, 3, 5})
            EXPECT_TRUE(house(number).friends().empty()) << number;
        screenshot(shot);
    }

    servertest::ServerProcess server{
        (folder.path() / "server.db").string(),
        {"--data", servertest::GAME_DATA, "--content", (folder.path() / "social.json").string()}};
    platform::CurlHttpClient client;

private:
    std::string _api;
};

TEST_F(FriendsOnTheMapRun, TheFriendsStandAtHousesTwoAndFourAndATouchOnCarlasPhotoSendsHerALife) {
    ASSERT_NO_FATAL_FAILURE(startAnna({450, 800}));
    ASSERT_EQ(Context::friendsModel().gameFriends().size(), 2u);
    ASSERT_TRUE(until([&] { return house(4).friends().size() == 1; }, 600));
    ASSERT_NO_FATAL_FAILURE(expectFramesAtTheirHouses("friends_on_the_map_phone.png"));

    MapFriend& carla = *house(4).friends().front();
    const std::size_t requests = services.natives().socialNetwork().sentRequests().size();
    // Where the photo peeks out from behind the houses.
    const std::optional<platform::Point> at = testing::visiblePointOf(*carla.photo(), game->stage());
    ASSERT_TRUE(at) << "Carla's photo shows";
    touch(platform::TouchPhase::Began, at->x, at->y);
    touch(platform::TouchPhase::Ended, at->x, at->y);
    EXPECT_EQ(services.natives().socialNetwork().sentRequests().size(), requests + 1) << "one game request";
    EXPECT_FALSE(carla.sendLifeButton()->visible());
    EXPECT_TRUE(carla.maxLivesButton()->visible()) << "the mark at once";
    ASSERT_TRUE(until([&] { return giftsTo(CARLA) == 1; }, 600)) << "the server keeps one life for Carla\n"
                                                                 << ::testing::PrintToString(console);
    seconds(1);
    EXPECT_EQ(giftsTo(CARLA), 1u);
    EXPECT_EQ(giftsTo(BRUNO), 0u);
    EXPECT_TRUE(carla.maxLivesButton()->visible()) << "Carla's wait started";
    screenshot("friends_on_the_map_sent_phone.png");
}

// The way a guest meets the friends: level 3 won, the welcome panel offers
// the social network, the connecting panel covers the login and closes when
// the account's data has loaded, and the rebuilt map shows the friends.
TEST_F(FriendsOnTheMapRun, AGuestWhoWinsLevelThreeConnectsFromTheWelcomePanelAndMeetsTheFriends) {
    platform::SandboxSocialNetwork& social = services.natives().socialNetwork();
    platform::SandboxSocialNetwork::Account anna;
    anna.userId = ANNA;
    anna.name = "Anna Player";
    anna.friends = {{BRUNO, "Bruno Player", true}, {CARLA, "Carla Player", true}};
    social.setAccount(anna);
    social.setSignedIn(false);
    // Level 3's steps are behind this guest: the run is about what follows its win.
    servertest::writeReturningPlayer(client, server, storage, folder.path(), 5, 2, 3);
    RandomSource::seed(SEED);
    startGame(false, {450, 800});
    ASSERT_NO_FATAL_FAILURE(playFromTheStartScreen());
    seconds(2);
    Context::popUpManager().closeAllPanels();
    seconds(1);
    ASSERT_TRUE(Context::isRegisteredGuest());
    ASSERT_NO_FATAL_FAILURE(playFromHouse(3));
    ASSERT_NO_FATAL_FAILURE(playLargestGroups());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    ASSERT_EQ(Context::userModel().maxCompletedLevel(), 3) << "level 3 won";
    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600));
    seconds(3);
    tapOn(*shown<LevelEndPanel>()->continueButton());
    ASSERT_TRUE(until([] { return shown<WelcomePanel>() != nullptr; }, 1200)) << "the welcome panel";
    seconds(1);
    screenshot("friends_on_the_map_welcome_phone.png");
    EXPECT_NE(shown<WelcomePanel>()->txtBody()->text().find("100"), std::string::npos)
        << "the panel promises the coins the server pays: " << shown<WelcomePanel>()->txtBody()->text();
    tapOn(*shown<WelcomePanel>()->facebookButton());
    ASSERT_TRUE(until([] { return shown<FBConnectingPanel>() != nullptr; }, 120)) << "the connecting panel";
    ASSERT_TRUE(until([] { return shown<FBConnectingPanel>() == nullptr; }, 1800))
        << "it closes once the account's data has loaded\n"
        << ::testing::PrintToString(console);
    EXPECT_EQ(Context::userModel().userId(), ANNA);
    ASSERT_TRUE(until([&] { return onScreen(GameApp::MAP_SCREEN) && house(4).friends().size() == 1; }, 1200))
        << "Carla at house 4";
    Context::popUpManager().closeAllPanels();
    seconds(1);
    ASSERT_EQ(house(2).friends().size(), 1u) << "Bruno at house 2";
    EXPECT_EQ(house(4).friends().front()->friendVO()->username(), "Carla Player");
    screenshot("friends_on_the_map_connected_phone.png");
}

TEST_F(FriendsOnTheMapRun, TheFriendsFramesStandWholeOnATablet) {
    ASSERT_NO_FATAL_FAILURE(startAnna({768, 1024}));
    ASSERT_TRUE(until([&] { return house(4).friends().size() == 1; }, 600));
    ASSERT_NO_FATAL_FAILURE(expectFramesAtTheirHouses("friends_on_the_map_tablet.png"));
}

}  // namespace
}  // namespace dromly

// Anna, signed in with the sandbox, on the development server with two
// friends who have reached levels 2 and 4: their frames stand at those
// houses with their pictures, and a touch on a friend's photo sends a life.
// The pictures stay in build/screenshots/ (friends_on_the_map_*.png).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/utils/RandomSource.h"
#include "single/Context.h"
#include "single/model/FriendsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/components/map/MapFriend.h"
#include "single/view/panels/FBConnectingPanel.h"
#include "single/view/panels/WelcomePanel.h"
#include "tests/support/SocialServerRun.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"

namespace dromly {
namespace {

using platform::Value;

const std::string ANNA = "100000000000001";
const std::string BRUNO = "100000000000002";
const std::string CARLA = "100000000000003";
// Level 3 is won by the largest groups from this seed.
constexpr uint64_t SEED = 7;

// Anna's account on the sandbox's social network.
platform::SandboxSocialNetwork::Account anna() {
    platform::SandboxSocialNetwork::Account account;
    account.userId = ANNA;
    account.name = "Anna Player";
    account.friends = {{BRUNO, "Bruno Player", true}, {CARLA, "Carla Player", true}};
    return account;
}

class FriendsOnTheMapRun : public testing::SocialServerRun {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startServer(Value{{{"id", ANNA}, {"name", "Anna Player"}, {"friends", {BRUNO, CARLA}}},
                              {{"id", BRUNO}, {"name", "Bruno Player"}, {"picture", "avatar_seal"}},
                              {{"id", CARLA}, {"name", "Carla Player"}, {"picture", "avatar_fox"}}},
                        {{ANNA, 5}, {BRUNO, 2}, {CARLA, 4}}));
    }
    void TearDown() override {
        SocialServerRun::TearDown();
        RandomSource::seedFromSystem();
    }
    void startAnna(Options::WindowSize window) { ASSERT_NO_FATAL_FAILURE(startSignedIn(anna(), window)); }
    MapLevel3& house(int32_t number) { return *map().map()->getMapLevel(number); }
    // What a touch at this stage point lands on is the target or a part of it.
    bool touchReaches(platform::Point at, const platform::DisplayObject& target) {
        for (const platform::DisplayObject* hit = game->stage().hitTest(at, true); hit; hit = hit->parent()) {
            if (hit == &target)
                return true;
        }
        return false;
    }
    std::size_t giftsTo(const std::string& id) const { return server.giftsTo(id); }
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
            EXPECT_TRUE(touchReaches(centreOf(*frame.sendLifeButton()), *frame.sendLifeButton()))
                << name << "'s send-life button is drawn over the houses, where a touch finds it";
            const platform::Rectangle nextNumber =
                house(number + 1).level()->labelField()->getBounds(nullptr);
            EXPECT_FALSE(frame.getBounds(nullptr).intersects(nextNumber))
                << name << "'s frame leaves the next house's number in sight";
        }
        for (int32_t number : {1, 3, 5})
            EXPECT_TRUE(house(number).friends().empty()) << number;
        screenshot(shot);
    }
};

TEST_F(FriendsOnTheMapRun, TheFriendsStandAtHousesTwoAndFourAndATouchOnCarlasPhotoSendsHerALife) {
    ASSERT_NO_FATAL_FAILURE(startAnna({450, 800}));
    ASSERT_EQ(Context::friendsModel().gameFriends().size(), 2u);
    ASSERT_TRUE(until([&] { return house(4).friends().size() == 1; }, 600));
    ASSERT_NO_FATAL_FAILURE(expectFramesAtTheirHouses("friends_on_the_map_phone.png"));

    MapFriend& carla = *house(4).friends().front();
    const std::size_t requests = services.natives().socialNetwork().sentRequests().size();
    // Where the photo shows over the houses.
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
    sandboxAccount(anna(), false);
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

// The button at the right of a house is drawn over the next house: tapped
// where the player sees it, it sends the life.
TEST_F(FriendsOnTheMapRun, ATapOnBrunosSendLifeButtonWhereItIsDrawnSendsHimALife) {
    ASSERT_NO_FATAL_FAILURE(startAnna({450, 800}));
    ASSERT_TRUE(until([&] { return house(2).friends().size() == 1; }, 600));
    MapFriend& bruno = *house(2).friends().front();
    const platform::Rectangle button = bruno.sendLifeButton()->getBounds(nullptr);
    EXPECT_TRUE(button.intersects(house(3).level()->getBounds(nullptr)))
        << "the button stands over the next house";
    const std::size_t requests = services.natives().socialNetwork().sentRequests().size();
    tapOn(*bruno.sendLifeButton());
    EXPECT_EQ(services.natives().socialNetwork().sentRequests().size(), requests + 1) << "one game request";
    EXPECT_TRUE(bruno.maxLivesButton()->visible()) << "the mark stands in the button's place";
    ASSERT_TRUE(until([&] { return giftsTo(BRUNO) == 1; }, 600)) << "the server keeps one life for Bruno\n"
                                                                 << ::testing::PrintToString(console);
    EXPECT_EQ(giftsTo(CARLA), 0u);
    screenshot("friends_on_the_map_button_sent_phone.png");
}

TEST_F(FriendsOnTheMapRun, TheFriendsFramesStandWholeOnATablet) {
    ASSERT_NO_FATAL_FAILURE(startAnna({768, 1024}));
    ASSERT_TRUE(until([&] { return house(4).friends().size() == 1; }, 600));
    ASSERT_NO_FATAL_FAILURE(expectFramesAtTheirHouses("friends_on_the_map_tablet.png"));
}

}  // namespace
}  // namespace dromly

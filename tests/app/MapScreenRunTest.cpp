// The level map as a player who has won three levels meets it, with no game
// server and no network: the game starts from the player's record on the
// device (fixtures/won_three, written with `dromly-data encode`) and the
// packaged game data, goes straight to the map screen and stands at the next
// house. Once in this process the way
// `main` starts a headless run, and once as the `dromly` binary itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/EventListener.h"
#include "platform/display/TouchPhase.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

constexpr int32_t NEXT_HOUSE = 4;

class WonThreeLevels : public testing::GameRunFixture {
protected:
    // The game data is the packaged copy, with the shipped levels.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(writePlayer()); }

    MapScreen& screen() { return map(); }
};

TEST_F(WonThreeLevels, TheGameStartsOnTheMapAtTheNextHouseAndATapAsksForItsLevel) {
    ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    ASSERT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN)
        << ::testing::PrintToString(console);
    ASSERT_TRUE(screen().created());
    EXPECT_TRUE(screen().visible());
    EXPECT_EQ(Context::userModel().currentLevel(), NEXT_HOUSE);
    const std::shared_ptr<Map3>& map = screen().map();
    for (int32_t number = 1; number <= 6; ++number)
        ASSERT_TRUE(map->getMapLevel(number)) << number;
    EXPECT_TRUE(map->getMapLevel(NEXT_HOUSE)->myself()) << "the player's marker stands at the next house";
    const std::vector<std::size_t> stars = {3, 2, 1};
    for (int32_t won : {1, 2, 3})
        EXPECT_EQ(map->getMapLevel(won)->stars().size(), stars[won - 1]) << won;
    const platform::Point centre = houseCentre(NEXT_HOUSE);
    EXPECT_GT(centre.y, 0);
    EXPECT_LT(centre.y, AlignUtil::STAGE_HEIGHT) << "the next house is in view";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    EXPECT_FALSE(Context::root().loadingShown()) << "the cover went";

    testing::Picture picture = screenshot("map_screen.png");
    ASSERT_GT(picture.width(), 0);
    const int snowy =
        picture.count({0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                      [](testing::Rgb c) { return c.sum() > 3 * 200; });
    EXPECT_GT(snowy, picture.width() * picture.height() / 4) << "the snowy map fills the screen";

    std::vector<platform::Value> asked;
    Context::dispatcher()->addEventListener(
        OpenPanelEvent::LEVEL_START_PANEL, platform::EventListener([&asked](platform::Event& event) {
            asked.push_back(dynamic_cast<OpenPanelEvent&>(event).initObj());
        }));
    tap(*screen().map()->getMapLevel(NEXT_HOUSE)->level());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["levelNo"], NEXT_HOUSE);
}

TEST_F(WonThreeLevels, OnTheWayToTheMapTheAdvertsStayOffWithoutPlacements) {
    ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    ASSERT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN);
    EXPECT_TRUE(Context::adMediationModel().placements().empty()) << "an offline start has none";
    EXPECT_FALSE(Context::adMediationModel().initialising()) << "no consent is asked for";
    EXPECT_FALSE(AdMediationModel::started());
}

// Back on the start screen after a log-out, a sign-in with the social network
// or with Apple has the map rebuilt for the player who comes back.
TEST_F(WonThreeLevels, ASignInFromTheStartScreenRebuildsTheMap) {
    struct Case {
        const char* way;
        bool apple;
    };
    for (const Case& c : {Case{"social network", false}, Case{"Apple", true}}) {
        ASSERT_NO_FATAL_FAILURE(startOnTheMap());
        ASSERT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN) << c.way;
        if (c.apple) {
            // An iPhone, for the Apple button.
            platform::DeviceFacts iPhone;
            iPhone.osDescription = "iPhone OS 16.2 iPhone14,2";
            ViewUtil::setDeviceFacts(iPhone);
        }
        // Held, so the new map cannot take the old one's place in memory.
        const std::shared_ptr<Map3> before = screen().map();
        const platform::Value logins = CallsMap::THIRD_PARTY_LOGIN;
        CallsMap::THIRD_PARTY_LOGIN = {{"apple_login", {{SetupMap::PLATFORM, true}}}};
        ScreenEvent toStart(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::START_SCREEN}});
        Context::dispatcher()->dispatchEvent(toStart);
        frames(30);
        StartScreen& start = *Context::root().startScreen();
        ASSERT_TRUE(start.buttonsShown()) << c.way;
        Button* button = c.apple ? start.appleButton() : start.facebookButton();
        ASSERT_NE(button, nullptr) << c.way;
        ASSERT_TRUE(button->visible()) << c.way;
        tap(*button);
        if (!c.apple) {
            EXPECT_TRUE(MapScreen::forceCreateChildren) << "asked for before the login runs";
            start.moveToMap();  // as the loading chain hands over once the login has reloaded
        }
        frames(60);
        EXPECT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN) << c.way;
        EXPECT_FALSE(MapScreen::forceCreateChildren) << c.way << ": used up";
        ASSERT_TRUE(screen().map()) << c.way;
        EXPECT_NE(screen().map(), before) << c.way << ": a new map";
        CallsMap::THIRD_PARTY_LOGIN = logins;
        ViewUtil::setDeviceFactsSource({});
        stopGame();
    }
}

TEST_F(WonThreeLevels, TheBinaryShowsTheMapAndATapOnTheNextHouseAsksForItsLevel) {
    ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    const platform::Point centre = houseCentre(NEXT_HOUSE);
    stopGame();

    const std::filesystem::path taps = folder.path() / "taps.txt";
    std::ofstream(taps) << "# the next house\n" << centre.x << "," << centre.y << "@400\n";
    const std::filesystem::path picture = BUILD / "screenshots" / "map_screen_binary.png";
    std::filesystem::create_directories(picture.parent_path());
    const testing::BinaryRun run =
        runBinary("--headless --offline --storage '" + storage.string() + "' --taps '" + taps.string() +
                  "' --frames 420 --screenshot '" + picture.string() + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& log = run.err;
    EXPECT_EQ(log.find("panel not available"), std::string::npos)
        << "the house opened its start panel over the map\n"
        << log;
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
    const testing::Picture shot = testing::readPicture(picture);
    const int snowy = shot.count({0, 0, static_cast<float>(shot.width()), static_cast<float>(shot.height())},
                                 [](testing::Rgb c) { return c.sum() > 3 * 200; });
    EXPECT_GT(snowy, shot.width() * shot.height() / 4) << "the snowy map fills the window";
}

}  // namespace
}  // namespace dromly

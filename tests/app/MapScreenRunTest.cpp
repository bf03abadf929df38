// The level map as a player who has won three levels meets it, with no game
// server and no network: the game starts from the player's record on the
// device (fixtures/won_three, written with `dromly-data encode`) and the
// packaged game data, goes straight to the map screen and stands at the next
// house. Once in this process the way
// `main` starts a headless run, and once as the `dromly` binary itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
#include "single/view/GameApp.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "tests/src/single/view/components/map/MapFixture.h"
#include "tests/support/TempFolder.h"

namespace dromly {
namespace {

const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::filesystem::path FIXTURE = std::filesystem::path(DROMLY_TEST_DIR) / "fixtures" / "won_three";
const std::string STORAGE_NAME = "com.tolvane.DromlySO";
constexpr int32_t NEXT_HOUSE = 4;

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WonThreeLevels : public ::testing::Test {
protected:
    void SetUp() override {
        storage = folder.path() / "storage";
        std::filesystem::create_directories(storage);
        // The game data is the packaged copy, with the shipped levels.
        encode(FIXTURE / "users.json", storage / STORAGE_NAME);
    }
    void TearDown() override {
        game.reset();
        LogUtil::setConsole(nullptr);
        AssetsManager::PACKAGE_PATH = ".";
        platform::AppStorage::DIRECTORY.clear();
    }

    static void encode(const std::filesystem::path& json, const std::filesystem::path& out) {
        const std::string command = "'" + (BUILD / "tools" / "dromly-data").string() + "' encode '" +
                                    json.string() + "' > '" + out.string() + "'";
        ASSERT_EQ(shell(command), 0) << command;
    }

    // The game as a headless run starts it, offline, until the map is shown.
    void startInThisProcess() {
        platform::AppStorage::DIRECTORY = storage.string();
        AssetsManager::PACKAGE_PATH = (BUILD / "data").string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        game = std::make_unique<HeadlessGame>(services, true);
        for (int frame = 0;
             frame < 900 && Context::screensManager().currentScreenName() != GameApp::MAP_SCREEN; ++frame)
            game->advanceFrame();
        frames(60);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->advanceFrame();
    }
    MapScreen& screen() { return *Context::root().mapScreen(); }
    platform::Point houseCentre(int32_t number) {
        const platform::Rectangle box = screen().map()->getMapLevel(number)->level()->getBounds(nullptr);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    TempFolder folder;
    std::filesystem::path storage;
    RuntimeServices services;
    std::unique_ptr<HeadlessGame> game;
    std::vector<std::string> console;
};

TEST_F(WonThreeLevels, TheGameStartsOnTheMapAtTheNextHouseAndATapAsksForItsLevel) {
    startInThisProcess();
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

    testing::Picture picture = testing::screenshotOf(game->app().framework().stagePtr(), "map_screen.png");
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
    game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, centre.x, centre.y);
    game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, centre.x, centre.y);
    frames(2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["levelNo"], NEXT_HOUSE);
}

TEST_F(WonThreeLevels, OnTheWayToTheMapTheAdvertsStayOffWithoutPlacements) {
    startInThisProcess();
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
        startInThisProcess();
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
        const platform::Rectangle box = button->getBounds(nullptr);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, box.x + box.width / 2,
                                               box.y + box.height / 2);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, box.x + box.width / 2,
                                               box.y + box.height / 2);
        frames(2);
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
        game.reset();
        platform::AppStorage::DIRECTORY.clear();
    }
}

TEST_F(WonThreeLevels, TheBinaryShowsTheMapAndATapOnTheNextHouseAsksForItsLevel) {
    startInThisProcess();
    const platform::Point centre = houseCentre(NEXT_HOUSE);
    game.reset();
    platform::AppStorage::DIRECTORY.clear();

    const std::filesystem::path taps = folder.path() / "taps.txt";
    std::ofstream(taps) << "# the next house\n" << centre.x << "," << centre.y << "@400\n";
    const std::filesystem::path picture = BUILD / "screenshots" / "map_screen_binary.png";
    std::filesystem::create_directories(picture.parent_path());
    const std::filesystem::path out = folder.path() / "stdout.txt", err = folder.path() / "stderr.txt";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
        (BUILD / "app" / "dromly").string() + "' --headless --offline --storage '" + storage.string() +
        "' --taps '" + taps.string() + "' --frames 420 --screenshot '" + picture.string() + "' >'" +
        out.string() + "' 2>'" + err.string() + "'";
    ASSERT_EQ(shell(command), 0) << slurp(err);
    const std::string log = slurp(err);
    EXPECT_EQ(log.find("panel not available"), std::string::npos)
        << "the house opened its start panel over the map\n"
        << log;
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
    std::string error;
    auto pixels = platform::TextureLoader::decode(picture.string(), false, error);
    ASSERT_TRUE(pixels) << error;
    testing::Picture shot(std::move(*pixels));
    const int snowy = shot.count({0, 0, static_cast<float>(shot.width()), static_cast<float>(shot.height())},
                                 [](testing::Rgb c) { return c.sum() > 3 * 200; });
    EXPECT_GT(snowy, shot.width() * shot.height() / 4) << "the snowy map fills the window";
}

}  // namespace
}  // namespace dromly

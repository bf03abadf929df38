/*
 * Starts the shell with phone or browser facts, builds the first context and checks which services
 * it holds and how they are wired together. The fixture tests follow one order: start, then
 * firstContext, then reading through Context, because the services are reached only through a
 * built context. Some settings are static and shared by the whole process, so tests give them
 * values before the start and look at what the setup made of them. The last test needs no
 * application and drives a registry directly with small probes that log their own destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/MobileStorageManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "core/ui/Screen.h"
#include "platform/audio/NullMixer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "single/ServiceRegistry.h"
#include "single/model/LivesModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "tests/src/single/ShellFixture.h"
#include "tests/support/LocatorTable.h"

namespace dromly::testing {
namespace {

class InjectorMapTest : public ShellFixture {};

TEST_F(InjectorMapTest, CreatesEveryServiceInTheTablesOrderAndLogsIt) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    const std::vector<std::string>& order = Context::registry().order();
    // The expected list is built from the actual one, so this checks order and membership but not
    // completeness; the loop below names the services that must be there.
    EXPECT_EQ(order, inTableOrder(order)) << "out of the table's order, or not in the table";
    for (const char* core :
         {"AssetsManager", "LayersManager", "ScreensManager", "StorageManager", "PopUpManager", "EventsMap",
          "SoundsMap", "ServiceCaller", "LoadController", "UserModel", "EndGameLoopModel"})
        EXPECT_NE(std::find(order.begin(), order.end(), core), order.end()) << core;
    // The order lists names and not keys, so one name may appear twice when two instances are
    // registered under different keys.
    EXPECT_EQ(std::count(order.begin(), order.end(), "StatsController"), 2) << "default and xPromo";
    std::vector<std::string> logged;
    for (const auto& line : console)
        if (line.rfind("InjectorMap,registered,", 0) == 0)
            logged.push_back(line.substr(std::string("InjectorMap,registered,").size()));
    EXPECT_EQ(logged, order);
}

// Layer numbers equal child indexes on the root, so anything else added to the root would shift
// them and fail here.
TEST_F(InjectorMapTest, LayersSitOnTheDisplayRootAndScreensGoOnLayerOne) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    auto* gameRoot = dynamic_cast<platform::DisplayObjectContainer*>(root());
    ASSERT_NE(gameRoot, nullptr);
    auto& layers = Context::layersManager();
    ASSERT_EQ(gameRoot->numChildren(), 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(gameRoot->getChildAt(i), layers.getLayer(i));
    auto screen = std::make_shared<Screen>();
    Context::screensManager().registerScreen(GameApp::START_SCREEN, screen);
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, platform::Value{{"screenName", GameApp::START_SCREEN}});
    // The screen has no assets to load, so it is expected on its layer as soon as the dispatch
    // returns, with no frames advanced.
    Context::dispatcher()->dispatchEvent(change);
    EXPECT_EQ(layers.getChildLayer(screen.get()), LayersManager::SCREENS_LAYER);
    EXPECT_EQ(screen->stage(), &stage());
    EXPECT_EQ(Context::screensManager().currentScreen(), screen);
}

TEST_F(InjectorMapTest, ButtonsClickThroughTheGamesSoundManager) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    platform::NullMixer mixer;
    auto click = mixer.loadSound(std::string(DROMLY_BINARY_DIR) + "/data/sounds/buttonSound.wav");
    ASSERT_TRUE(Context::soundsManager().loadSound(Button::DEFAULT_SOUND, click));
    // Button keeps a callable, not a manager. It is checked for being set before the call below
    // plays the click the way a button would.
    ASSERT_TRUE(Button::DEFAULT_SOUNDS_MANAGER);
    Button::DEFAULT_SOUNDS_MANAGER(Button::DEFAULT_SOUND, 1);
    EXPECT_TRUE(Context::soundsManager().isPlaying(Button::DEFAULT_SOUND));
}

// The storage name is part of the check because saved data is looked up by it; under another name
// existing data would not be found.
TEST_F(InjectorMapTest, MobileStorageStandsUnderTheStorageManager) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    auto& storage = Context::storageManager();
    EXPECT_NE(dynamic_cast<MobileStorageManager*>(&storage), nullptr);
    EXPECT_EQ(storage.storageName(), "com.tolvane.DromlySO");
}

TEST_F(InjectorMapTest, WebStorageStaysInMemory) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    EXPECT_EQ(dynamic_cast<MobileStorageManager*>(&Context::storageManager()), nullptr);
}

TEST_F(InjectorMapTest, SetupsRunAfterTheRegistryIsFull) {
    // Each of these is set to something other than the expected result. Without that, a value left
    // by an earlier test could pass even if the setups never ran.
    UserModel::LOCKS_CURRENCY = "cash";
    TutorialsModel::TUTORIALS_ENABLED = false;
    LivesModel::ENABLE_LOCAL_NOTIFICATIONS = false;
    SetupMap::REGISTERED_GUEST_PREFIX.clear();
    AlignUtil::ROUND_COORDINATES = false;
    ScreensManager::DISPLAY_MODE = ScreensManager::VISIBILITY_MODE;
    ScreensManager::LOADING_POLICY = ScreensManager::LOAD_AND_UNLOAD;
    Panel::PANEL_FADE_TIME = 0.3;
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    EXPECT_EQ(UserModel::LOCKS_CURRENCY, "coins");
    EXPECT_EQ(UserModel::STARS_CURRECY, "coins");
    EXPECT_FALSE(UserModel::ENABLE_ACTIVE_TIME_AWARD);
    EXPECT_TRUE(TutorialsModel::TUTORIALS_ENABLED);
    EXPECT_TRUE(LivesModel::ENABLE_LOCAL_NOTIFICATIONS);
    EXPECT_EQ(SetupMap::REGISTERED_GUEST_PREFIX, "GUEST");
    EXPECT_TRUE(AlignUtil::ROUND_COORDINATES);
    EXPECT_EQ(ScreensManager::DISPLAY_MODE, "displayListMode");
    EXPECT_EQ(ScreensManager::LOADING_POLICY, "lazyLoading");
    EXPECT_EQ(Panel::PANEL_FADE_TIME, 0.1);
    EXPECT_EQ(Panel::ASSETS_MANAGER, &Context::assetsManager());
    // One connection on a phone; the next test expects 6 in the browser, so the number depends on
    // the platform.
    EXPECT_EQ(Context::assetsManager().assetStore().numConnections(), 1);
}

TEST_F(InjectorMapTest, TheWebDownloadsSixAssetsAtOnce) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    EXPECT_EQ(Context::assetsManager().assetStore().numConnections(), 6);
}

// A screen that names two files to load, so that changing to it cannot finish at once.
struct BoardScreen : Screen {
    AssetList getRequiredAssets(const platform::Value&) override {
        return {"/atlases/board.png", "/atlases/board.xml"};
    }
};

TEST_F(InjectorMapTest, ScreensLoadTheirAssetsThroughTheAssetManager) {
    // Set before the start, so the context is built with the data folder of the build. It is
    // static, so it goes back to "." for the tests that follow.
    AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    AssetsManager::PACKAGE_PATH = ".";
    auto screen = std::make_shared<BoardScreen>();
    Context::screensManager().registerScreen(GameApp::START_SCREEN, screen);
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, platform::Value{{"screenName", GameApp::START_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
    // Not there straight after the dispatch: the loading needs frames to go by.
    EXPECT_FALSE(Context::assetsManager().hasTexture("cube_red"));
    // Stops as soon as the screen is on the stage and gives up after 30 frames, so a load that
    // never ends fails the checks below instead of hanging.
    for (int frame = 0; frame < 30 && !screen->stage(); ++frame)
        clock.advanceFrames(1);
    EXPECT_TRUE(Context::assetsManager().hasTexture("cube_red"));
    EXPECT_EQ(screen->stage(), &stage());
}

// Writes its name to the log when destroyed, which makes the order of release visible. It keeps a
// reference, so the log has to outlive every probe.
struct Probe {
    Probe(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~Probe() { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};
// Same behaviour under another type, so it gets a key of its own beside Probe.
struct OtherProbe : Probe {
    using Probe::Probe;
};

// A key is the type together with an optional name. Probe alone, Probe with "xPromo" and
// OtherProbe are three keys, while a second plain Probe is refused with an exception and leaves
// the order unchanged.
TEST(ServiceRegistry, OneInstancePerKeyReleasedInReverseOrder) {
    std::vector<std::string> released;
    {
        ServiceRegistry registry;
        auto first = std::make_shared<Probe>(released, "first");
        registry.add(first, "first");
        registry.add(std::make_shared<Probe>(released, "named"), "named", "xPromo");
        registry.add(std::make_shared<OtherProbe>(released, "other"), "other");
        EXPECT_EQ(registry.find<Probe>(), first);
        EXPECT_NE(registry.find<Probe>("xPromo"), first);
        EXPECT_EQ(registry.find<Probe>("nobody"), nullptr);
        EXPECT_THROW(registry.add(std::make_shared<Probe>(released, "again"), "again"), std::logic_error);
        EXPECT_EQ(registry.order(), (std::vector<std::string>{"first", "named", "other"}));
        // Leaves the registry as the owner of the first probe, so its release is the registry's
        // doing.
        first.reset();
        // The refused probe has already logged "again" on its destruction; emptying the log keeps
        // only what the end of the registry releases.
        released.clear();
    }
    EXPECT_EQ(released, (std::vector<std::string>{"other", "named", "first"}));
}

}  // namespace
}  // namespace dromly::testing

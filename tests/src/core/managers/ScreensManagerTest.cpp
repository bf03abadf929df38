/*
 * Drives a ScreensManager through a real event bus, layer stack and virtual clock, and checks what
 * it does by comparing one ordered log of text lines. Screens, the asset loader and a listener on
 * the bus all append to that log, so a single comparison fixes the order of screen calls, loader
 * calls and events together. A test registers screens, dispatches a change request, takes the log,
 * and advances the clock when a load is pending. The display mode and loading policy are statics
 * shared by all managers, so the fixture sets them before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Screen.h"
#include "core/utils/LogUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/display/Sprite.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Log = std::vector<std::string>;

// Writes every call the manager makes into the shared log.
class RecordingScreen : public Screen {
public:
    // The log is held by reference and has to outlive the screen; the fixture owns it. The two
    // lists are canned answers for the manager's questions about what to load and what to drop.
    RecordingScreen(Log& log, std::string name, AssetList required = {}, AssetList toUnload = {})
        : _log(log), _name(std::move(name)), _required(std::move(required)), _toUnload(std::move(toUnload)) {}

    // The base class runs first, so the line describes the state after it. The suffixes show how
    // far the manager had got: with {"level":3} on a listed, visible screen the line reads
    // name.show {"level":3} listed visible. A null object adds nothing.
    void show(const Value& initObj) override {
        Screen::show(initObj);
        _log.push_back(_name + ".show" + (initObj.is_null() ? "" : " " + initObj.dump()) +
                       (parent() ? " listed" : "") + (visible() ? " visible" : ""));
    }
    // The suffixes are read at the moment of the call, which reveals whether the manager took the
    // screen off the display list, or made it invisible, before calling hide.
    void hide() override {
        _log.push_back(_name + ".hide" + (parent() ? " listed" : "") + (visible() ? " visible" : ""));
    }
    AssetList getRequiredAssets(const Value& initObj) override {
        _log.push_back(_name + ".getRequiredAssets" + (initObj.is_null() ? "" : " " + initObj.dump()));
        return _required;
    }
    AssetList getAssetsToUnload() override {
        _log.push_back(_name + ".getAssetsToUnload");
        return _toUnload;
    }
    void forceAssetsToUnload() override { _log.push_back(_name + ".forceAssetsToUnload"); }

private:
    Log& _log;
    std::string _name;
    AssetList _required;
    AssetList _toUnload;
};

// Stands where the asset manager stands: what is present completes at once,
// anything missing arrives 100 ms later on the virtual clock.
struct AssetShelf {
    platform::VirtualClock& clock;
    Log& log;
    std::set<std::string> present;

    // Builds the load and remove callbacks as a pair. Both capture this, so the shelf must stay at
    // the same address for as long as a manager or a scheduled load can call them.
    ScreensManager::AssetsLoader loader() {
        return {[this](const Screen::AssetList& paths, std::function<void()> done) {
                    std::vector<std::string> missing;
                    for (const auto& path : paths)
                        if (!present.count(path))
                            missing.push_back(path);
                    // The count covers every requested path, present or not: asking for
                    // present.png and board.xml logs loadAssets 2 although one is missing.
                    log.push_back("loadAssets " + std::to_string(paths.size()));
                    if (missing.empty()) {
                        // With nothing missing, done runs before the loader returns, so the caller
                        // has to cope with its show step running inside the load call. The false
                        // result says that nothing is pending.
                        done();
                        return false;
                    }
                    // The missing list and done are copied into the callback because the loader
                    // has returned by the time it runs. The paths become present before done, so
                    // whoever done calls already finds them on the shelf.
                    clock.callLater(100, [this, missing, done] {
                        present.insert(missing.begin(), missing.end());
                        done();
                    });
                    return true;
                },
                [this](const Screen::AssetList& paths) {
                    log.push_back("removeAssets " + std::to_string(paths.size()));
                    for (const auto& path : paths)
                        present.erase(path);
                }};
    }
};

class ScreensManagerTest : public ::testing::Test {
protected:
    // The fixture's members, the manager among them, are constructed before this runs. The modes
    // set here therefore reach it through the statics, not through its constructor.
    void SetUp() override {
        ScreensManager::DISPLAY_MODE = ScreensManager::DISPLAY_LIST_MODE;
        ScreensManager::LOADING_POLICY = ScreensManager::LAZY_LOADING;
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        for (const auto& type : {ScreenEvent::ON_HIDE, ScreenEvent::LOAD_SCREEN, ScreenEvent::ON_SHOW,
                                 ScreenEvent::SCREEN_READY})
            bus->addEventListener(
                type, platform::EventListener([this](platform::Event& event) {
                    // A cast to a reference throws when the type does not match, so a lifecycle
                    // event sent as a plain event fails the test instead of being logged.
                    auto& screenEvent = dynamic_cast<ScreenEvent&>(event);
                    EXPECT_FALSE(event.bubbles());
                    log.push_back(event.type() + " " + screenEvent.screenName().value_or("?"));
                }));
    }
    void TearDown() override {
        // The console callback captures this fixture, so it is cleared before the fixture goes
        // away. The two statics would otherwise carry over into later tests in the same process.
        LogUtil::setConsole({});
        ScreensManager::DISPLAY_MODE = ScreensManager::VISIBILITY_MODE;
        ScreensManager::LOADING_POLICY = ScreensManager::LAZY_LOADING;
    }

    // Registers under the current display mode, so a test that needs another mode sets it before
    // calling this. Using a name again replaces the registered screen.
    std::shared_ptr<RecordingScreen> add(const std::string& name, Screen::AssetList required = {},
                                         Screen::AssetList toUnload = {}) {
        auto screen = std::make_shared<RecordingScreen>(log, name, std::move(required), std::move(toUnload));
        manager->registerScreen(name, screen);
        return screen;
    }
    // Dispatch is synchronous: on return the old screen is hidden, and the new one is shown too
    // unless its assets are still loading. A null initObj leaves the key out of the data
    // altogether.
    void change(const std::string& name, const Value& initObj = nullptr) {
        Value data = {{"screenName", name}};
        if (!initObj.is_null())
            data["initObj"] = initObj;
        ScreenEvent event(ScreenEvent::CHANGE_SCREEN, data);
        bus->dispatchEvent(event);
    }
    // Empties the log as it returns it, so each comparison covers just what happened since the
    // previous take.
    Log take() { return std::exchange(log, {}); }

    // Declaration order matters here. The shelf refers to the clock and the log, the layers sit on
    // the bus, and the manager uses all of them, so it is built last and destroyed first.
    platform::VirtualClock clock;
    Log log;
    Log console;
    AssetShelf shelf{clock, log, {"present.png"}};
    std::shared_ptr<platform::Sprite> bus = std::make_shared<platform::Sprite>();
    LayersManager layers{bus.get()};
    std::unique_ptr<ScreensManager> manager =
        std::make_unique<ScreensManager>(&layers, *bus, shelf.loader(), LayersManager::SCREENS_LAYER);
};

TEST(ScreensManagerConstruction, RefusesAMissingParent) {
    platform::Sprite bus;
    for (bool withLayers : {true, false}) {
        try {
            // The casts pick the constructor overload; a bare nullptr would fit either pointer
            // type.
            if (withLayers)
                ScreensManager(static_cast<LayersManager*>(nullptr), bus, {});
            else
                ScreensManager(static_cast<platform::DisplayObjectContainer*>(nullptr), bus, {});
            FAIL() << "constructed without a parent";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Invalid screens parent");
        }
    }
}

TEST_F(ScreensManagerTest, SwitchRunsHideLoadShowInOrderAndAtOnceWhenNothingIsMissing) {
    auto start = add("startScreen");
    auto map = add("mapScreen", {"present.png"});
    change("startScreen");
    take();
    change("mapScreen", {{"level", 3}});
    // The hide line lacks "listed" because the screen leaves the display list before hide is
    // called, and the show line has it because the new screen is added before show. In this mode
    // visibility is left alone, so both lines say "visible".
    EXPECT_EQ(
        take(),
        (Log{"startScreen.hide visible", "startScreen.forceAssetsToUnload", "onHide startScreen",
             "loadScreen mapScreen", "mapScreen.getRequiredAssets {\"level\":3}", "loadAssets 1",
             "mapScreen.show {\"level\":3} listed visible", "onShow mapScreen", "screenReady mapScreen"}));
    EXPECT_EQ(manager->currentScreen(), map);
    EXPECT_EQ(manager->currentScreenName(), "mapScreen");
    EXPECT_EQ(manager->currentInitObj(), (Value{{"level", 3}}));
    EXPECT_EQ(map->initObj(), (Value{{"level", 3}}));
    EXPECT_EQ(start->parent(), nullptr);
    EXPECT_EQ(layers.getChildLayer(map.get()), LayersManager::SCREENS_LAYER);
    EXPECT_EQ(layers.numChildren(LayersManager::SCREENS_LAYER), 1);
}

TEST_F(ScreensManagerTest, MissingAssetsDelayTheShowUntilTheyArrive) {
    auto game = add("gameScreen", {"present.png", "board.xml"});
    change("gameScreen");
    EXPECT_EQ(take(), (Log{"loadScreen gameScreen", "gameScreen.getRequiredAssets", "loadAssets 2"}));
    EXPECT_EQ(manager->currentScreen(), game);  // current while loading
    EXPECT_EQ(game->parent(), nullptr);
    // One millisecond short of the shelf's 100 ms delay nothing may have happened; the next
    // millisecond completes the load.
    clock.advance(99);
    EXPECT_TRUE(log.empty());
    clock.advance(1);
    EXPECT_EQ(take(), (Log{"gameScreen.show listed visible", "onShow gameScreen", "screenReady gameScreen"}));
}

TEST_F(ScreensManagerTest, ListenerAddedAfterASynchronousRequestNeverHearsItsShow) {
    add("startScreen");
    change("startScreen");
    bool heard = false;
    bus->addEventListener(ScreenEvent::ON_SHOW,
                          platform::EventListener([&](platform::Event&) { heard = true; }));
    // The screen needs no assets, so its onShow went out inside change. Advancing the clock proves
    // that no second one was deferred.
    clock.advance(1000);
    EXPECT_FALSE(heard);
}

TEST_F(ScreensManagerTest, SwitchToTheCurrentScreenHidesAndShowsItAgain) {
    auto map = add("mapScreen");
    change("mapScreen", {{"a", 1}});
    take();
    change("mapScreen", {{"a", 2}});
    EXPECT_EQ(take(),
              (Log{"mapScreen.hide visible", "mapScreen.forceAssetsToUnload", "onHide mapScreen",
                   "loadScreen mapScreen", "mapScreen.getRequiredAssets {\"a\":2}", "loadAssets 0",
                   "mapScreen.show {\"a\":2} listed visible", "onShow mapScreen", "screenReady mapScreen"}));
    EXPECT_EQ(layers.numChildren(LayersManager::SCREENS_LAYER), 1);
}

TEST_F(ScreensManagerTest, ASecondRequestWhileLoadingHidesTheFirstAndShowsOnlyTheSecond) {
    auto game = add("gameScreen", {"board.xml"});
    auto story = add("storyScreen", {"story.png"});
    change("gameScreen");
    take();
    change("storyScreen");
    // The first screen was never shown, yet it became current when it was requested, so it still
    // gets the full hide sequence. It was not listed at that point.
    EXPECT_EQ(take(), (Log{"gameScreen.hide visible", "gameScreen.forceAssetsToUnload", "onHide gameScreen",
                           "loadScreen storyScreen", "storyScreen.getRequiredAssets", "loadAssets 1"}));
    clock.advance(100);  // both loads complete now; only the newer one counts
    EXPECT_EQ(take(),
              (Log{"storyScreen.show listed visible", "onShow storyScreen", "screenReady storyScreen"}));
    EXPECT_EQ(game->parent(), nullptr);
    EXPECT_EQ(manager->currentScreen(), story);
}

TEST_F(ScreensManagerTest, UnknownNameLeavesNoCurrentScreenAndTheNextRequestHidesNothing) {
    auto start = add("startScreen");
    auto map = add("mapScreen");
    change("startScreen", {{"k", 1}});
    take();
    change("nowhereScreen");
    // The old screen is hidden before the name turns out to be unknown, and no loadScreen event
    // follows. The current screen becomes null while the name and init object keep their previous
    // values.
    EXPECT_EQ(take(),
              (Log{"startScreen.hide visible", "startScreen.forceAssetsToUnload", "onHide startScreen"}));
    EXPECT_EQ(console, (Log{"Error: Unknown screen!"}));
    EXPECT_EQ(manager->currentScreen(), nullptr);
    EXPECT_EQ(manager->currentScreenName(), "startScreen");
    EXPECT_EQ(manager->currentInitObj(), (Value{{"k", 1}}));
    EXPECT_EQ(start->parent(), nullptr);
    change("mapScreen");
    EXPECT_EQ(take(), (Log{"loadScreen mapScreen", "mapScreen.getRequiredAssets", "loadAssets 0",
                           "mapScreen.show listed visible", "onShow mapScreen", "screenReady mapScreen"}));
}

TEST_F(ScreensManagerTest, UnknownNameWhileLoadingDropsThePendingShow) {
    auto game = add("gameScreen", {"board.xml"});
    change("gameScreen");
    change("noScreen");
    take();
    // The abandoned load still completes at 100 ms and calls done, so the manager has to recognise
    // that this request no longer counts.
    clock.advance(200);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game->parent(), nullptr);
}

TEST_F(ScreensManagerTest, AChangeScreenWithoutItsEventClassStillSwitches) {
    add("startScreen");
    // Sends a plain event of the same type, so the manager must read the name from the event's
    // data and not depend on a ScreenEvent cast.
    bus->dispatchEventWith(ScreenEvent::CHANGE_SCREEN, false, Value{{"screenName", "startScreen"}});
    EXPECT_EQ(manager->currentScreenName(), "startScreen");
    EXPECT_EQ(log.back(), "screenReady startScreen");
}

TEST_F(ScreensManagerTest, LoadAndUnloadRemovesTheHiddenScreensList) {
    ScreensManager::LOADING_POLICY = ScreensManager::LOAD_AND_UNLOAD;
    add("startScreen", {}, {"present.png"});
    add("mapScreen");
    change("startScreen");
    take();
    change("mapScreen");
    // The unload list is requested after hide and removed before forceAssetsToUnload and the
    // onHide event. All of it precedes the new screen's load, so assets needed by both would be
    // dropped first and then loaded again.
    EXPECT_EQ(take(), (Log{"startScreen.hide visible", "startScreen.getAssetsToUnload", "removeAssets 1",
                           "startScreen.forceAssetsToUnload", "onHide startScreen", "loadScreen mapScreen",
                           "mapScreen.getRequiredAssets", "loadAssets 0", "mapScreen.show listed visible",
                           "onShow mapScreen", "screenReady mapScreen"}));
    EXPECT_FALSE(shelf.present.count("present.png"));
}

TEST_F(ScreensManagerTest, OtherPoliciesNeverAskWhatToUnload) {
    for (const auto& policy : {ScreensManager::LAZY_LOADING, ScreensManager::ONE_TIME_LOADING}) {
        ScreensManager::LOADING_POLICY = policy;
        add("startScreen", {}, {"present.png"});
        change("startScreen");
        // The second request hides the screen that the first one showed, which guarantees at least
        // one hide, and so one chance to unload, under each policy.
        change("startScreen");
        const Log lines = take();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "startScreen.forceAssetsToUnload"), lines.end());
        for (const auto& line : lines) {
            EXPECT_NE(line, "startScreen.getAssetsToUnload") << policy;
            // Searching backwards from position 0 can match just at the start of the line, which
            // makes this a prefix test that works for any count.
            EXPECT_EQ(line.rfind("removeAssets", 0), std::string::npos) << policy;
        }
        EXPECT_TRUE(shelf.present.count("present.png")) << policy;
    }
}

TEST_F(ScreensManagerTest, VisibilityModeOnlySwitchesVisibility) {
    // Set before the screens are added, because registering in this mode is what makes them
    // invisible.
    ScreensManager::DISPLAY_MODE = ScreensManager::VISIBILITY_MODE;
    auto start = add("startScreen");
    auto map = add("mapScreen");
    EXPECT_FALSE(start->visible());
    EXPECT_FALSE(map->visible());
    // The owner puts the screens where they belong.
    layers.addChild(start, 1);
    layers.addChild(map, 1);
    change("startScreen");
    EXPECT_TRUE(start->visible());
    change("mapScreen");
    EXPECT_FALSE(start->visible());
    EXPECT_TRUE(map->visible());
    EXPECT_EQ(start->parent(), layers.getLayer(1));  // still listed, invisible
    EXPECT_EQ(layers.numChildren(1), 2);
    // Visibility is switched on before show and off before hide, so the show line carries
    // "visible" and the hide line does not. Both screens stay listed throughout.
    EXPECT_NE(std::find(log.begin(), log.end(), "startScreen.show listed visible"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "startScreen.hide listed"), log.end());
}

TEST_F(ScreensManagerTest, ReRegisteringKeepsTheEarlierScreenAsItIs) {
    auto first = add("startScreen");
    change("startScreen");
    auto second = add("startScreen");
    // Registering again changes what a lookup returns. The instance already on display stays in
    // its layer and is not disposed.
    EXPECT_EQ(manager->getScreen("startScreen"), second);
    EXPECT_TRUE(manager->hasScreen("startScreen"));
    EXPECT_FALSE(manager->hasScreen("mapScreen"));
    EXPECT_EQ(manager->getScreen("mapScreen"), nullptr);
    EXPECT_EQ(first->parent(), layers.getLayer(1));
    EXPECT_FALSE(first->disposed());
}

TEST_F(ScreensManagerTest, AScreenInAPlainContainer) {
    auto holder = std::make_shared<platform::Sprite>();
    // The new manager is constructed before the assignment destroys the old one, so both exist for
    // a moment. No request is dispatched in between, and afterwards just the new one answers.
    manager = std::make_unique<ScreensManager>(holder.get(), *bus, shelf.loader());
    auto start = add("startScreen");
    change("startScreen");
    EXPECT_EQ(start->parent(), holder.get());
}

TEST_F(ScreensManagerTest, WithoutALoaderScreensShowAtOnce) {
    manager = std::make_unique<ScreensManager>(&layers, *bus, ScreensManager::AssetsLoader{}, 1);
    // This path is not on the shelf, so with the fixture's loader the show would wait 100 ms. An
    // empty loader means required assets are not waited for.
    add("startScreen", {"anything.png"});
    change("startScreen");
    EXPECT_EQ(log.back(), "screenReady startScreen");
}

TEST_F(ScreensManagerTest, ADestroyedManagerNeitherListensNorShowsLateLoads) {
    add("gameScreen", {"board.xml"});
    change("gameScreen");
    // Destroyed with a load pending. The shelf still calls done at 100 ms, so that callback must
    // notice that its manager is gone. The later request then finds no manager listening, and the
    // fixture's own listener would log any event that slipped through.
    manager.reset();
    take();
    clock.advance(100);
    change("gameScreen");
    EXPECT_TRUE(log.empty());
}

// The manager leaves "resize" and "localeChange" to the screens: each one
// hears them from the bus and lays itself out or relabels itself.
class SelfArrangingScreen : public Screen {
public:
    // Subscribes on construction, independently of registration or being shown, so a hidden screen
    // hears the bus as well.
    explicit SelfArrangingScreen(platform::EventDispatcher& bus) {
        bus.addEventListener(ScreenEvent::RESIZE, this, &SelfArrangingScreen::onResize);
        bus.addEventListener("localeChange", this, &SelfArrangingScreen::onLocaleChange);
    }
    int resized = 0;
    int relabelled = 0;

private:
    void onResize(platform::Event&) { ++resized; }
    void onLocaleChange(platform::Event&) { ++relabelled; }
};

TEST_F(ScreensManagerTest, ResizeAndLocaleChangeReachEveryScreenShownOrHidden) {
    auto start = std::make_shared<SelfArrangingScreen>(*bus);
    auto map = std::make_shared<SelfArrangingScreen>(*bus);
    manager->registerScreen("startScreen", start);
    manager->registerScreen("mapScreen", map);
    // Shows one screen and leaves the other registered but never shown, so the loop below covers
    // both cases.
    change("mapScreen");
    ScreenEvent resize(ScreenEvent::RESIZE);
    bus->dispatchEvent(resize);
    bus->dispatchEventWith("localeChange");
    for (auto* screen : {start.get(), map.get()}) {
        EXPECT_EQ(screen->resized, 1);
        EXPECT_EQ(screen->relabelled, 1);
    }
    EXPECT_EQ(manager->currentScreen(), map);  // the manager itself does not react
    start->dispose();                          // a disposed screen no longer hears the bus
    // The same event object is sent a second time: the disposed screen stays at 1 while the other
    // goes from 1 to 2.
    bus->dispatchEvent(resize);
    EXPECT_EQ(start->resized, 1);
    EXPECT_EQ(map->resized, 2);
}

}  // namespace
}  // namespace dromly::testing

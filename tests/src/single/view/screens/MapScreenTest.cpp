// The map screen in the game as `main` starts it: the start-up chain against
// a scripted game server loads the packaged art and the game data (the
// shipped tables and a catalogue of levels) and feeds the player's record;
// the screen is then shown the way the start screen and the level end do, by
// a change of screen on the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/StatsDisplay.h"
#include "platform/display/TouchPhase.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/AutoPopController.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/LoadingIndicator.h"
#include "single/view/screens/MapScreen.h"
#include "tests/src/single/controller/StartUpFixture.h"
#include "tests/src/single/view/components/map/MapFixture.h"

namespace dromly::testing {
namespace {

class MapScreenInTheGame : public StartUpFixture {
protected:
    // Both flags are static, so a test that fails before they are used up or switched back would
    // otherwise change how the next map is built or which shortcuts work.
    void TearDown() override {
        MapScreen::forceCreateChildren = false;
        SetupMap::DEBUG = false;
        StartUpFixture::TearDown();
    }

    // A phone of the design size starts the game for a player who has won
    // the first levels with these stars; the catalogue holds `levels`.
    void startWith(const std::vector<int32_t>& stars, int32_t levels = 30) {
        // Builds the two parallel lists of the player's record, where entry i of one belongs to
        // entry i of the other. Stars {3, 2, 1} give level numbers {1, 2, 3}, so the won levels
        // run from 1 without gaps.
        platform::Value list = platform::Value::array(), numbers = platform::Value::array();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            list.push_back(stars[i]);
            numbers.push_back(i + 1);
        }
        reply = startUpReply(
            {{"userData", {{"userId", "GUEST0001"}, {"levelNums", numbers}, {"levelStars", list}}},
             {"lives", {{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}}}});
        // The server reply and the game data have to be in place before startMobile, since the
        // start-up chain reads both.
        data = gameDataFile(shippedTables(standardZone(levels)));
        startMobile(androidFacts(), 768, 1024);
        firstContext();
        listen();
        finish();
        // Drops what the start-up wrote, so that a test sees only its own console lines.
        console.clear();
    }

    // Goes over the bus like the game's own screen changes, then runs two frames for the change to
    // take effect.
    void changeScreen(const std::string& name) {
        ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", name}});
        Context::dispatcher()->dispatchEvent(change);
        frames(2);
    }
    // The 30 extra frames let the map get built and come to rest before a test looks at it.
    void toMap() {
        changeScreen(GameApp::MAP_SCREEN);
        frames(30);
    }
    // Usable only after startWith, which creates the root. The screen object exists from then on,
    // but its children do not until the first show.
    MapScreen& screen() { return *Context::root().mapScreen(); }

    // The modifiers are found by substring: "ctrl shift" sets both flags, "shift" only the second,
    // and an empty string neither.
    void press(const std::string& keys, uint32_t charCode) {
        platform::KeyboardEvent event(platform::KeyboardEvent::KEY_DOWN, charCode,
                                      keys.find("ctrl") != std::string::npos,
                                      keys.find("shift") != std::string::npos);
        stage().dispatchEvent(event);
    }
    // Both phases use touch id 0 and the same point, so there is no movement that could turn the
    // tap into a scroll. They are only queued here; the frames afterwards process them.
    void tap(float x, float y) {
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, x, y);
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, x, y);
        frames(2);
    }

    // Call it after the steps whose events should not count, as it hears only what is dispatched
    // from then on. Types are kept in order of arrival, but payloads grow only for generic events,
    // so the two lists share indexes only while every recorded event is generic.
    void record(const std::vector<std::string>& types) {
        for (const std::string& type : types)
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& event) {
                    heard.push_back(event.type());
                    if (auto* generic = dynamic_cast<GenericEvent*>(&event))
                        payloads.push_back(generic->toObject());
                }));
    }

    // Looks at direct children only, and counts types derived from T as well.
    template <class T>
    int childrenOf() {
        int found = 0;
        for (const auto& child : screen().children())
            found += std::dynamic_pointer_cast<T>(child) ? 1 : 0;
        return found;
    }

    platform::Stage& stage() { return app->framework().stage(); }

    std::vector<std::string> heard;
    std::vector<platform::Value> payloads;
};

TEST_F(MapScreenInTheGame, TheFirstShowBuildsOnceAndLaterShowsBuildNothing) {
    startWith({3, 2, 1});
    ASSERT_FALSE(screen().created()) << "nothing is built before the map is first shown";
    screen().updateButtons();
    EXPECT_EQ(screen().offlineButton(), nullptr) << "refreshing before the first build does nothing";

    toMap();
    ASSERT_TRUE(screen().created());
    EXPECT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN);
    // Holding the old map keeps it alive after a rebuild. A new map therefore cannot reuse its
    // address, and its disposed state can still be read.
    const std::shared_ptr<Map3> first = screen().map();
    ASSERT_TRUE(first);
    EXPECT_EQ(screen().mapTouchSheet()->contents(), first);
    const int children = screen().numChildren();

    changeScreen(GameApp::START_SCREEN);
    toMap();
    EXPECT_EQ(screen().map(), first) << "a later show keeps the children";
    EXPECT_EQ(screen().numChildren(), children);

    // The flag acts on the next show, which clears it, so one setting gives one rebuild.
    MapScreen::forceCreateChildren = true;
    changeScreen(GameApp::START_SCREEN);
    toMap();
    EXPECT_FALSE(MapScreen::forceCreateChildren) << "the flag is used up";
    EXPECT_NE(screen().map(), first) << "the children were built again";
    EXPECT_TRUE(first->disposed());
    // Together with the equal child count below, this shows that the old children were removed and
    // not merely covered by new ones.
    EXPECT_EQ(childrenOf<TouchSheet>(), 1) << "one set of children";
    EXPECT_EQ(screen().numChildren(), children);
}

// A player's progress against the catalogue: the level a show takes when
// none is set, and whether the loop is open.
struct Progress {
    std::vector<int32_t> stars;
    int32_t levels;
    int32_t current;
    bool loopAvailable;
};

class MapScreenProgress : public MapScreenInTheGame, public ::testing::WithParamInterface<Progress> {};

TEST_P(MapScreenProgress, AShowTakesTheNextLevelWhenNoneIsSetCappedAtTheLastLevel) {
    const Progress& c = GetParam();
    startWith(c.stars, c.levels);
    // Zero stands for no level set, which makes the show choose one itself.
    Context::userModel().setCurrentLevel(0);
    toMap();
    EXPECT_EQ(Context::userModel().currentLevel(), c.current);
    // Asserted first because the next line dereferences the level.
    ASSERT_TRUE(screen().map()->getMapLevel(c.current));
    EXPECT_TRUE(screen().map()->getMapLevel(c.current)->myself()) << "the marker stands at the level";
    EXPECT_TRUE(Context::endGameLoopModel().isMapActive());
    EXPECT_FALSE(SetupMap::FIRST_RUN);
}

TEST_P(MapScreenProgress, TheLoopBundleIsRequiredOnlyWhileTheLoopIsAvailable) {
    const Progress& c = GetParam();
    startWith(c.stars, c.levels);
    ASSERT_EQ(Context::endGameLoopModel().isAvailable(), c.loopAvailable);
    // The list is asked for without showing the map, so it has to follow from the player's
    // progress alone.
    const Screen::AssetList required = screen().getRequiredAssets();
    const std::string loop = AssetsMap::getEGLAssets().front();
    // Counting, unlike a plain search, also catches the bundle being listed twice.
    EXPECT_EQ(std::count(required.begin(), required.end(), loop), c.loopAvailable ? 1 : 0);
    for (const auto& list : {AssetsMap::getCommonAssets(), AssetsMap::getMapAssets()})
        for (const std::string& asset : list)
            EXPECT_NE(std::find(required.begin(), required.end(), asset), required.end()) << asset;
    EXPECT_TRUE(screen().getAssetsToUnload().empty()) << "nothing is unloaded when the map is left";
}

// Three wins out of 30 levels lead to level 4 with the loop closed. Five wins out of 5 would lead
// to level 6, so the level is capped at 5, and with everything won the loop is open.
INSTANTIATE_TEST_SUITE_P(Players, MapScreenProgress,
                         ::testing::Values(Progress{{3, 2, 1}, 30, 4, false},
                                           Progress{{3, 3, 3, 3, 3}, 5, 5, true}));

TEST_F(MapScreenInTheGame, LeavingStopsTheScrollingAndComingBackStartsItAgain) {
    startWith({3, 2, 1});
    toMap();
    EXPECT_TRUE(screen().mapTouchSheet()->scrollEnabled());
    changeScreen(GameApp::START_SCREEN);
    EXPECT_FALSE(screen().mapTouchSheet()->scrollEnabled());
    // The loop model has to learn that the map was left, not just the touch sheet.
    EXPECT_FALSE(Context::endGameLoopModel().isMapActive());
    toMap();
    EXPECT_TRUE(screen().mapTouchSheet()->scrollEnabled());
}

TEST_F(MapScreenInTheGame, ALanguageChangeRebuildsEveryTextAndRunsThePopUpsWithoutBuildingAHouse) {
    startWith({3, 2, 1});
    toMap();
    // Lets everything that follows the map's first show run out before recording starts, so that
    // the events heard can only come from the language change.
    frames(60);
    const std::shared_ptr<Map3> before = screen().map();
    ASSERT_EQ(screen().mapAdButton()->label(), "Free coins");
    record({MapEvent::BUILD_HOUSE_PREPARE_EVENT, MapEvent::BUILD_HOUSE_EVENT,
            MapEvent::PLAY_RIG_COLLAPSE_EVENT, OpenPanelEvent::LEVEL_END_PANEL});
    Context::userModel().setLocale("de");
    frames(120);
    EXPECT_NE(screen().map(), before);
    // The button is fetched again because the rebuild replaced the one read before.
    EXPECT_EQ(screen().mapAdButton()->label(), "Gratis-Münzen") << "the texts come back in German";
    EXPECT_TRUE(screen().created());
    EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(heard);
}

TEST_F(MapScreenInTheGame, TheOfflineIconFollowsTheNetworkAndOpensTheOfflineNotice) {
    startWith({3, 2, 1});
    toMap();
    // The reference stays good because nothing in this test rebuilds the children.
    Button& offline = *screen().offlineButton();
    EXPECT_FALSE(offline.visible());
    EXPECT_FALSE(screen().fbButton()->visible()) << "the Facebook buttons never show";
    EXPECT_FALSE(screen().fbEarnButton()->visible());
    // No frame runs between the network change and the check, so the button has to react within
    // the call itself.
    device.setReachable(false);
    EXPECT_TRUE(offline.visible());
    // The icon is placed by its right and bottom edges, so the margins are measured from there;
    // one unit of tolerance absorbs rounding. The same box gives the point to tap.
    const platform::Rectangle box = offline.getBounds(nullptr);
    EXPECT_NEAR(box.right(), AlignUtil::STAGE_WIDTH - MapScreen::OFFLINE_RIGHT, 1);
    EXPECT_NEAR(box.bottom(), AlignUtil::STAGE_HEIGHT - MapScreen::OFFLINE_BOTTOM, 1);
    record({OpenAlertEvent::OFFLINE_ALERT});
    tap(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_EQ(heard, std::vector<std::string>{OpenAlertEvent::OFFLINE_ALERT});
    device.setReachable(true);
    EXPECT_FALSE(offline.visible());
    // The return of the network refreshes the buttons, and that refresh must not bring the
    // Facebook ones up.
    EXPECT_FALSE(screen().fbButton()->visible());
}

TEST_F(MapScreenInTheGame, ATapOnAHouseAsksForItsLevelStartPanel) {
    startWith({3, 2, 1});
    toMap();
    frames(60);
    record({OpenPanelEvent::LEVEL_START_PANEL});
    // Level 4 is the next one open to a player who has won three. The centre of its house is the
    // point least affected by the exact outline.
    const platform::Rectangle box = screen().map()->getMapLevel(4)->level()->getBounds(nullptr);
    tap(box.x + box.width / 2, box.y + box.height / 2);
    // An assertion, because reading the first payload of an empty list would be undefined
    // behaviour.
    ASSERT_EQ(heard, std::vector<std::string>{OpenPanelEvent::LEVEL_START_PANEL});
    EXPECT_EQ(payloads[0]["initObj"]["levelNo"], 4);
}

TEST_F(MapScreenInTheGame, TheVersionShortcutShowsOneVersionText) {
    startWith({3, 2, 1});
    toMap();
    // Repeated presses must reuse the text field; three fields would show up in the count of
    // children below.
    for (int i = 0; i < 3; ++i)
        press("ctrl shift", MapScreen::KEY_VERSION);
    ASSERT_TRUE(screen().txtVersion());
    EXPECT_EQ(screen().txtVersion()->text(), "v10.0.680");
    EXPECT_EQ(childrenOf<platform::TextField>(), 1);
    // Children are drawn in index order, so the last index is the topmost.
    EXPECT_EQ(screen().getChildIndex(screen().txtVersion()), screen().numChildren() - 1) << "on top";
    const platform::Rectangle box = screen().txtVersion()->getBounds(nullptr);
    EXPECT_NEAR(box.right(), AlignUtil::STAGE_WIDTH, 1);
    EXPECT_NEAR(box.bottom(), AlignUtil::STAGE_HEIGHT, 1);
}

TEST_F(MapScreenInTheGame, TheShortcutsNeedCtrlAndShiftAndTheContextDropNeedsDebug) {
    startWith({3, 2, 1});
    toMap();
    platform::DisplayFramework& framework = app->framework();
    struct Case {
        std::string keys;
        uint32_t charCode;
        bool debug;
        int contexts;
    };
    // The first two cases each lack one condition, debug or Ctrl, and must create no context. Only
    // the third meets them all and creates exactly one.
    for (const Case& c : {Case{"ctrl shift", MapScreen::KEY_DROP_CONTEXT, false, 0},
                          Case{"shift", MapScreen::KEY_DROP_CONTEXT, true, 0},
                          Case{"ctrl shift", MapScreen::KEY_DROP_CONTEXT, true, 1}}) {
        SetupMap::DEBUG = c.debug;
        // The framework's counter includes the context made at start-up and those of earlier
        // cases, so only the difference tells what this press did.
        const int before = framework.contextsCreated();
        press(c.keys, c.charCode);
        frames(1);
        EXPECT_EQ(framework.contextsCreated() - before, c.contexts) << c.keys << " debug " << c.debug;
        EXPECT_TRUE(Context::root().visible()) << "the display comes back with its textures";
    }
    // Checks the modifiers on a shortcut that does not depend on the debug flag, which the last
    // case left on.
    press("ctrl", MapScreen::KEY_VERSION);
    EXPECT_FALSE(screen().txtVersion()) << "Ctrl alone is no shortcut";
    EXPECT_FALSE(Context::root().stats());
    press("ctrl shift", MapScreen::KEY_STATS);
    ASSERT_TRUE(Context::root().stats());
    // The frame rate is measured over time, so the display needs a run of frames first: 40 of them
    // are about two thirds of a second at 60 per second.
    frames(40);
    EXPECT_EQ(Context::layersManager().getChildLayer(Context::root().stats()), LayersManager::STATS_LAYER);
    EXPECT_NE(Context::root().stats()->text().find("FPS: 60"), std::string::npos)
        << Context::root().stats()->text();
    EXPECT_FLOAT_EQ(Context::root().stats()->scaleX(), 1.5f) << "larger on a phone";
}

}  // namespace
}  // namespace dromly::testing

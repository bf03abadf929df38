/*
 * Drives the game shell from outside through a fake device, a hand-moved clock, a native stage and
 * a scripted HTTP client, and checks how it reacts. Tests build the shell with startMobile or
 * startWeb and call firstContext when they need the locator, the root or a running framework.
 * Device and stage events then go in, and time passes when the clock is advanced. Server tests add
 * a further step: requests are recorded in http, and a queued answer is delivered by poll().
 * Statics such as SetupMap and LogUtil are shared by all tests, so the server fixture resets those
 * it changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "ShellFixture.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/audio/NullMixer.h"
#include "platform/codec/JsonText.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"
#include "platform/net/FakeHttpClient.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/UserModel.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

class GameBaseTest : public ShellFixture {
protected:
    // Counts the "resize" events that reach the bus.
    void listenForBusResize() {
        // Call this after firstContext: dispatcher() is null until the locator exists.
        Context::dispatcher()->addEventListener(
            ScreenEvent::RESIZE, platform::EventListener([this](platform::Event&) { ++busResizes; }));
    }

    // Counts by name on the native stage rather than through leftBar() and rightBar(), so bars the
    // shell has dropped but not removed would be noticed.
    int barCount() const {
        const auto& list = nativeStage->children();
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const platform::NativeOverlayPtr& o) {
                return o->name() == "LeftSideBar" || o->name() == "RightSideBar";
            }));
    }

    int busResizes = 0;
};

// One screen and the layout expected from it. The native and full-screen sizes differ in some rows
// to show which of the two a platform reads.
struct MobileResizeCase {
    const char* name;
    bool ios;
    int nativeWidth, nativeHeight;
    int fullWidth, fullHeight;
    int viewWidth, viewHeight;
    int stageWidth, stageHeight;
    // On iOS this stays at 768 in each row, while on Android it equals the logical stage height.
    int landscapeHeight;
};

class MobileResize : public GameBaseTest, public ::testing::WithParamInterface<MobileResizeCase> {};

// The short side of the screen becomes the width, so 2340 x 1080 gives a 1080 x 2340 view port. On
// Android the logical height comes from a width of 760 and the width is then worked back, both cut
// to whole numbers: 760 * 2340 / 1080 = 1646, and 1646 * 1080 / 2340 = 759. A square screen would
// give 760 and is raised to 768. On iOS the width is 768 and the height follows: 768 * 2532 / 1170
// = 1662.
TEST_P(MobileResize, MatchesTheLogicalStageToTheScreen) {
    const MobileResizeCase& c = GetParam();
    ViewUtil::setDeviceFacts(c.ios ? iosFacts() : androidFacts());
    device.setFacts(c.ios ? iosFacts() : androidFacts());
    // The shell is put together by hand here because the full-screen size must be on the stage
    // before the constructor lays things out.
    nativeStage = std::make_unique<platform::NativeStage>(c.nativeWidth, c.nativeHeight);
    nativeStage->setFullScreenSize(c.fullWidth, c.fullHeight);
    app = std::make_unique<DromlyMobile>(clock, device, *nativeStage);

    EXPECT_EQ(app->viewPort(), platform::Rectangle(0, 0, c.viewWidth, c.viewHeight));
    EXPECT_EQ(app->framework().viewPort(), app->viewPort());
    EXPECT_EQ(stage().stageWidth(), c.stageWidth);
    EXPECT_EQ(stage().stageHeight(), c.stageHeight);
    EXPECT_EQ(AlignUtil::STAGE_WIDTH, c.stageWidth);
    EXPECT_EQ(AlignUtil::STAGE_HEIGHT, c.stageHeight);
    EXPECT_EQ(SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE, c.landscapeHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MobileResize,
    ::testing::Values(
        // iOS reads the full screen, whatever the native stage says.
        MobileResizeCase{"iOS_1170x2532", true, 1170, 2400, 1170, 2532, 1170, 2532, 768, 1662, 768},
        MobileResizeCase{"iOS_1536x2048", true, 1536, 2048, 1536, 2048, 1536, 2048, 768, 1024, 768},
        MobileResizeCase{"iOS_held_sideways", true, 2532, 1170, 2532, 1170, 1170, 2532, 768, 1662, 768},
        MobileResizeCase{"Android_1080x2340", false, 1080, 2340, 1080, 2400, 1080, 2340, 759, 1646, 1646},
        MobileResizeCase{"Android_1200x1920", false, 1200, 1920, 1200, 1920, 1200, 1920, 760, 1216, 1216},
        MobileResizeCase{"Android_1536x2048", false, 1536, 2048, 1536, 2048, 1536, 2048, 759, 1013, 1013},
        MobileResizeCase{"Android_square", false, 1000, 1000, 1000, 1000, 1000, 1000, 768, 768, 768},
        MobileResizeCase{"Android_held_sideways", false, 2340, 1080, 2340, 1080, 1080, 2340, 759, 1646,
                         1646}),
    [](const auto& info) { return std::string(info.param.name); });

// A stage of 1200 x 1920 would give a height of 1216 by itself. The taller 1646 from the first
// layout is kept, and the width follows from it: 1646 * 1200 / 1920 = 1028.75, cut to 1028.
TEST_F(GameBaseTest, AndroidKeepsTheTallerStageForLaterResizes) {
    startMobile(androidFacts(), 1080, 2340);
    ASSERT_EQ(SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE, 1646);
    nativeStage->setStageSize(1200, 1920);
    EXPECT_EQ(SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE, 1646);
    EXPECT_EQ(stage().stageHeight(), 1646);
    EXPECT_EQ(stage().stageWidth(), 1028);
}

TEST_F(GameBaseTest, AnEmptyScreenLeavesTheStageAsItWas) {
    startMobile(androidFacts(), 1080, 2340);
    // A size of zero has no proportions to scale by, so the earlier layout must stay in force.
    nativeStage->setStageSize(0, 0);
    EXPECT_EQ(stage().stageWidth(), 759);
    EXPECT_EQ(stage().stageHeight(), 1646);
}

// The root is hidden as soon as the resize arrives. The two advances stop one millisecond before
// the limit and then exactly on it, so a delay that is off by one shows up.
TEST_F(GameBaseTest, AndroidResizeHidesTheRootForTwoSecondsAndSendsNothing) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    listenForBusResize();
    nativeStage->setStageSize(1200, 1920);
    ASSERT_NE(root(), nullptr);
    EXPECT_FALSE(root()->visible());
    clock.advance(1999);
    EXPECT_FALSE(root()->visible());
    clock.advance(1);
    EXPECT_TRUE(root()->visible());
    EXPECT_EQ(busResizes, 0);
}

// Unlike Android, iOS leaves the root visible and passes the resize on at once, and exactly one
// event may arrive.
TEST_F(GameBaseTest, IosResizeReachesTheBusOnceTheLocatorExists) {
    startMobile(iosFacts(), 1170, 2532);
    firstContext();
    listenForBusResize();
    nativeStage->setStageSize(1536, 2048);
    EXPECT_EQ(busResizes, 1);
    EXPECT_TRUE(root()->visible());
}

// A window of the design size is used unscaled, so there is no room left over and no bar is made.
TEST_F(GameBaseTest, WebWindowedTakesTheDesignStage) {
    startWeb(760, 700, 1920, 1080);
    EXPECT_EQ(stage().stageWidth(), 760);
    EXPECT_EQ(stage().stageHeight(), 700);
    EXPECT_EQ(app->viewPort(), platform::Rectangle(0, 0, 760, 700));
    EXPECT_EQ(barCount(), 0);
}

TEST_F(GameBaseTest, WebFullScreenCentresTheStageBetweenSideBars) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    listenForBusResize();
    // The flag goes first so that the resize which follows is laid out as full screen. Together
    // the two calls send one resize to the bus.
    nativeStage->setFullScreen(true);
    nativeStage->setStageSize(1920, 1080);

    // The height of 700 is scaled to 1080, which makes the width 760 * 1080 / 700 = 1172.57, cut
    // to 1172. The space left, 1920 - 1172 = 748, is halved to put the view at 374.
    EXPECT_EQ(app->viewPort(), platform::Rectangle(374, 0, 1172, 1080));
    // Worked back from the cut view port: 1172 * 700 / 1080 = 759.6, which becomes 759 and not
    // 760.
    EXPECT_EQ(stage().stageWidth(), 759);
    EXPECT_EQ(stage().stageHeight(), 700);
    ASSERT_TRUE(app->leftBar() && app->rightBar());
    EXPECT_EQ(app->leftBar()->x(), 0);
    EXPECT_FLOAT_EQ(app->leftBar()->width(), 374);
    EXPECT_FLOAT_EQ(app->leftBar()->height(), 1080);
    // The view ends at 374 + 1172 = 1546. The right bar starts one pixel earlier and is 1920 -
    // 1545 = 375 wide, so it overlaps the edge of the view by a pixel.
    EXPECT_EQ(app->rightBar()->x(), 1545);
    EXPECT_FLOAT_EQ(app->rightBar()->width(), 375);
    EXPECT_EQ(busResizes, 1);

    // Even a change of one pixel lays the bars out again. The old pair must be replaced, or there
    // would be four.
    nativeStage->setStageSize(1920, 1079);
    EXPECT_EQ(barCount(), 2);

    // Leaving full screen has to take the bars off the native stage and also drop the shell's
    // pointers to them.
    nativeStage->setFullScreen(false);
    nativeStage->setStageSize(760, 700);
    EXPECT_EQ(barCount(), 0);
    EXPECT_EQ(app->leftBar(), nullptr);
    EXPECT_EQ(stage().stageWidth(), 760);
}

// Follows a mobile start in its two steps: the constructor sets up the stage and the device, and
// the first GPU context then creates the locator and starts the framework.
TEST_F(GameBaseTest, StartUpSetsTheStageAndTheDevice) {
    startMobile(iosFacts(), 1170, 2532);
    EXPECT_EQ(nativeStage->color(), 0x000000u);
    EXPECT_EQ(stage().color(), 0x000000u);
    EXPECT_EQ(nativeStage->frameRate(), 60);
    EXPECT_EQ(nativeStage->scaleMode(), "noScale");
    EXPECT_EQ(nativeStage->align(), "TL");
    EXPECT_TRUE(device.keepAwake());
    EXPECT_TRUE(device.immersive());
    EXPECT_EQ(SetupMap::PLATFORM, "iOS");
    EXPECT_FALSE(app->framework().handleLostContext());
    EXPECT_TRUE(app->framework().multitouchEnabled());
    // No locator before the first GPU context.
    EXPECT_FALSE(Context::hasInstance());
    EXPECT_EQ(Context::dispatcher(), nullptr);
    EXPECT_FALSE(app->framework().isStarted());
    firstContext();
    EXPECT_TRUE(Context::hasInstance());
    // The bus is the root object itself, so there can be no bus before there is a root.
    EXPECT_EQ(Context::dispatcher(), root());
    EXPECT_TRUE(app->framework().isStarted());
}

TEST_F(GameBaseTest, PlatformComesFromTheDeviceMaker) {
    struct Case {
        platform::DeviceFacts facts;
        const char* platform;
        bool lostContext;
    };
    // A copy of the Android facts with another maker, so that a different platform name can come
    // from nothing but that field.
    platform::DeviceFacts desktop = androidFacts();
    desktop.manufacturer = "Desktop";
    for (const Case& c : {Case{iosFacts(), "iOS", false}, Case{androidFacts(), "Android", true},
                          Case{desktop, "facebook_desktop", true}}) {
        startMobile(c.facts, 1080, 2340);
        EXPECT_EQ(SetupMap::PLATFORM, c.platform);
        EXPECT_EQ(app->framework().handleLostContext(), c.lostContext) << c.platform;
        // Each round needs a new shell, because the platform is read from the device facts when
        // the shell starts.
        app.reset();
    }
}

TEST_F(GameBaseTest, WebStageIsWhiteAndSurvivesLostContexts) {
    startWeb(760, 700, 1920, 1080);
    EXPECT_EQ(nativeStage->color(), 0xFFFFFFu);
    EXPECT_EQ(stage().color(), 0xFFFFFFu);
    EXPECT_TRUE(app->framework().handleLostContext());
    EXPECT_FALSE(app->framework().multitouchEnabled());
    EXPECT_FALSE(device.keepAwake());
}

// Follows the splash from the start, through a resize, to its removal. It is scaled to the full
// height of the stage and centred across it.
TEST_F(GameBaseTest, SplashStaysOnTopUntilTheStartScreenShows) {
    startMobile(androidFacts(), 1080, 2340);
    ASSERT_TRUE(app->preloading());
    auto splash = app->preloading();
    EXPECT_FLOAT_EQ(splash->height(), 2340);
    EXPECT_FLOAT_EQ(splash->x(), (1080 - splash->width()) / 2);

    auto other = std::make_shared<platform::NativeOverlay>("other", 10, 10);
    nativeStage->addChild(other);
    // The other overlay was added later and so lies above the splash. The resize must bring the
    // splash back to the top as well as rescale it.
    nativeStage->setStageSize(1200, 1920);
    EXPECT_EQ(nativeStage->children().back(), splash);
    EXPECT_FLOAT_EQ(splash->height(), 1920);

    // This event ends the splash for good: besides removing it, the shell clears preloadingNeeded,
    // so the resize below does not bring it back.
    nativeStage->dispatchEventWith(GameBase::START_APP);
    EXPECT_FALSE(nativeStage->contains(splash));
    EXPECT_FALSE(app->preloadingNeeded());
    nativeStage->setStageSize(1080, 2340);
    EXPECT_EQ(app->preloading(), nullptr);
    // The one child left is the overlay this test added.
    EXPECT_EQ(nativeStage->children().size(), 1u);
}

// On a square screen, fitting the height would leave the sides bare. The splash is fitted to the
// width instead and runs past the bottom.
TEST_F(GameBaseTest, WideScreenSplashFillsTheWidth) {
    startMobile(androidFacts(), 1000, 1000);
    auto splash = app->preloading();
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(splash->width(), 1000);
    EXPECT_GT(splash->height(), 1000);
    EXPECT_FLOAT_EQ(splash->x(), 0);
}

TEST_F(GameBaseTest, DeactivateStopsTheFrameworkAndExitsAfterTenMinutes) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    auto frames = clock.frameCount();
    clock.advanceFrames(2);
    device.deactivate();
    EXPECT_FALSE(app->framework().isStarted());
    EXPECT_TRUE(app->exitPending());
    // Ten minutes are 600000 ms. The clock stops one millisecond short and then reaches the limit,
    // which pins the exit to that moment.
    clock.advance(599999);
    EXPECT_EQ(device.exitCount(), 0);
    clock.advance(1);
    EXPECT_EQ(device.exitCount(), 1);
    EXPECT_GT(clock.frameCount(), frames);
}

TEST_F(GameBaseTest, ActivateBeforeTheDeadlineCancelsTheExit) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    device.setBackgroundExecution(true);
    device.deactivate();
    clock.advance(300000);
    // Coming back has three effects: the framework runs again, the pending exit is dropped, and
    // background execution is turned off.
    device.activate();
    EXPECT_TRUE(app->framework().isStarted());
    EXPECT_FALSE(app->exitPending());
    EXPECT_FALSE(device.backgroundExecution());
    // The cancelled exit was due after another 300000 ms, so this wait goes well past it.
    clock.advance(600000);
    EXPECT_EQ(device.exitCount(), 0);
}

// The second deactivate replaces the first deadline instead of adding another. The first would
// have fallen at 600000 ms; the new one falls at 300000 + 600000 = 900000 ms. The last wait shows
// that no second exit was left over.
TEST_F(GameBaseTest, TwoDeactivatesLeaveOnePendingExit) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    device.deactivate();
    clock.advance(300000);
    device.deactivate();
    clock.advance(300000);
    EXPECT_EQ(device.exitCount(), 0);
    clock.advance(300000);
    EXPECT_EQ(device.exitCount(), 1);
    clock.advance(600000);
    EXPECT_EQ(device.exitCount(), 1);
}

// The exit timer belongs to the shell, so a game suspended while still loading must get one
// without any call to Context.
TEST_F(GameBaseTest, DeactivateBeforeTheLocatorStillSchedulesTheExit) {
    startMobile(androidFacts(), 1080, 2340);
    device.deactivate();
    EXPECT_TRUE(app->exitPending());
}

TEST_F(GameBaseTest, SuspensionMutesTheRuntimeMixerAndActivationRestoresTheMasterVolume) {
    auto mixer = std::make_shared<platform::NullMixer>();
    // The mixer has to be among the services before the shell is built, or the sounds manager
    // would be made with another one.
    services.mixer = mixer;
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    SoundsManager& sounds = Context::soundsManager();
    ASSERT_EQ(&sounds.mixer(), mixer.get());
    ASSERT_TRUE(sounds.loadSound("menuMusic", mixer->makeSound(2000)));
    ASSERT_TRUE(sounds.playSound("menuMusic", 0.5, 0, 0));
    sounds.setVolume(0.6);

    // Suspending silences the mixer as a whole. The manager remembers the master volume of 0.6 and
    // the track keeps its own 0.5, so both can come back unchanged.
    device.deactivate();
    EXPECT_DOUBLE_EQ(mixer->volume(), 0);
    EXPECT_TRUE(sounds.isMute());
    // The track plays on silently, ready for the player's return.
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
    device.activate();
    EXPECT_DOUBLE_EQ(mixer->volume(), 0.6);
    EXPECT_FALSE(sounds.isMute());
    EXPECT_DOUBLE_EQ(sounds.getVolume("menuMusic"), 0.5);
}

// With no mixer supplied the manager falls back to a silent one, which must still bring sounds to
// an end for code that asks isPlaying.
TEST_F(GameBaseTest, WithoutARuntimeMixerSoundsKeepTimeOnTheFrameClock) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    SoundsManager& sounds = Context::soundsManager();
    auto* silent = dynamic_cast<platform::NullMixer*>(&sounds.mixer());
    ASSERT_NE(silent, nullptr);
    ASSERT_TRUE(sounds.loadSound("match", silent->makeSound(300)));
    ASSERT_TRUE(sounds.playSound("match"));
    // At 60 frames a second twelve frames take about 200 ms, so the 300 ms sound is still on;
    // after twenty-four, about 400 ms, it is over.
    clock.advanceFrames(12);
    EXPECT_TRUE(sounds.isPlaying("match"));
    clock.advanceFrames(12);
    EXPECT_FALSE(sounds.isPlaying("match"));
}

TEST_F(GameBaseTest, FramesStopWhileSuspended) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    int entered = 0;
    stage().addEventListener(platform::Event::ENTER_FRAME,
                             platform::EventListener([&entered](platform::Event&) { ++entered; }));
    clock.advanceFrames(3);
    EXPECT_EQ(entered, 3);
    device.deactivate();
    // The clock goes on ticking while the framework is stopped, but the stage gets none of these
    // frames, and they are not made up for after the return.
    clock.advanceFrames(3);
    EXPECT_EQ(entered, 3);
    device.activate();
    clock.advanceFrames(1);
    EXPECT_EQ(entered, 4);
}

// Exiting stops the framework on both platforms. Android also disposes it and takes the locator
// with it, while iOS leaves both in place until the shell itself is destroyed.
TEST_F(GameBaseTest, ExitingDisposesTheFrameworkExceptOnIos) {
    for (bool ios : {false, true}) {
        startMobile(ios ? iosFacts() : androidFacts(), 1080, 2340);
        firstContext();
        device.exiting();
        EXPECT_FALSE(app->framework().isStarted());
        EXPECT_EQ(app->framework().disposed(), !ios);
        EXPECT_EQ(Context::hasInstance(), ios);
        app.reset();
    }
}

TEST_F(GameBaseTest, ExitAppEndsTheProcess) {
    startMobile(androidFacts(), 1080, 2340);
    // Sent without a locator, so the exit has to be wired to the native stage by the time the
    // shell is built.
    nativeStage->dispatchEventWith(GameBase::EXIT_APP);
    EXPECT_EQ(device.exitCount(), 1);
}

TEST_F(GameBaseTest, LostContextHidesTheRootUntilTexturesAreBack) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    listenForBusResize();
    // firstContext made the first context, so this second one means that the old one was lost with
    // its textures.
    app->framework().contextCreated();
    EXPECT_FALSE(root()->visible());
    EXPECT_EQ(app->framework().contextsCreated(), 2);
    app->framework().texturesRestored();
    EXPECT_TRUE(root()->visible());
    // Restored textures do send a resize to the bus, even on Android, where a plain change of size
    // sends none.
    EXPECT_EQ(busResizes, 1);
}

// An error can surface in three places: a stage listener, a bus listener and the drawing of the
// frame. Each must end up in lastErrorReport without stopping the framework.
TEST_F(GameBaseTest, UncaughtErrorsAreReportedAndTheGameGoesOn) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    stage().addEventListener(platform::Event::ENTER_FRAME, platform::EventListener([](platform::Event&) {
                                 throw std::runtime_error("frame broke");
                             }));
    clock.advanceFrames(1);
    // The dispatch catches what a listener throws.
    EXPECT_EQ(app->lastErrorReport()["type"], "Uncaught Error");
    EXPECT_EQ(app->lastErrorReport()["error"], "frame broke");

    Context::dispatcher()->addEventListener(
        "boom", platform::EventListener([](platform::Event&) { throw std::invalid_argument("bus broke"); }));
    Context::dispatcher()->dispatchEventWith("boom");
    EXPECT_EQ(app->lastErrorReport()["error"], "bus broke");

    // What escapes the frame itself is caught by the frame loop.
    bool drawFails = true;
    // The drawer runs outside any event dispatch, so its error leaves the frame. The flag is
    // captured by reference so that the test can later end the failure without replacing the
    // drawer.
    app->framework().setDrawer([&drawFails](platform::Stage&) {
        if (drawFails)
            throw std::length_error("draw broke");
    });
    // The stage listener from above throws in this frame too. The report holds the draw error
    // because drawing comes later and the last error replaces the one before.
    clock.advanceFrames(1);
    EXPECT_EQ(app->lastErrorReport()["name"], "std::length_error");
    EXPECT_EQ(app->lastErrorReport()["error"], "draw broke");
    drawFails = false;
    EXPECT_TRUE(app->framework().isStarted());
    auto frames = clock.frameCount();
    // Two more ticks must give two more frames, although the stage listener is still throwing in
    // each of them.
    clock.advanceFrames(2);
    EXPECT_EQ(clock.frameCount(), frames + 2);
}

// The shape of the report depends on what was thrown. A standard exception gives its type name and
// text, and an event gives its type under another heading. Anything else, such as the int, leaves
// the previous report as it was.
TEST_F(GameBaseTest, ErrorReportsNameTheErrorOrTheEvent) {
    startMobile(androidFacts(), 1080, 2340);
    app->errorsHandler(std::make_exception_ptr(std::out_of_range("index 7")));
    EXPECT_EQ(app->lastErrorReport(), platform::Value({{"type", "Uncaught Error"},
                                                       {"name", "std::out_of_range"},
                                                       {"error", "index 7"},
                                                       {"stack", ""}}));
    app->errorsHandler(std::make_exception_ptr(platform::Event("ioError")));
    EXPECT_EQ(app->lastErrorReport(),
              platform::Value({{"type", "Uncaught ErrorEvent"}, {"event", "ioError"}}));
    platform::Value before = app->lastErrorReport();
    app->errorsHandler(std::make_exception_ptr(42));
    EXPECT_EQ(app->lastErrorReport(), before);
}

// The shell hears about the network from the moment it is built. Regaining it must not reach for
// services that do not exist yet, and must not create the locator either.
TEST_F(GameBaseTest, NetworkChangeBeforeTheLocatorIsIgnored) {
    startMobile(androidFacts(), 1080, 2340);
    device.setReachable(false);
    device.setReachable(true);
    EXPECT_FALSE(Context::hasInstance());
}

}  // namespace
}  // namespace dromly::testing

namespace dromly::testing {
namespace {

// The shell with a scripted server behind the service caller.
class GameBaseServerTest : public ShellFixture {
protected:
    // The address is set before the shell is built, and the domain is a test one, so a request can
    // be told by its path.
    void SetUp() override {
        ShellFixture::SetUp();
        SetupMap::DEPLOYMENT.apiPath = "https://api.dromly.test/";
    }
    // Both settings are statics and would carry over into the next test if they were not put back.
    void TearDown() override {
        ShellFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
    }
};

struct NetworkCase {
    const char* name;
    // Whether a real user id is set before the network goes away.
    bool identified;
    // Whether a config has been registered. A null config counts as not fed, while an empty object
    // is enough.
    bool fed;
    // What the return of the network sends: a fresh start-up reply (the
    // offline game has no daily bonus yet) and the calls queued meanwhile.
    std::vector<std::string> endpoints;
};

class NetworkRegained : public GameBaseServerTest, public ::testing::WithParamInterface<NetworkCase> {};

// Both conditions must hold before anything goes out. If either is missing, the return of the
// network sends nothing.
TEST_P(NetworkRegained, AsksForTheStartUpReplyAndSendsTheQueuedCallsOnceThePlayerIsKnownAndFed) {
    const NetworkCase& c = GetParam();
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    startUpWithoutServer();
    // Wipes whatever config the offline start left behind, so the fed flag alone decides.
    Context::registerConfig(nullptr);
    if (c.identified)
        Context::userModel().setUserId("1000234");
    if (c.fed)
        Context::registerConfig({{"enableLifeGift", true}});
    device.setReachable(false);
    // While offline the call is put in the queue, and the two checks below make sure that it was
    // not sent as well.
    Context::serviceCaller().postAPI("single/changeLocale", {{"locale", "de"}});
    ASSERT_TRUE(http->requests().empty());
    ASSERT_TRUE(Context::serviceCaller().hasCallsInQueue());

    device.setReachable(true);
    std::vector<std::string> sent;
    for (const auto& request : http->requests())
        sent.push_back(request.url.substr(request.url.rfind('/') + 1));
    // The comparison includes the order: the start-up call comes before the queued ones.
    EXPECT_EQ(sent, c.endpoints);
}

INSTANTIATE_TEST_SUITE_P(
    Players, NetworkRegained,
    ::testing::Values(NetworkCase{"identified_and_fed", true, true, {"initGame", "processCalls"}},
                      NetworkCase{"unidentified", false, true, {}},
                      NetworkCase{"game_data_not_fed", true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameBaseServerTest, TheReplyAfterTheNetworkReturnsSetsTheFriendsAndGiftSwitches) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    startUpWithoutServer();
    Context::userModel().setUserId("1000234");
    Context::registerConfig(platform::Value::object());
    device.setReachable(false);
    // The answer is queued before the network returns so that it is there for the start-up
    // request. Nothing reaches the game until poll() delivers it.
    http->queueAnswer(platform::FakeHttpClient::Answer::ok(
        R"({"config": {"selectAllFriends": true, "enableLifeGift": true}})"));
    device.setReachable(true);
    http->poll();
    // The reply carries true for this switch, and the model holds it as a mode number, here 1.
    EXPECT_EQ(FriendsModel::SELECT_ALL_FRIENDS_MODE, 1);
    EXPECT_TRUE(HelpersModel::ENABLE_LIFE_GIFT);
}

// A game started offline has no daily bonus; the repeated start-up call
// brings it, and its countdown starts.
TEST_F(GameBaseServerTest, TheReplyAfterTheNetworkReturnsLoadsTheDailyBonus) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    startUpWithoutServer();
    Context::userModel().setUserId("1000234");
    Context::registerConfig(platform::Value::object());
    device.setReachable(false);
    // Makes sure that the offline start brought no bonus, so the one found later must come from
    // the reply.
    ASSERT_FALSE(Context::dailyBonusModel().loaded());
    http->queueAnswer(platform::FakeHttpClient::Answer::ok(
        R"({"dailyBonus": {"config": {"spinCost": 20}, "freeSpin": true, "timeOut": 5, "dailyBonusCooldown": 60}})"));
    device.setReachable(true);
    http->poll();
    EXPECT_TRUE(Context::dailyBonusModel().loaded());
    EXPECT_TRUE(Context::dailyBonusModel().freeSpin());
    EXPECT_EQ(DailyBonusModel::spinCost(), 20);
    // One tick takes one second off the timeOut of 5 in the reply, which leaves 4. Time that
    // passes without a loaded bonus would not be counted.
    clock.advance(DailyBonusModel::TICK_MS);
    EXPECT_EQ(Context::dailyBonusModel().getTimeToNextDailyBonus(), 4);
}

TEST_F(GameBaseServerTest, UncaughtErrorsGoToTheLogOnlyOnceItIsNamed) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    startUpWithoutServer();
    app->errorsHandler(std::make_exception_ptr(std::runtime_error("before the reply")));
    // The endpoint is unset at this point, so the report is not posted. It is not kept for later
    // either: after the second error there is one request, not two.
    EXPECT_TRUE(http->requests().empty());
    LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/errors";
    app->errorsHandler(std::make_exception_ptr(std::runtime_error("after the reply")));
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, "https://log.dromly.test/errors");
    // The body is form-encoded, which turns the spaces of the message into plus signs.
    EXPECT_NE(http->requests()[0].body.find("after+the+reply"), std::string::npos)
        << http->requests()[0].body;
}

}  // namespace
}  // namespace dromly::testing

namespace dromly::testing {
namespace {

// Reporting a failed report could go round in circles, so a post that fails must cause neither
// another request nor a line on the console.
TEST_F(GameBaseServerTest, AReportThatCannotBePostedIsLostQuietly) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    startUpWithoutServer();
    LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/errors";
    http->queueAnswer(platform::FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect));
    // Drops the lines written during start-up, so that what is left comes from the error and its
    // failed post.
    console.clear();
    app->errorsHandler(std::make_exception_ptr(std::runtime_error("lost")));
    http->poll();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->pending(), 0u);
    // Only the debug build's own line about the error; nothing about the post.
    for (const auto& line : console)
        EXPECT_EQ(line.rfind("Uncaught error", 0), 0u) << line;
}

// The hook for posting is installed when the shell is built, before any locator. It uses the
// shell's HTTP client, so it must be taken out when the shell goes.
TEST_F(GameBaseServerTest, ReportsStopGoingOutWithTheShell) {
    startMobile(androidFacts(), 1080, 2340);
    EXPECT_TRUE(LogUtil::hasRemotePost());
    app.reset();
    EXPECT_FALSE(LogUtil::hasRemotePost());
    // With an endpoint named, the missing hook is the one thing left that can keep the report from
    // going out.
    LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/errors";
    LogUtil::logRemotely({{"type", "Merge Error"}});
    EXPECT_TRUE(http->requests().empty());
}

}  // namespace
}  // namespace dromly::testing

namespace dromly::testing {
namespace {

// A users file another AMF3 writer made, its queued calls with sealed traits
// (tests/support/fixtures/device/README.md).
TEST_F(GameBaseServerTest, AQueueStoredWithSealedTraitsIsSentWithItsCallsIntact) {
    // The file must be in place before the shell starts, since the storage is loaded from it.
    // copy_file throws if the target exists, so a leftover from another test would be noticed.
    std::filesystem::copy_file(
        std::string(DROMLY_SOURCE_DIR) + "/tests/support/fixtures/device/users-sealed.amf",
        std::filesystem::path(platform::AppStorage::DIRECTORY) / "com.tolvane.DromlySO");
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    // The active user comes from the copied file, which shows that it was found and read before
    // the queue is looked at.
    ASSERT_EQ(Context::storageManager().activeUser(), "GUEST_8812345");
    Context::userModel().setUserId("GUEST_8812345");
    bool done = false;
    // Sends the stored calls as one batch. The callback runs once the server has answered, so done
    // is still false when the request is inspected.
    Context::serviceCaller().executePostsFromDisk([&done] { done = true; });

    ASSERT_EQ(http->requests().size(), 1u);
    const platform::HttpRequest& batch = http->requests()[0];
    EXPECT_EQ(batch.url, "https://api.dromly.test/processCalls");
    // The batch travels as JSON inside a form field, so the field is decoded first and parsed
    // after that.
    auto sent = platform::JsonText::parse(formField(batch.body, "data"));
    ASSERT_TRUE(sent) << batch.body;
    // The calls must keep their order, their numbers must stay numbers, and the null params of the
    // last call must not turn into an empty object.
    EXPECT_EQ(
        sent.value(),
        platform::Value::parse(
            R"([{"endpoint":"single/saveLevel","params":{"level":57,"score":48210,"stars":3,"moves":4},)"
            R"("isEncrypted":false,"pendingAnswer":false},)"
            R"({"endpoint":"single/useHelper","params":{"helper":"hammer","level":57},)"
            R"("isEncrypted":false,"pendingAnswer":false},)"
            R"({"endpoint":"single/tutorialDone","params":null,"isEncrypted":false,"pendingAnswer":false}])"));

    // Once the server has them, they leave the device.
    http->answerNext(platform::FakeHttpClient::Answer::ok("1"));
    http->poll();
    EXPECT_TRUE(done);
    EXPECT_FALSE(Context::serviceCaller().hasCallsInQueue());
    // Emptying the queue in memory is not enough: calls left in the stored data would be sent
    // again at the next start.
    EXPECT_TRUE(Context::storageManager().getUserData()["callsQueue"].empty());
}

}  // namespace
}  // namespace dromly::testing

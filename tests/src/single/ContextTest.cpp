/*
 * Runs a whole shell, mobile or web, and checks what the static side of Context answers at each
 * stage of its life. A test sets the device state, calls startMobile or startWeb to build app,
 * then firstContext, which brings the locator into being; a service lookup before that throws. The
 * second half deals with statics on other classes that the shell fills in. A table of slots is
 * checked against the live shell and again after app.reset(), since a pointer left behind would
 * dangle into the next run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/ui/CustomCursor.h"
#include "core/ui/Panel.h"
#include "core/ui/ToolTip.h"
#include "core/utils/OnScreenLogger.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "single/board/effects/HeadlessBoardEffects.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/events/TutorialEvent.h"
#include "single/managers/AppleSignInManager.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/FriendsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/game/effects/GameBoardEffects.h"
#include "tests/support/ClassWideSlots.h"

namespace dromly::testing {
namespace {

class ContextTest : public ShellFixture {};

// One player in one network state. The fields up to the token are inputs, and the last four flags
// are the answers expected from Context.
struct FlagsCase {
    const char* name;
    bool mobile;
    bool networkInfo;
    // Decides the online answer on mobile when networkInfo is true. The rows without a network
    // service and on the web set it to false and still expect to be online.
    bool reachable;
    const char* userId;
    const char* token;  // none when null
    bool online, unidentified, registeredGuest, fbConnected;
};

class ContextFlags : public ContextTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ContextFlags, FollowTheUserAndTheNetwork) {
    const FlagsCase& c = GetParam();
    device.setNetworkInfoSupported(c.networkInfo);
    device.setReachable(c.reachable);
    if (c.mobile)
        startMobile(androidFacts(), 1080, 2340);
    else
        startWeb(760, 700, 1920, 1080);
    firstContext();
    // An id equal to the constant is not set at all, so those rows test the user model as it
    // starts out.
    if (std::string(c.userId) != StorageManager::UNIDENTIFIED_ACCOUNT)
        Context::userModel().setUserId(c.userId);
    // Null means setToken is not called, while an empty string is passed on. Neither counts as
    // connected.
    if (c.token)
        Context::userModel().setToken(c.token);

    EXPECT_EQ(Context::isMobile(), c.mobile);
    EXPECT_EQ(Context::isOnline(), c.online);
    EXPECT_EQ(Context::isUnidentified(), c.unidentified);
    EXPECT_EQ(Context::getIsUnidentified(), c.unidentified);
    // On mobile the match is case-sensitive and need not be at the start: 12GUEST34 is a guest,
    // 12guest34 is not. On the web even GUEST1 gives false.
    EXPECT_EQ(Context::isRegisteredGuest(), c.registeredGuest);
    // Takes both a token with text in it and an online answer, so the same EAAtoken gives true
    // while online and false once the mobile device is unreachable.
    EXPECT_EQ(Context::isFBConnected(), c.fbConnected);
}

INSTANTIATE_TEST_SUITE_P(
    Players, ContextFlags,
    ::testing::Values(
        FlagsCase{"unidentified_online", true, true, true, "unidentified", nullptr, true, true, false, false},
        FlagsCase{"unidentified_offline", true, true, false, "unidentified", nullptr, false, true, false,
                  false},
        FlagsCase{"guest_in_the_middle", true, true, true, "12GUEST34", nullptr, true, false, true, false},
        FlagsCase{"guest_prefix_lower_case", true, true, true, "12guest34", nullptr, true, false, false,
                  false},
        FlagsCase{"facebook_connected", true, true, true, "1000234", "EAAtoken", true, false, false, true},
        FlagsCase{"facebook_token_offline", true, true, false, "1000234", "EAAtoken", false, false, false,
                  false},
        FlagsCase{"facebook_empty_token", true, true, true, "1000234", "", true, false, false, false},
        FlagsCase{"no_network_service_is_online", true, false, false, "1000234", "EAAtoken", true, false,
                  false, true},
        FlagsCase{"web_always_online", false, true, false, "1000234", "EAAtoken", true, false, false, true},
        FlagsCase{"web_never_a_registered_guest", false, true, true, "GUEST1", nullptr, true, false, false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Building the shell settles the platform flag, but the services arrive with the locator, so
// firstContext is left out here on purpose.
TEST_F(ContextTest, NothingButTheEnvironmentBeforeTheLocator) {
    startMobile(androidFacts(), 1080, 2340);
    EXPECT_FALSE(Context::hasInstance());
    EXPECT_EQ(Context::dispatcher(), nullptr);
    EXPECT_TRUE(Context::isMobile());
    // A lookup returns a reference and has no way to say "nothing", so it throws; dispatcher
    // returns a pointer and can answer null.
    EXPECT_THROW(Context::userModel(), std::logic_error);
}

TEST_F(ContextTest, OnlyOneLocator) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    // The this-> is needed because the new variable root already hides the fixture's root() inside
    // its own initializer. The cast to a reference throws if the root is some other type.
    auto& root = dynamic_cast<GameApp&>(*this->root());
    // The failed construction must not clear the registration of the first locator, which the next
    // check confirms.
    EXPECT_THROW(Context(root, *app), std::logic_error);
    EXPECT_TRUE(Context::hasInstance());
}

TEST_F(ContextTest, LookupsAnswerTheRegisteredInstance) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    EXPECT_EQ(&Context::userModel(), &Context::userModel());
    EXPECT_EQ(Context::instantiate<UserModel>().get(), &Context::userModel());
    // A type nobody registered is made afresh every time.
    struct Unregistered {};
    // Holding the first object keeps its address taken. If it were released, the second could land
    // on the same address and compare equal.
    auto first = Context::instantiate<Unregistered>();
    EXPECT_NE(first, Context::instantiate<Unregistered>());
}

TEST_F(ContextTest, UserIdOnMobileBecomesTheActiveStorageUser) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    // The id goes in before the token because the token is stored in the data of the active user.
    Context::userModel().setUserId("55GUEST1");
    EXPECT_EQ(Context::storageManager().activeUser(), "55GUEST1");
    Context::userModel().setToken("EAAsecret");
    EXPECT_EQ(Context::storageManager().getUserData()["token"], "EAAsecret");
}

TEST_F(ContextTest, ConfigAndPageParameters) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    // Before anything is registered the config is null rather than an empty object, and asking it
    // for a key gives null instead of failing.
    EXPECT_TRUE(Context::config().is_null());
    EXPECT_TRUE(Context::configValue("selectAllFriends").is_null());
    Context::registerConfig({{"selectAllFriends", true}});
    EXPECT_EQ(Context::config()["selectAllFriends"], true);
    EXPECT_EQ(Context::configValue("selectAllFriends"), true);
    EXPECT_TRUE(Context::configValue("MAX_GIFT_AMOUNT").is_null());
    EXPECT_EQ(Context::pageParameters(), platform::Value::object());
    // The parameters are set after the shell has started and are still seen, so they are not fixed
    // at start-up.
    nativeStage->setParameters({{"userId", "42"}});
    EXPECT_EQ(Context::pageParameters()["userId"], "42");
}

TEST_F(ContextTest, FullscreenClosesTutorialsEvenWhenItChangesNothing) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    int closed = 0;
    Context::dispatcher()->addEventListener(
        TutorialEvent::CLOSE_TUTORIAL, platform::EventListener([&closed](platform::Event&) { ++closed; }));
    // The stage is windowed already, so this call changes no state, yet the tutorial must still be
    // told to close.
    Context::setFullscreen(false);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Context::fullscreen());
    Context::setFullscreen(true);
    EXPECT_TRUE(Context::fullscreen());
    EXPECT_EQ(closed, 2);
}

TEST_F(ContextTest, LandscapeAndPhone) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    EXPECT_TRUE(Context::isLandscape());
    // The web shell has to go first, because making a second locator while one exists throws.
    app.reset();
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    EXPECT_FALSE(Context::isLandscape());
    // 1080 x 2340 at 432 dpi is under six inches across.
    EXPECT_TRUE(Context::isPhone());
}

}  // namespace
}  // namespace dromly::testing

namespace dromly::testing {
namespace {

// What one class-wide slot holds: something of the running game, or nothing.
struct Slot {
    const char* name;
    // Compares the slot with objects owned by the shell, so it may be called only while the shell
    // is alive.
    std::function<bool(GameBase& shell)> holdsTheGame;
    // Takes no shell because it is asked after the shell has been destroyed.
    std::function<bool()> empty;
};

// The lambdas capture nothing and read the statics when called, so one list can be built before or
// after the shell is disposed. Where a slot holds a plain function or flag, the check is only that
// it is set, not whose it is. The board effects are a reference and cannot be null, so empty there
// means the headless ones are back.
std::vector<Slot> slots() {
    return {
        {"AlignUtil::TWEENER", [](GameBase& shell) { return AlignUtil::TWEENER == &shell.tweener(); },
         [] { return AlignUtil::TWEENER == nullptr; }},
        {"ViewUtil::JUGGLER",
         [](GameBase& shell) { return ViewUtil::JUGGLER == &shell.framework().stage().juggler(); },
         [] { return ViewUtil::JUGGLER == nullptr; }},
        {"Panel::ASSETS_MANAGER",
         [](GameBase&) { return Panel::ASSETS_MANAGER == &Context::assetsManager(); },
         [] { return Panel::ASSETS_MANAGER == nullptr; }},
        {"CustomCursor::CURSORS_LAYER",
         [](GameBase&) {
             // This slot is compared by raw pointer with the top layer, so a layer of the same
             // kind from another shell would not pass.
             return CustomCursor::CURSORS_LAYER.get() ==
                    Context::layersManager().getLayer(LayersManager::TOP_LAYER);
         },
         [] { return CustomCursor::CURSORS_LAYER == nullptr; }},
        {"Button::DEFAULT_SOUNDS_MANAGER", [](GameBase&) { return bool(Button::DEFAULT_SOUNDS_MANAGER); },
         [] { return !Button::DEFAULT_SOUNDS_MANAGER; }},
        {"PopUpManager::SOUNDS_MANAGER", [](GameBase&) { return bool(PopUpManager::SOUNDS_MANAGER); },
         [] { return !PopUpManager::SOUNDS_MANAGER; }},
        {"ToolTip::DEFAULT_PARENT",
         [](GameBase&) {
             // The parent is held weakly, so lock() gives null once the layer is gone, and the
             // slot counts as empty when the last owner lets go.
             return ToolTip::DEFAULT_PARENT.lock().get() ==
                    Context::layersManager().getLayer(LayersManager::TOP_LAYER);
         },
         [] { return ToolTip::DEFAULT_PARENT.expired(); }},
        {"ServiceCaller::httpClient",
         [](GameBase& shell) { return ServiceCaller::httpClient() == shell.services().http.get(); },
         [] { return ServiceCaller::httpClient() == nullptr; }},
        {"LogUtil remote post", [](GameBase&) { return LogUtil::hasRemotePost(); },
         [] { return !LogUtil::hasRemotePost(); }},
        {"OnScreenLogger::clock", [](GameBase& shell) { return OnScreenLogger::clock() == &shell.clock(); },
         [] { return OnScreenLogger::clock() == nullptr; }},
        {"GameBoardManager drawn effects",
         [](GameBase&) { return dynamic_cast<GameBoardEffects*>(&GameBoardManager::effects()) != nullptr; },
         [] { return dynamic_cast<HeadlessBoardEffects*>(&GameBoardManager::effects()) != nullptr; }},
        {"FinalManager::REPORT_STATS_DATA", [](GameBase&) { return bool(FinalManager::REPORT_STATS_DATA); },
         [] { return !FinalManager::REPORT_STATS_DATA; }},
        {"ViewUtil device facts",
         [](GameBase&) { return ViewUtil::getMobileDeviceInfo().model() == androidFacts().model; },
         [] { return ViewUtil::getMobileDeviceInfo().model() != androidFacts().model; }},
    };
}

TEST_F(ContextTest, DisposingTheShellLeavesNoSlotPointingAtIt) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    // This pass shows that the slots were filled; without it, the checks after the reset would
    // also pass for slots nobody ever set.
    for (const Slot& slot : slots())
        EXPECT_TRUE(slot.holdsTheGame(*app)) << slot.name << " is not the running game's";

    app.reset();
    for (const Slot& slot : slots())
        EXPECT_TRUE(slot.empty()) << slot.name << " still holds something of the disposed shell";
    for (const ClassWideSlot& slot : classWideSlots())
        EXPECT_FALSE(slot.holds()) << slot.name << " still holds something of the disposed shell";
    // The lives gift's token was filled in by the endpoint facade; nobody fills it in now.
    platform::Value record = platform::Value::object();
    // The shell's own caller went with the shell, so one is built by hand around a local record.
    // The lambda spells out its reference return type because a deduced one would hand back a copy
    // of the record.
    ServiceCaller caller([&record]() -> platform::Value& { return record; }, [] {}, [] { return true; });
    caller.postAPI("single/sendLives", {{"token", "kept"}});
    EXPECT_EQ(caller.queueObject()[0]["params"]["token"], "kept");
}

// The managers made on first use rather than by the locator still go with
// the run that made them.
TEST_F(ContextTest, DisposingTheShellTakesTheManagersMadeOnFirstUse) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    PushNotificationsManager::instance();
    AppleSignInManager::instance();
    // hasInstance looks without creating, unlike instance(). Stopping here if a manager was not
    // made keeps the checks after the reset from passing for nothing.
    ASSERT_TRUE(PushNotificationsManager::hasInstance());
    ASSERT_TRUE(AppleSignInManager::hasInstance());
    app.reset();
    EXPECT_FALSE(PushNotificationsManager::hasInstance());
    EXPECT_FALSE(AppleSignInManager::hasInstance());
}

// Clearing the slots is not enough if they are filled once per process. The second shell is of the
// other platform, and its slots must point at its own objects.
TEST_F(ContextTest, ASecondShellFindsTheSlotsOfItsOwn) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    app.reset();
    startWeb(760, 700, 1920, 1080);
    firstContext();
    EXPECT_EQ(AlignUtil::TWEENER, &app->tweener());
    EXPECT_EQ(Panel::ASSETS_MANAGER, &Context::assetsManager());
    EXPECT_EQ(ServiceCaller::httpClient(), http.get());
}

}  // namespace
}  // namespace dromly::testing

// The panels around the social network as the player meets them on the map:
// the connecting panel over a login and its failure, the welcome, permission
// and like panels, the passed-a-friend panel's swap and the share panel.
// The pictures stay in build/screenshots/ (social_panels_*.png).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/FBConnectingPanel.h"
#include "single/view/panels/LikePanel.h"
#include "single/view/panels/PassedFriendPanel.h"
#include "single/view/panels/PermissionsPanel.h"
#include "single/view/panels/SharePanel.h"
#include "single/view/panels/WelcomePanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Drives the real game headless: each test opens a panel by an event on the context's bus or by a
// call to the calls map, lets game time run, then looks up the panel on show and checks its parts.
// The scripted social network decides how a login ends, so a test sets its script or support
// before starting one. Game time adds up across the helpers: opening a panel or starting a login
// already spends 0.8 seconds, and the waits in the tests count on it. A liked flag, a support
// switch and a user token are shared state that steps set on purpose.
class SocialPanelsInTheGame : public testing::GameRunFixture {
protected:
    // window() is virtual and is called here, not in a constructor, so the tablet fixture's size
    // is the one the game starts with. The wrapper stops the test at once if the start itself
    // failed.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window())); }
    void TearDown() override {
        // The flag is static and outlives the game of one test. Left at true it would break the
        // like test, which asserts that it starts false.
        CallsMap::hasLiked = false;
        GameRunFixture::TearDown();
    }
    virtual Options::WindowSize window() const { return {450, 800}; }

    platform::SandboxSocialNetwork& social() { return services.natives().socialNetwork(); }
    // Sends the input under "initObj", the key the panels' input travels in; a null input sends an
    // empty object without that key. The 0.8 seconds let the panel come in before it is looked at
    // or tapped, and they count towards any timing the panel itself keeps.
    void open(const std::string& id, const Value& input = nullptr) {
        OpenPanelEvent event(id, input.is_null() ? Value::object() : Value{{"initObj", input}});
        Context::dispatcher()->dispatchEvent(event);
        seconds(0.8);
    }
    // Sends a user event straight to the bus, so a test can play the outcome of a login without
    // waiting for the scripted network to give it.
    void send(const std::string& type) {
        UserEvent event(type);
        Context::dispatcher()->dispatchEvent(event);
        frames(2);
    }
    // The login as the connect buttons start it.
    std::shared_ptr<FBConnectingPanel> startLogin() {
        // Goes through the calls map, so the network's script and support must be set before this
        // call. The result is null when no connecting panel is up after 0.8 seconds, which the
        // callers assert against.
        Context::callsMap().loginUser();
        seconds(0.8);
        return shown<FBConnectingPanel>();
    }
    static std::string lang(const std::string& key) { return Context::langManager().getLang(key); }
    // The failed state as a whole: error title, empty body, OK button, failure picture and puffs
    // shown, and the progress indicator still there but hidden. The reason is added to each
    // message, because several tests share these checks.
    void expectFailure(const FBConnectingPanel& panel, const char* why) {
        EXPECT_TRUE(panel.failed()) << why;
        EXPECT_EQ(panel.txtTitle()->text(), lang("panel_connecting_error_title")) << why;
        EXPECT_EQ(panel.txtBody()->text(), "") << why;
        EXPECT_TRUE(panel.okButton()->visible()) << why;
        EXPECT_TRUE(panel.failImage()->visible()) << why;
        EXPECT_TRUE(panel.puffs()->visible()) << why;
        // The pointer is checked before the next line uses it. A failed assertion leaves only this
        // helper; the calling test runs on.
        ASSERT_NE(panel.indicator(), nullptr) << why;
        EXPECT_FALSE(panel.indicator()->visible()) << why;
    }
    void everyPanelStandsWhole(const std::string& size);
    // Wraps the lookup of one panel type in a function, so that panels of different types fit in
    // one table. The lookup runs when the function is called, not when the table is built. The raw
    // pointer does not keep the panel alive, so it must be used while the panel is still held
    // elsewhere.
    template <class T>
    static std::function<Panel*()> panelOf() {
        return [] { return shown<T>().get(); };
    }
    // One input for all the passed-friend tests. The name and the level are the ones the body text
    // is expected to read: "You passed Ann Friend on level 7!".
    static Value passedFriend() {
        return {{"friendName", "Ann Friend"},
                {"friendId", "f1"},
                {"level", 7},
                {"myPicturePath", ""},
                {"opponentPicturePath", ""}};
    }
};

TEST_F(SocialPanelsInTheGame, ACancelledLoginShowsTheFailureAndOkClosesIt) {
    // The cancel is set for 3000 ms, between the two looks at the panel: at 0.8 seconds the login
    // still runs, at 3.8 seconds it has failed.
    social().script("login", platform::SandboxService::Step::cancel(3000));
    auto panel = startLogin();
    ASSERT_NE(panel, nullptr) << "the login opens the connecting panel";
    EXPECT_FALSE(panel->failed());
    EXPECT_EQ(panel->txtTitle()->text(), lang("panel_connecting_title"));
    EXPECT_FALSE(panel->okButton()->visible()) << "no way out while it runs";
    ASSERT_NE(panel->indicator(), nullptr);
    EXPECT_TRUE(panel->indicator()->visible());
    screenshot("social_panels_connecting_phone.png");
    // Together with the 0.8 seconds spent in the start this reaches 3.8 seconds, past the scripted
    // cancel.
    seconds(3);
    expectFailure(*panel, "cancelled");
    screenshot("social_panels_connecting_failed_phone.png");
    tapOn(*panel->okButton());
    seconds(1);
    EXPECT_EQ(shown<FBConnectingPanel>(), nullptr) << "OK closes it";
}

TEST_F(SocialPanelsInTheGame, TheUsersDataLoadedClosesThePanelInEitherState) {
    // Runs the same ending from both states: first with the login still under way, then after a
    // failure has turned the panel into its error form.
    for (bool failedFirst : {false, true}) {
        // The answer lies a minute away, far beyond the time each round takes, so the panel can
        // only be reacting to the events sent by hand.
        social().script("login", platform::SandboxService::Step::answer(60000));
        auto panel = startLogin();
        ASSERT_NE(panel, nullptr);
        if (failedFirst)
            send(UserEvent::USER_LOGIN_FAILED);
        EXPECT_EQ(panel->failed(), failedFirst);
        send(UserEvent::USER_LOADED);
        seconds(1);
        EXPECT_EQ(shown<FBConnectingPanel>(), nullptr) << (failedFirst ? "failed first" : "while it runs");
    }
}

TEST_F(SocialPanelsInTheGame, WithoutSupportOrAnswerThePanelFailsInsteadOfHanging) {
    // Without support no script is needed: the failure must show within the 0.8 seconds of the
    // start.
    social().setSupported(false);
    auto panel = startLogin();
    ASSERT_NE(panel, nullptr);
    expectFailure(*panel, "a device without the social network");
    tapOn(*panel->okButton());
    seconds(1);
    EXPECT_EQ(shown<FBConnectingPanel>(), nullptr);

    social().setSupported(true);
    // The answer would come after two minutes, so the panel's own limit of 30 seconds is what ends
    // the wait.
    social().script("login", platform::SandboxService::Step::answer(120000));
    panel = startLogin();
    ASSERT_NE(panel, nullptr);
    // 0.8 + 28 = 28.8 seconds, just short of the limit. The 2.5 seconds further down bring it to
    // 31.3, just past it.
    seconds(28);
    EXPECT_FALSE(panel->failed()) << "a slow login is waited for";
    seconds(2.5);
    expectFailure(*panel, "no answer in 30 seconds");
}

TEST_F(SocialPanelsInTheGame, TheWelcomePanelConnectsOnlineAndKeepsItselfOffline) {
    open(OpenPanelEvent::WELCOME_PANEL);
    auto welcome = shown<WelcomePanel>();
    ASSERT_NE(welcome, nullptr);
    expectOnTheStage(*welcome->support());
    screenshot("social_panels_welcome_phone.png");
    // Taken offline only once the panel is open, so it is the tap that meets the missing
    // connection.
    game->device().setNetworkOverride(false);
    tapOn(*welcome->facebookButton());
    seconds(1);
    EXPECT_NE(shown<ServerErrorAlert>(), nullptr) << "the offline alert";
    EXPECT_NE(shown<WelcomePanel>(), nullptr) << "the welcome panel stays";
    EXPECT_EQ(shown<FBConnectingPanel>(), nullptr) << "no login starts";
    // The alert and the welcome panel are both still up here. They have to go, or the second half
    // would find the old welcome panel instead of the one it opens.
    Context::popUpManager().closeAllPanels();
    seconds(1);

    game->device().setNetworkOverride(true);
    // A distant answer keeps the login running, so the connecting panel is still up when it is
    // looked for a second after the tap.
    social().script("login", platform::SandboxService::Step::answer(60000));
    open(OpenPanelEvent::WELCOME_PANEL);
    welcome = shown<WelcomePanel>();
    ASSERT_NE(welcome, nullptr);
    tapOn(*welcome->facebookButton());
    seconds(1);
    EXPECT_EQ(shown<WelcomePanel>(), nullptr) << "it closes";
    EXPECT_NE(shown<FBConnectingPanel>(), nullptr) << "the login starts";
    EXPECT_TRUE(MapScreen::forceCreateChildren) << "the map is rebuilt at its next showing";
}

TEST_F(SocialPanelsInTheGame, ThePermissionAndLikePanelsCloseAndTheLikeIsKept) {
    open(OpenPanelEvent::PERMISSIONS_PANEL, "publish_actions");
    auto permissions = shown<PermissionsPanel>();
    ASSERT_NE(permissions, nullptr);
    screenshot("social_panels_permissions_phone.png");
    tapOn(*permissions->requestButton());
    seconds(1);
    EXPECT_EQ(shown<PermissionsPanel>(), nullptr) << "on a phone the request only closes";

    // Makes sure that the tap below is what sets the flag, and not something left over from
    // before.
    ASSERT_FALSE(CallsMap::hasLiked);
    open(OpenPanelEvent::LIKE_PANEL);
    auto like = shown<LikePanel>();
    ASSERT_NE(like, nullptr);
    screenshot("social_panels_like_phone.png");
    tapOn(*like->likeButton());
    seconds(1);
    EXPECT_TRUE(CallsMap::hasLiked) << "not offered again in the run";
    EXPECT_EQ(shown<LikePanel>(), nullptr);
}

TEST_F(SocialPanelsInTheGame, ThePassedFriendPicturesMoveFromOneSecondAndAreSwappedAtTwoPointSix) {
    open(OpenPanelEvent::PASSED_FRIEND_PANEL, passedFriend());
    auto panel = shown<PassedFriendPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtBody()->text(), "You passed Ann Friend on level 7!");
    // The resting places are kept by value, because the pictures are about to move. They are
    // compared crosswise later: after the swap each picture stands where the other one began.
    const platform::Point me{panel->myself()->x(), panel->myself()->y()};
    const platform::Point them{panel->opponent()->x(), panel->opponent()->y()};
    // With equal places a swap could not be told from standing still.
    ASSERT_NE(me.x, them.x);
    // Opened 0.8 s ago: still at rest.
    EXPECT_FLOAT_EQ(panel->myself()->x(), me.x);
    EXPECT_FLOAT_EQ(panel->opponent()->x(), them.x);
    screenshot("social_panels_passed_friend_phone.png");
    // 0.8 + 0.5 = 1.3 seconds after opening: past the start of the move at one second, and well
    // before its end.
    seconds(0.5);
    EXPECT_NE(panel->myself()->x(), me.x) << "moving after a second";
    EXPECT_NE(panel->opponent()->x(), them.x);
    // 1.3 + 1.4 = 2.7 seconds, just past the end of the swap at 2.6.
    seconds(1.4);
    EXPECT_FLOAT_EQ(panel->myself()->x(), them.x) << "swapped";
    EXPECT_FLOAT_EQ(panel->myself()->y(), them.y);
    EXPECT_FLOAT_EQ(panel->opponent()->x(), me.x);
    // The scale has to be back at 1 once the move is over, whatever it did on the way.
    EXPECT_FLOAT_EQ(panel->myself()->scaleX(), 1);
    // A higher child index is drawn later, and so on top.
    EXPECT_GT(panel->getChildIndex(panel->myself()), panel->getChildIndex(panel->opponent()))
        << "the player's picture passes over the friend's";
    screenshot("social_panels_passed_friend_swapped_phone.png");
    tapOn(*panel->continueButton());
    seconds(1);
    EXPECT_EQ(shown<PassedFriendPanel>(), nullptr);

    // Closed before the swap ends, the pictures stop where they were.
    open(OpenPanelEvent::PASSED_FRIEND_PANEL, passedFriend());
    panel = shown<PassedFriendPanel>();
    ASSERT_NE(panel, nullptr);
    // 0.8 + 0.6 = 1.4 seconds, in the middle of the move, so a tween is running when the panel is
    // closed.
    seconds(0.6);
    panel->close();
    seconds(0.1);
    // Shares ownership of the picture, so its position can still be read should the closed panel
    // let go of it.
    std::shared_ptr<platform::Sprite> mine =
        std::static_pointer_cast<platform::Sprite>(panel->myself()->sharedFromThis());
    const float at = mine->x();
    // This ends about 2.5 seconds after opening. A tween that had survived the closing would have
    // moved the picture further by then.
    seconds(1);
    EXPECT_FLOAT_EQ(mine->x(), at) << "no tween moves it after closing";
}

TEST_F(SocialPanelsInTheGame, TheShareAndPassedFriendPanelsOfferOneButtonByTheConnection) {
    struct Case {
        bool connected;
        const char* shot;
    };
    for (const Case& c : {Case{false, "social_panels_share_booster_phone.png"}, Case{true, ""}}) {
        // The token is what makes the player count as connected: with one the share button is
        // offered, without one the continue button. Both panels in the round are opened after it
        // is set.
        Context::userModel().setToken(c.connected ? "social-token" : "");
        open(OpenPanelEvent::SHARE_PANEL, {{"title", "panel_share_unlockBooster_title"},
                                           {"subtitle", "panel_share_unlockBooster_subtitle"},
                                           {"subtitleParam", lang("helper_colorBomb")},
                                           {"footer", "helper_colorBomb_descr"},
                                           {"picture", "helpers/colorBombLarge"},
                                           {"shareType", SharePanel::SHARE_BOOSTER_UNLOCKED},
                                           {"helperId", "colorBomb"}});
        auto share = shown<SharePanel>();
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->shareButton()->visible(), c.connected);
        EXPECT_EQ(share->continueButton()->visible(), !c.connected);
        ASSERT_NE(share->picture(), nullptr) << "the booster's large picture";
        EXPECT_EQ(share->txtFooter()->text(), lang("helper_colorBomb_descr"));
        // Only the unconnected round names a picture; the empty name of the other one skips the
        // screenshot.
        if (*c.shot)
            screenshot(c.shot);
        // Taps whichever button is on show, so both ways out of the panel are seen to close it.
        tapOn(c.connected ? *share->shareButton() : *share->continueButton());
        seconds(1);
        EXPECT_EQ(shown<SharePanel>(), nullptr);

        open(OpenPanelEvent::PASSED_FRIEND_PANEL, passedFriend());
        auto passed = shown<PassedFriendPanel>();
        ASSERT_NE(passed, nullptr);
        EXPECT_EQ(passed->shareButton()->visible(), c.connected);
        EXPECT_EQ(passed->continueButton()->visible(), !c.connected);
        tapOn(c.connected ? *passed->shareButton() : *passed->continueButton());
        seconds(1);
        EXPECT_EQ(shown<PassedFriendPanel>(), nullptr);
    }
    open(OpenPanelEvent::SHARE_PANEL, {{"title", "panel_share_beatBoss_title"},
                                       {"subtitle", "panel_share_beatBoss_subtitle"},
                                       {"footer", "panel_share_beatBoss_footer"},
                                       {"shareType", SharePanel::SHARE_BOSS_BEATEN},
                                       {"level", 15}});
    // Without a "picture" entry the panel must leave the picture out altogether. The log check
    // that follows covers all panels opened in this test, not just this one.
    auto bare = shown<SharePanel>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->picture(), nullptr) << "no picture given, none shown";
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
}

// Each panel whole on the stage with its art, at a phone's and a tablet's
// size.
class SocialPanelsOnATablet : public SocialPanelsInTheGame {
protected:
    // Only the size differs. The base fixture asks for it during its set-up, so nothing else has
    // to be replaced.
    Options::WindowSize window() const override { return {768, 1024}; }
};

// Opens each panel alone, checks that its support lies on the stage, takes a picture and clears it
// away. The connecting panel comes last, since it is opened by a login and not by a panel event.
void SocialPanelsInTheGame::everyPanelStandsWhole(const std::string& size) {
    struct Case {
        std::string id;
        Value input;
        std::function<Panel*()> panel;
    };
    const std::vector<Case> cases = {
        {OpenPanelEvent::WELCOME_PANEL, nullptr, panelOf<WelcomePanel>()},
        {OpenPanelEvent::PERMISSIONS_PANEL, "publish_actions", panelOf<PermissionsPanel>()},
        {OpenPanelEvent::LIKE_PANEL, nullptr, panelOf<LikePanel>()},
        {OpenPanelEvent::PASSED_FRIEND_PANEL, passedFriend(), panelOf<PassedFriendPanel>()},
        {OpenPanelEvent::SHARE_PANEL,
         {{"title", "panel_share_unlockZone_title"},
          {"subtitle", "panel_share_unlockZone_subtitle"},
          {"footer", "panel_share_unlockZone_footer"},
          {"picture", "panels/unlockZone"},
          {"zone", 2}},
         panelOf<SharePanel>()},
        {OpenPanelEvent::SHARE_PANEL,
         {{"title", "panel_share_beatBoss_title"},
          {"subtitle", "panel_share_beatBoss_subtitle"},
          {"footer", "panel_share_beatBoss_footer"},
          {"picture", "panels/beatenBoss"},
          {"level", 15}},
         panelOf<SharePanel>()},
    };
    int index = 0;
    for (const Case& c : cases) {
        open(c.id, c.input);
        // With the 0.8 seconds of the opening this makes 2.8, so the passed-friend panel is
        // pictured after its swap, which ends at 2.6.
        seconds(2);
        Panel* panel = c.panel();
        ASSERT_NE(panel, nullptr) << c.id;
        expectOnTheStage(*panel->support());
        // The running index keeps the two share panels apart: they have the same id and would
        // otherwise write to the same file.
        screenshot("social_panels_" + std::to_string(index++) + "_" + c.id + "_" + size + ".png");
        Context::popUpManager().closeAllPanels();
        // Time for the closed panel to leave, so that the lookup of the next round cannot find the
        // one before it. This matters for the two share panels, which have the same type.
        seconds(1);
    }
    // Makes the login fail at once, so the last picture shows the failed state without a wait.
    social().setSupported(false);
    auto connecting = startLogin();
    ASSERT_NE(connecting, nullptr);
    expectOnTheStage(*connecting->support());
    screenshot("social_panels_connecting_failed_" + size + ".png");
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    EXPECT_FALSE(logged("missing clip")) << ::testing::PrintToString(console);
}

TEST_F(SocialPanelsInTheGame, EveryPanelStandsWholeOnAPhone) {
    everyPanelStandsWhole("phone");
}

TEST_F(SocialPanelsOnATablet, EveryPanelStandsWholeOnATablet) {
    everyPanelStandsWhole("tablet");
}

}  // namespace
}  // namespace dromly

// The system's own alerts and the loading cover in the game as `main` starts
// it: the start-up chain against a scripted game server loads the packaged
// art, layout and texts; every alert is opened by its id on the bus, the way
// the game's senders open it, and worked by taps on the stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/NativeStage.h"
#include "platform/display/TouchPhase.h"
#include "single/GameBase.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ConnectAlert.h"
#include "single/view/alerts/LogoutAlert.h"
#include "single/view/alerts/OfflineAlert.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/alerts/UpdateAppAlert.h"
#include "single/view/components/LoadingIndicator.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/src/single/controller/StartUpFixture.h"
#include "tests/src/single/view/components/map/MapFixture.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TextFit.h"

namespace dromly::testing {
namespace {

// Runs the alerts inside the fully started game. What an alert causes is written to steps in order
// of arrival, and console holds the logged lines, so a test can check both the effects and their
// sequence. Since start() is not part of SetUp, a test chooses the device and may start the game
// again.
class SystemAlertsInTheGame : public StartUpFixture {
protected:
    void start(const platform::DeviceFacts& facts = androidFacts()) {
        // The server's reply and the game data are put in place before the game starts, because
        // the start-up chain is what consumes them.
        reply = startUpReply();
        data = gameDataFile(shippedTables(standardZone(10)));
        startMobile(facts, 768, 1024);
        firstContext();
        listen();
        finish();
        // Drops what the start-up logged, so that logged() answers for the test's own actions.
        console.clear();
        // The request to quit is recorded as a step, which lets a test check that it comes after
        // the callback.
        nativeStage->addEventListener(GameBase::EXIT_APP, platform::EventListener([this](platform::Event&) {
                                          steps.push_back("exitApp");
                                      }));
    }

    // Opens an alert by dispatching its event, lets 40 frames pass for the opening transition and
    // then looks the panel up by its type T. Callers assert on the result before they use it.
    template <class T>
    std::shared_ptr<T> open(const std::string& id, const platform::Value& initObj = nullptr,
                            std::function<void()> callback = nullptr) {
        // A null initObj is left out altogether: the event then carries an empty object instead of
        // an "initObj" key holding null.
        OpenAlertEvent alert(
            id, initObj.is_null() ? platform::Value::object() : platform::Value{{"initObj", initObj}});
        if (callback)
            alert.setCallback(std::move(callback));
        Context::dispatcher()->dispatchEvent(alert);
        frames(40);
        return Context::popUpManager().getPanel<T>();
    }

    // Queues the press and the release at the same stage point and runs two frames to have them
    // handled. What follows a tap more slowly, such as a closing transition, needs further frames
    // from the caller.
    void tap(float x, float y) {
        app->framework().stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, x, y);
        app->framework().stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, x, y);
        frames(2);
    }
    void tap(const Button* button) {
        // The ASSERT ends this helper but not the calling test, which goes on after a missing
        // button with the failure recorded.
        ASSERT_TRUE(button);
        const platform::Rectangle box = button->getBounds(nullptr);
        tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Tells whether the panel is still displayed, which lasts longer than its being open: the
    // popup manager stops counting a panel when its close starts, while the panel stays on the
    // layer until the transition ends. The comparison is by address, so the caller must keep its
    // shared pointer for as long as it asks.
    bool onPanelsLayer(const platform::DisplayObject* panel) {
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            if (child.get() == panel)
                return true;
        return false;
    }
    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Events and callbacks in the order they happened. Tests clear it before the part they want to
    // check.
    std::vector<std::string> steps;
};

TEST_F(SystemAlertsInTheGame, AServerErrorFillsItsPlaceholdersFromItsParameters) {
    start();
    // The parameters are passed as a list beside the text key; the single value 7001 has to turn
    // up inside the sentence as "(error 7001)".
    auto alert = open<ServerErrorAlert>(
        OpenAlertEvent::SERVER_ERROR_ALERT,
        {{"type", "simpleError"}, {"error", "alert_serverError_purchase"}, {"errorParams", {7001}}});
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->txtTitle()->text(), "Oops!");
    EXPECT_EQ(alert->txtBody()->text(),
              "Your purchase did not go through (error 7001).\nAnything you paid for reaches you the next "
              "time you play.");
    ASSERT_TRUE(alert->okButton());
    EXPECT_EQ(alert->okButton()->label(), "OK");
    // A text or picture that could not be found would leave a line with this word in the console,
    // which is printed on failure.
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    screenshotOf(app->framework().stagePtr(), "server_error_alert.png");
}

TEST_F(SystemAlertsInTheGame, TheCallbackRunsOnceTheCloseHasStartedThenAFatalErrorQuits) {
    struct Case {
        std::string type;
        std::vector<std::string> steps;
    };
    start();
    for (const Case& c : {Case{"simpleError", {"callback"}}, Case{"fatalError", {"callback", "exitApp"}}}) {
        steps.clear();
        // Both flags start with the opposite of what is expected, so a callback that never runs
        // fails the checks below.
        bool wasOpen = true, wasShown = false;
        // Declared before open() is called because the callback captures it by reference. It is
        // assigned when open() returns and read later, when the tap makes the callback run.
        std::shared_ptr<ServerErrorAlert> alert;
        alert = open<ServerErrorAlert>(OpenAlertEvent::SERVER_ERROR_ALERT,
                                       {{"type", c.type}, {"error", "alert_serverError_offline"}}, [&] {
                                           steps.push_back("callback");
                                           // Records the state inside the callback, since it is
                                           // gone by the time the test continues: no panel counts
                                           // as open any more, yet this one is still a child of
                                           // the layer.
                                           wasOpen = Context::popUpManager().panelsNo() > 0;
                                           wasShown = onPanelsLayer(alert.get());
                                       });
        ASSERT_TRUE(alert) << c.type;
        frames(30);
        EXPECT_TRUE(steps.empty()) << "nothing runs while it is open";
        tap(alert->okButton());
        // Read two frames after the tap. The simple error leaves the callback alone in the list;
        // the fatal one adds the exit request behind it.
        EXPECT_EQ(steps, c.steps) << c.type;
        EXPECT_FALSE(wasOpen) << "the close had started";
        EXPECT_TRUE(wasShown) << "and its transition was still playing";
        frames(40);
        EXPECT_FALSE(onPanelsLayer(alert.get()));
    }
}

TEST_F(SystemAlertsInTheGame, TheUpdateButtonsOpenTheStoreOfTheDevicesPlatform) {
    struct Case {
        platform::DeviceFacts facts;
        std::string store;
    };
    for (const Case& c :
         {Case{androidFacts(), "https://play.google.com/store/apps/details?id=com.tolvane.dromly"},
          Case{iosFacts(), "https://apps.apple.com/app/id1000000001"}}) {
        // Releases the game of the previous round before start() builds one for the next platform.
        app.reset();
        start(c.facts);
        auto forced = open<UpdateAppAlert>(OpenAlertEvent::UPDATE_APP_ALERT, {{"type", "forcedUpdate"}});
        ASSERT_TRUE(forced);
        EXPECT_EQ(forced->txtTitle()->text(), "Update needed");
        EXPECT_FALSE(forced->laterButton());
        // The list of opened addresses keeps growing, so its length is noted here and the check
        // looks at what was added after it.
        const std::size_t before = device.openedUrls().size();
        // Tapped twice on purpose: the button must stay usable, because the player may return from
        // the store without having updated.
        tap(forced->updateButton());
        tap(forced->updateButton());
        frames(40);
        EXPECT_EQ(std::vector<std::string>(device.openedUrls().begin() + before, device.openedUrls().end()),
                  (std::vector<std::string>{c.store, c.store}))
            << "every tap";
        EXPECT_TRUE(onPanelsLayer(forced.get())) << "a forced update never closes";
        tap(5, 5);
        EXPECT_TRUE(onPanelsLayer(forced.get())) << "nor does a tap beside it";
        // The alert does not go by itself, so the manager closes it before the next round.
        Context::popUpManager().closeAllPanels();
        frames(40);
    }
}

TEST_F(SystemAlertsInTheGame, LaterAndALinklessNoticeOnlyClose) {
    start();
    auto recommended =
        open<UpdateAppAlert>(OpenAlertEvent::UPDATE_APP_ALERT, {{"type", "recommendedUpdate"}});
    ASSERT_TRUE(recommended);
    EXPECT_EQ(recommended->laterButton()->label(), "Later");
    screenshotOf(app->framework().stagePtr(), "update_alert.png");
    tap(recommended->laterButton());
    frames(40);
    EXPECT_FALSE(onPanelsLayer(recommended.get()));

    // A notice brings its own texts, and each may be a text key or plain words:
    // "alert_offline_title" and "button_ok" are looked up, "Winter event" is not a key. It has no
    // "url" here, so its button merely closes it.
    auto notice = open<UpdateAppAlert>(
        OpenAlertEvent::UPDATE_APP_ALERT,
        {{"type", "notification"},
         {"notification",
          {{"title", "Winter event"}, {"message", "alert_offline_title"}, {"button", "button_ok"}}}});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->txtTitle()->text(), "Winter event") << "a text without a key shows as written";
    EXPECT_EQ(notice->txtBody()->text(), "No connection") << "a key shows its text";
    EXPECT_EQ(notice->updateButton()->label(), "OK");
    tap(notice->updateButton());
    frames(40);
    EXPECT_FALSE(onPanelsLayer(notice.get()));
    // Covers the whole test: neither Later nor the notice's button has opened an address.
    EXPECT_TRUE(device.openedUrls().empty());
}

TEST_F(SystemAlertsInTheGame, ANoticeOpensOnlyAWebLink) {
    struct Case {
        std::string url;
        std::vector<std::string> opened;
    };
    start();
    // The second member lists what the tap must open. For the file and the mail address it is
    // empty, yet the notice has to close just as it does after the web link.
    for (const Case& c : {Case{"https://dromly.example/winter", {"https://dromly.example/winter"}},
                          Case{"file:///etc/passwd", {}}, Case{"mailto:a@b.c", {}}}) {
        auto notice = open<UpdateAppAlert>(
            OpenAlertEvent::UPDATE_APP_ALERT,
            {{"type", "notification"},
             {"notification", {{"title", "t"}, {"message", "m"}, {"button", "b"}, {"url", c.url}}}});
        ASSERT_TRUE(notice) << c.url;
        const std::size_t before = device.openedUrls().size();
        tap(notice->updateButton());
        frames(40);
        EXPECT_EQ(std::vector<std::string>(device.openedUrls().begin() + before, device.openedUrls().end()),
                  c.opened)
            << c.url;
        EXPECT_FALSE(onPanelsLayer(notice.get())) << c.url;
    }
}

TEST_F(SystemAlertsInTheGame, TheOfflineNoticeShowsTheSadChicksAndOnlyItsButtonClosesIt) {
    start();
    auto alert = open<OfflineAlert>(OpenAlertEvent::OFFLINE_ALERT);
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->iconImage());
    EXPECT_EQ(alert->txtTitle()->text(), "No connection");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    screenshotOf(app->framework().stagePtr(), "offline_alert.png");
    // Two points near opposite corners of the 768 by 1024 stage, both beside the alert.
    tap(5, 5);
    tap(760, 1000);
    frames(40);
    EXPECT_TRUE(onPanelsLayer(alert.get())) << "the dimmed background closes nothing";
    tap(alert->okButton());
    frames(40);
    EXPECT_FALSE(onPanelsLayer(alert.get()));
}

TEST_F(SystemAlertsInTheGame, NothingOpensTheConnectAlert) {
    start();
    // Dispatched directly instead of through open(), since there is no panel to look up
    // afterwards.
    OpenAlertEvent connect(OpenAlertEvent::CONNECT_ALERT);
    Context::dispatcher()->dispatchEvent(connect);
    frames(40);
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0);
    // An id that has a route but no panel would also leave the count at 0; this log line tells the
    // two cases apart.
    EXPECT_FALSE(logged("panel not available")) << "it is no route at all";
}

TEST_F(SystemAlertsInTheGame, LoggingOutClosesLogsOutAndGoesBackToTheStartScreen) {
    start();
    auto alert = open<LogoutAlert>(OpenAlertEvent::LOGOUT_ALERT);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->txtTitle()->text(), "Log out?");
    EXPECT_EQ(alert->exitButton()->label(), "Log out");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    screenshotOf(app->framework().stagePtr(), "logout_alert.png");
    steps.clear();
    // The listeners are added after start(), so the screen changes of the start-up itself are not
    // in the list.
    for (const std::string& type : {UserEvent::USER_LOGOUT, ScreenEvent::CHANGE_SCREEN})
        Context::dispatcher()->addEventListener(
            type, platform::EventListener([this](platform::Event& event) { steps.push_back(event.type()); }));

    tap(alert->cancelButton());
    frames(40);
    EXPECT_FALSE(onPanelsLayer(alert.get()));
    EXPECT_TRUE(steps.empty()) << "Cancel only closes";

    // The first alert has closed, so a second one is opened to try the other button.
    alert = open<LogoutAlert>(OpenAlertEvent::LOGOUT_ALERT);
    ASSERT_TRUE(alert);
    tap(alert->exitButton());
    // The order matters: the logout is announced before the change of screen. Both have happened
    // within the two frames of the tap, while the alert is still to finish its closing transition.
    EXPECT_EQ(steps, (std::vector<std::string>{UserEvent::USER_LOGOUT, ScreenEvent::CHANGE_SCREEN}));
    EXPECT_EQ(Context::screensManager().currentScreenName(), GameApp::START_SCREEN);
    frames(40);
    EXPECT_FALSE(onPanelsLayer(alert.get()));
}

TEST_F(SystemAlertsInTheGame, TheConnectAlertSignsInOnlineAndSaysSoOffline) {
    struct Case {
        bool online;
        std::string asked;
    };
    start();
    // These are the two events the button can lead to; recording both also shows that the other
    // one was not sent.
    for (const std::string& type : {OpenAlertEvent::SERVER_ERROR_ALERT, OpenPanelEvent::FB_CONNECTING_PANEL})
        Context::dispatcher()->addEventListener(
            type, platform::EventListener([this](platform::Event& event) { steps.push_back(event.type()); }));
    for (const Case& c :
         {Case{false, OpenAlertEvent::SERVER_ERROR_ALERT}, Case{true, OpenPanelEvent::FB_CONNECTING_PANEL}}) {
        steps.clear();
        device.setReachable(c.online);
        // The flag is static and keeps its value between rounds, so it is reset before each alert
        // to show what this tap does to it.
        MapScreen::forceCreateChildren = false;
        // Created through the manager because no event on the bus opens this alert.
        auto alert = Context::popUpManager().createPanel<ConnectAlert>();
        ASSERT_TRUE(alert);
        frames(40);
        EXPECT_EQ(alert->txtTitle()->text(), "Connect");
        EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
        if (c.online)
            screenshotOf(app->framework().stagePtr(), "connect_alert.png");
        tap(alert->facebookButton());
        frames(40);
        EXPECT_FALSE(onPanelsLayer(alert.get())) << c.online;
        // Exactly one request is expected: the error while offline, the connecting panel while
        // online.
        EXPECT_EQ(steps, std::vector<std::string>{c.asked}) << c.online;
        EXPECT_EQ(MapScreen::forceCreateChildren, c.online) << "the map is rebuilt for the signed-in player";
        Context::popUpManager().closeAllPanels();
        frames(40);
    }
    // The online round leaves the flag set; it is put back so that later tests in the same process
    // do not inherit it.
    MapScreen::forceCreateChildren = false;
}

// Each of the system's alerts in each offered language the player picks:
// title, message and every button's label inside their boxes, words whole,
// at a size that still reads. The German and Greek ones (the longest words)
// stay in the build tree as screenshots/system_alert_<language>_<name>.png.
TEST_F(SystemAlertsInTheGame, EverySystemAlertReadsCleanlyInEveryLanguage) {
    // One alert to measure: name labels the failure messages and the screenshot, id and initObj
    // are what open() receives. A null initObj stands for an alert without input.
    struct Shown {
        const char* name;
        std::string id;
        platform::Value initObj;
    };
    const std::vector<Shown> alerts = {
        {"offline_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "simpleError"}, {"error", "alert_serverError_offline"}}},
        {"game_data_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "fatalError"}, {"error", "alert_serverError_gameData"}}},
        {"shop_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "simpleError"}, {"error", "alert_serverError_products"}}},
        {"payments_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "simpleError"}, {"error", "alert_serverError_paymentsService"}}},
        {"purchase_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "simpleError"}, {"error", "alert_serverError_purchase"}, {"errorParams", {7001}}}},
        {"daily_bonus_error",
         OpenAlertEvent::SERVER_ERROR_ALERT,
         {{"type", "simpleError"}, {"error", "alert_serverError_dailyBonus"}}},
        {"forced_update", OpenAlertEvent::UPDATE_APP_ALERT, {{"type", "forcedUpdate"}}},
        {"soft_update", OpenAlertEvent::UPDATE_APP_ALERT, {{"type", "recommendedUpdate"}}},
        {"offline", OpenAlertEvent::OFFLINE_ALERT, nullptr},
        {"logout", OpenAlertEvent::LOGOUT_ALERT, nullptr},
        {"connect", OpenAlertEvent::CONNECT_ALERT, nullptr}};
    start();
    for (const std::string& language : LocalesPanel::SUPPORTED_LOCALES) {
        Context::userModel().setLocale(language);
        // Fatal, because measuring on in the wrong language would tell nothing about the one named
        // in the messages.
        ASSERT_EQ(Context::langManager().locale().value_or(""), language);
        for (const Shown& shown : alerts) {
            // Nothing in the game opens the connect alert by its id yet.
            std::shared_ptr<Alert> alert = shown.id == OpenAlertEvent::CONNECT_ALERT
                                               ? Context::popUpManager().createPanel<ConnectAlert>()
                                               : open<Alert>(shown.id, shown.initObj);
            // open() has already run its frames, but the connect alert is created without it and
            // needs these to finish opening.
            frames(40);
            const std::string where = language + " " + shown.name + ": ";
            ASSERT_TRUE(alert) << where;
            ASSERT_TRUE(alert->txtTitle()) << where;
            ASSERT_TRUE(alert->txtBody()) << where;
            // An empty answer means that no problem was found. The second argument is the limit
            // for the text size, stricter for the title (30) than for the button labels (24) and
            // the message (20).
            EXPECT_EQ(textFitProblem(*alert->txtTitle(), 30), "") << where << "title";
            EXPECT_EQ(textFitProblem(*alert->txtBody(), 20), "") << where << "message";
            int labels = 0;
            for (const platform::TextField* text : shownTexts(*alert)) {
                // Labels are found by elimination: whatever text is shown besides the title and
                // the message is measured as a button's label.
                if (text == alert->txtTitle() || text == alert->txtBody())
                    continue;
                ++labels;
                EXPECT_EQ(textFitProblem(*text, 24), "") << where << "button";
            }
            // Without this an alert that shows no label would pass, the loop having had nothing to
            // measure.
            EXPECT_GE(labels, 1) << where << "every alert has a labelled button";
            if (language == "de" || language == "el")
                screenshotOf(app->framework().stagePtr(),
                             "system_alert_" + language + "_" + shown.name + ".png");
            // Closes the alert from outside, as a forced update has no button that would do it,
            // and leaves the layer clear for the next one.
            Context::popUpManager().closeAllPanels();
            frames(40);
        }
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

// The cover --------------------------------------------------------------------------

TEST_F(SystemAlertsInTheGame, TheCoverHidesEveryScreenChangeOnceAndSpinsOnceTheCommonBundleIsIn) {
    start();
    LoadingIndicator& cover = *Context::root().loadingIndicator();
    EXPECT_FALSE(cover.shown()) << "the start screen is ready";
    EXPECT_FALSE(cover.created()) << "the first cover came before the common bundle: no spinner";
    // Sends a bare screen event naming the map, so the cover is tested by the events alone.
    auto send = [](const std::string& type) {
        ScreenEvent event(type, {{"screenName", GameApp::MAP_SCREEN}});
        Context::dispatcher()->dispatchEvent(event);
    };
    // Sent twice without a ready event in between; the cover must be placed on the top layer once.
    send(ScreenEvent::LOAD_SCREEN);
    send(ScreenEvent::LOAD_SCREEN);
    platform::Sprite& top = *Context::layersManager().getLayer(LayersManager::TOP_LAYER);
    int covers = 0;
    // Counts by address, so other children of the top layer do not matter.
    for (const auto& child : top.children())
        covers += child.get() == &cover ? 1 : 0;
    EXPECT_EQ(covers, 1);
    ASSERT_TRUE(cover.created()) << "this cover spins";
    EXPECT_TRUE(cover.spinner()->isPlaying());
    EXPECT_NEAR(cover.spinner()->x(), AlignUtil::STAGE_WIDTH / 2.0, 1) << "the stage's centre";
    EXPECT_NEAR(cover.spinner()->y(), AlignUtil::STAGE_HEIGHT / 2.0, 1);
    ASSERT_TRUE(cover.background());
    // A null target gives the bounds in stage coordinates, which can be compared with the stage's
    // size directly.
    const platform::Rectangle tiles = cover.background()->getBounds(nullptr);
    EXPECT_NEAR(tiles.width, AlignUtil::STAGE_WIDTH, 1) << "the tiles cover the stage";
    EXPECT_NEAR(tiles.height, AlignUtil::STAGE_HEIGHT, 1);
    frames(6);
    screenshotOf(app->framework().stagePtr(), "loading_cover.png");
    send(ScreenEvent::SCREEN_READY);
    EXPECT_FALSE(cover.shown());
    EXPECT_FALSE(cover.parent());
    EXPECT_FALSE(cover.spinner()->isPlaying());
    // A ready event with no cover up must change nothing.
    send(ScreenEvent::SCREEN_READY);
    EXPECT_FALSE(cover.shown());
}

}  // namespace
}  // namespace dromly::testing

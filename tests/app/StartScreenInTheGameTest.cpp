// The start screen in the assembled application: the shell started as `main`
// starts a headless run, without a server, on the build's package. The
// pictures stay in the build tree (screenshots/start_*.png).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/events/SoundEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/LinearProgress.h"
#include "core/ui/RadioGroup.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/CallsMap.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/LocaleItem.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/RatePanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/TextFit.h"

namespace dromly {
namespace {

using platform::Value;

// Runs the assembled game headless and checks the start screen through its load, its sign-in
// choice and its settings menu, then the language and rate panels on the same fixture. Tests act
// by events on the context's bus or by taps, let frames pass, and read the widgets or the events
// caught on the bus. Most wait for the load to finish first; the two about the loading bar watch
// it on its way. Some switches are static and outlive a game, so the fixtures save them and put
// them back. This folder receives the pictures, some of which are read back to check colours.
const std::filesystem::path SCREENSHOTS = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";

// Picks up every event of one type on the bus, with the fields it carried.
class Catcher {
public:
    // Listens from construction on, so the context must already exist. The bus is given this
    // object's address, which must stay valid until the destructor takes the listener off again.
    explicit Catcher(std::string type) : _type(std::move(type)) {
        Context::dispatcher()->addEventListener(_type, this, &Catcher::onEvent);
    }
    // The context may already be gone when a catcher dies, and then there is no bus to leave.
    ~Catcher() {
        if (Context::hasInstance())
            Context::dispatcher()->removeEventListener(_type, this, &Catcher::onEvent);
    }
    // In the order the events came. Tests clear it just before an action, so that its size counts
    // what that action caused.
    std::vector<Value> caught;

private:
    // What the screen or panel event carried: its screen name and input.
    void onEvent(platform::Event& event) {
        // Screen events keep their name and input, panel events only their input. An event of
        // another class adds nothing, even if its type matches. A missing screen name is kept as
        // empty text.
        if (auto* screen = dynamic_cast<ScreenEvent*>(&event))
            caught.push_back(
                {{"screenName", screen->screenName().value_or("")}, {"initObj", screen->initObj()}});
        else if (auto* panel = dynamic_cast<OpenPanelEvent*>(&event))
            caught.push_back({{"initObj", panel->initObj()}});
    }
    std::string _type;
};

class StartScreenInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Saved before the game starts, so that what is put back later is the state from before
        // this test.
        _logins = CallsMap::THIRD_PARTY_LOGIN;
        _platform = SetupMap::PLATFORM;
        startGame();
        // These tests look at the start screen.
        withoutTryAgainAlert();
        // The catchers need the bus of the started game, so screen changes made during the start
        // itself are not in them.
        screens = std::make_unique<Catcher>(ScreenEvent::CHANGE_SCREEN);
        panels = std::make_unique<Catcher>(OpenPanelEvent::LOCALES_PANEL);
    }
    void TearDown() override {
        // The catchers go before the game does, while the bus they listen on is still there.
        panels.reset();
        screens.reset();
        GameRunFixture::TearDown();
        // Put back only after the game is torn down, so nothing running can change them again.
        CallsMap::THIRD_PARTY_LOGIN = _logins;
        SetupMap::PLATFORM = _platform;
        SetupMap::START_AS_GUEST = false;
    }
    // Waits at most 600 frames, for both signs together: the first load no longer running and the
    // loading finished. A failed assertion leaves only this helper, not the test that called it.
    void untilLoaded() {
        const LoadController& chain = Context::loadController();
        until([&] { return !chain.firstTimeLoading() && chain.loadingFinished(); }, 600);
        ASSERT_TRUE(chain.loadingFinished());
        frames(60);  // the bar's tween ends
    }
    // Requires a start screen to exist. Tests that look before the load is over check the pointer
    // first.
    StartScreen& screen() { return *Context::root().startScreen(); }

    // The stage drawn headless and written to the build tree, read back.
    SDL_Surface* screenshot(const std::string& name) {
        std::filesystem::create_directories(SCREENSHOTS);
        const std::string path = (SCREENSHOTS / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(
            platform::GameWindow::screenshot(Context::nativeRoot().framework().stagePtr(), path, error))
            << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        // In this format the bytes of a pixel lie in memory as red, green, blue, alpha on any
        // machine, which is the order the colour checks index by.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    // Takes a place as shares of width and height from 0 to 1 and returns the colour as 0xRRGGBB.
    // A share of 1 lands on the last pixel, not beyond it: in a picture 451 wide, 0.5 gives column
    // 225 and 1 gives 450.
    static unsigned pixel(SDL_Surface* picture, double xShare, double yShare) {
        const int x = static_cast<int>(xShare * (picture->w - 1)),
                  y = static_cast<int>(yShare * (picture->h - 1));
        // Rows are stepped by the pitch and not by the width, since a surface may pad its rows.
        const auto* p = static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    std::unique_ptr<Catcher> screens;
    std::unique_ptr<Catcher> panels;

private:
    // The values of the static switches from before the game started, put back in the tear-down.
    Value _logins;
    std::string _platform;
};

TEST_F(StartScreenInTheGame, TheFirstShowIsTheVillageWithTheLoadingBarAndItsShare) {
    // Does not wait for the whole load, because the bar is only shown while it runs. It gives the
    // screen up to 120 frames to appear with its background, and tests the pointer before using
    // it.
    for (int frame = 0; frame < 120 && !(Context::root().startScreen() && screen().background()); ++frame)
        frames(1);
    ASSERT_NE(screen().background(), nullptr) << "the start atlas is in";
    ASSERT_NE(screen().loadingBar(), nullptr);
    EXPECT_FALSE(screen().buttonsShown());
    EXPECT_TRUE(screen().loadingLabel()->visible());
    EXPECT_EQ(screen().loadingLabel()->text(), "Loading...");
    EXPECT_TRUE(platform::TextField::hasFont(StartScreen::LOADING_FONT)) << "the packaged face";

    struct Case {
        double ratio;
        const char* shown;
    };
    // Halves round up: 0.505 is 50.5 percent and reads "51%", and 0.995 already reads "100%".
    for (const Case& c : {Case{0, "0%"}, Case{0.505, "51%"}, Case{0.995, "100%"}, Case{1, "100%"}}) {
        screen().updateProgress(c.ratio);
        EXPECT_EQ(screen().percentage()->text(), c.shown) << c.ratio;
    }
    screen().updateProgress(0.6);
    // A second for the bar to reach 60 percent before the picture is taken.
    frames(60);
    SDL_Surface* picture = screenshot("start_loading");
    ASSERT_NE(picture, nullptr);
    // Sky at the top, snow low down, the meter's ice blue on the bar's left.
    const unsigned sky = pixel(picture, 0.05, 0.02), snow = pixel(picture, 0.5, 0.8);
    // The lowest byte is blue and the third is red, so the sky only has to be more blue than red.
    // The snow has to be bright in red, above 0xb0. Loose limits leave room for the shading of the
    // picture.
    EXPECT_GT(sky & 0xff, (sky >> 16) & 0xff) << std::hex << sky;
    EXPECT_GT((snow >> 16) & 0xff, 0xb0u) << std::hex << snow;
    SDL_FreeSurface(picture);
}

// What the player reads under "Loading..." is what the meter shows: on
// every frame of the start-up load, the share of the meter drawn on the
// stage, as a whole percentage, is the text.
TEST_F(StartScreenInTheGame, TheMeterShowsTheShareItsTextReadsAtEveryStepOfTheLoad) {
    const LoadController& chain = Context::loadController();
    std::vector<std::string> steps;
    // Steps one frame at a time, since the bar must agree with its text on each of them. It stops
    // when the load is over or after 600 frames.
    for (int frame = 0; frame < 600 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++frame) {
        frames(1);
        StartScreen* start = Context::root().startScreen();
        // Frames before the bar is built or after it is hidden have nothing to compare.
        if (!start || !start->loadingBar() || !start->loadingBar()->visible())
            continue;
        const platform::Image& meter = *start->loadingBar()->meter();
        // The full width in stage units is the meter's own quad width times the bar's scale. The
        // bounds measured against the stage give the part drawn. With a full width of 200 and 102
        // drawn, the text must read "51%".
        const float full = meter.quadWidth() * start->loadingBar()->scaleX();
        const float drawn = meter.getBounds(&game->stage()).width;
        const std::string text = start->percentage()->text();
        EXPECT_EQ(std::to_string(static_cast<int>(std::lround(100 * drawn / full))) + "%", text)
            << "frame " << frame;
        // Keeps a text only when it differs from the last one, so the list holds the steps of the
        // load and not one entry per frame.
        if (steps.empty() || steps.back() != text)
            steps.push_back(text);
    }
    ASSERT_TRUE(chain.loadingFinished());
    ASSERT_GE(steps.size(), 2u) << "the load was seen on its way";
    EXPECT_EQ(steps.back(), "100%");
    // A bar that jumped from "0%" to "100%" would pass the frame checks, so one value in between
    // is asked for.
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const std::string& s) {
        return s != "0%" && s != "100%";
    })) << ::testing::PrintToString(steps);
}

TEST_F(StartScreenInTheGame, ProgressBeforeTheScreenIsBuiltDoesNothing) {
    // Made without being shown, so its bar and percentage do not exist yet. Progress arriving this
    // early must neither fail nor build them.
    StartScreen unbuilt;
    unbuilt.updateProgress(0.5);
    EXPECT_EQ(unbuilt.loadingBar(), nullptr);
    EXPECT_EQ(unbuilt.percentage(), nullptr);
    unbuilt.dispose();
}

TEST_F(StartScreenInTheGame, ANewPlayerGoesStraightIntoLevelOneWithoutBoosters) {
    untilLoaded();
    ASSERT_EQ(Context::userModel().maxCompletedLevel(), 0);
    // Drops the screen changes caught during the load, so that only the move itself is counted.
    screens->caught.clear();
    screen().moveToMap();
    ASSERT_EQ(screens->caught.size(), 1u);
    EXPECT_EQ(screens->caught[0]["screenName"], Value(GameApp::GAME_SCREEN));
    // The input must match exactly: level 1 and an empty list of boosters, not a missing one.
    EXPECT_EQ(screens->caught[0]["initObj"], (Value{{"level", 1}, {"boosters", Value::array()}}));
    EXPECT_FALSE(screen().buttonsShown());
}

TEST_F(StartScreenInTheGame, TheSignInButtonsFollowTheServersSwitchesPerPlatform) {
    untilLoaded();
    struct Case {
        const char* what;
        Value logins;
        const char* platform;
        bool guest, facebook;
    };
    // Without an entry of its own a login is on. Once it has an entry, a platform not named in it
    // is off: guest login for iOS only hides the guest button on Android and leaves the social
    // network's alone. The texts "true" and "1" switch on, "yes" and the number 0 switch off.
    const std::vector<Case> cases = {
        {"no switches", nullptr, "Android", true, true},
        {"guest for iOS only", {{"guest_login", {{"iOS", true}}}}, "Android", false, true},
        {"texts that read true",
         {{"guest_login", {{"Android", "true"}}}, {"facebook_login", {{"Android", "1"}}}},
         "Android",
         true,
         true},
        {"other texts read false",
         {{"guest_login", {{"Android", "yes"}}}, {"facebook_login", {{"Android", 0}}}},
         "Android",
         false,
         false},
        {"apple on", {{"apple_login", {{"Android", true}}}}, "Android", true, true},
    };
    for (const Case& c : cases) {
        CallsMap::THIRD_PARTY_LOGIN = c.logins;
        SetupMap::PLATFORM = c.platform;
        // A new screen for each case, built after the switches are set, so that no buttons from
        // the case before are looked at.
        auto fresh = std::make_shared<StartScreen>();
        Context::layersManager().addChild(fresh, LayersManager::SCREENS_LAYER);
        fresh->show();
        fresh->showButtons();
        ASSERT_NE(fresh->startGameButton(), nullptr) << c.what;
        EXPECT_EQ(fresh->startGameButton()->visible(), c.guest) << c.what;
        EXPECT_EQ(fresh->facebookButton()->visible(), c.facebook) << c.what;
        EXPECT_EQ(fresh->appleButton(), nullptr) << c.what << ": never outside iOS";
        EXPECT_FALSE(fresh->loadingBar()->visible()) << c.what;
        EXPECT_FALSE(fresh->percentage()->visible()) << c.what;
        // Taken off the stage before it is disposed, so the next case starts without it.
        fresh->removeFromParent();
        fresh->dispose();
    }
}

TEST_F(StartScreenInTheGame, AfterALogoutTheChoiceShowsWithoutTheBarAndTheGuestGoesToTheLanguages) {
    untilLoaded();
    CallsMap::THIRD_PARTY_LOGIN = nullptr;
    // Set for the guest button's tap at the end, which on a first run leads to the language
    // choice. It is set back by hand below.
    SetupMap::FIRST_RUN = true;
    // A logout brings the sign-in buttons onto the game's own start screen, without any call to
    // the screen itself.
    UserEvent logout(UserEvent::USER_LOGOUT);
    Context::dispatcher()->dispatchEvent(logout);
    frames(2);
    ASSERT_TRUE(screen().buttonsShown());
    EXPECT_FALSE(screen().loadingBar()->visible());
    EXPECT_FALSE(screen().loadingLabel()->visible());
    Button& guest = *screen().startGameButton();
    EXPECT_EQ(guest.label().value_or(""), "Don't miss out!");
    EXPECT_EQ(screen().facebookButton()->label().value_or(""), "Connect");
    const float guestY = guest.getBounds(nullptr).y,
                facebookY = screen().facebookButton()->getBounds(nullptr).y;
    EXPECT_LT(facebookY, guestY) << "the social network's button stands highest";

    SDL_Surface* picture = screenshot("start_buttons");
    ASSERT_NE(picture, nullptr);
    const platform::Rectangle bounds = guest.getBounds(nullptr);
    // Bounds are in stage units, the picture in pixels. This is the number of pixels to one unit.
    const double scale = picture->w / static_cast<double>(game->stage().stageWidth());
    // Twelve units in from the left edge at half the height: on the button's face, near its edge
    // rather than in the middle where the label stands.
    const int x = static_cast<int>((bounds.x + 12) * scale),
              y = static_cast<int>((bounds.y + bounds.height / 2) * scale);
    const auto* p = static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch + x * 4;
    EXPECT_GT(p[1], p[0]) << "the guest button's green";
    SDL_FreeSurface(picture);

    tap(guest);
    EXPECT_TRUE(SetupMap::START_AS_GUEST);
    ASSERT_EQ(panels->caught.size(), 1u);
    // The input tells the language panel that it was opened from here and by a guest, which
    // decides where it leads once it closes.
    EXPECT_EQ(panels->caught[0]["initObj"], (Value{{"fromStartScreen", true}, {"isAppleSignIn", false}}));
    SetupMap::FIRST_RUN = false;
}

TEST_F(StartScreenInTheGame, ALanguageChangeRelabelsTheButtons) {
    untilLoaded();
    UserEvent logout(UserEvent::USER_LOGOUT);
    Context::dispatcher()->dispatchEvent(logout);
    UserEvent change(UserEvent::LOCALE_CHANGE);
    Context::dispatcher()->dispatchEvent(change);
    // After the change the guest button reads "Play", no longer the "Don't miss out!" it is first
    // shown with.
    EXPECT_EQ(screen().startGameButton()->label().value_or(""), "Play");
    EXPECT_EQ(screen().facebookButton()->label().value_or(""), "Connect");
}

TEST_F(StartScreenInTheGame, TheSettingsMenuFansOutItsButtonsOverADimmedStage) {
    untilLoaded();
    CallsMap::THIRD_PARTY_LOGIN = nullptr;
    UserEvent logout(UserEvent::USER_LOGOUT);
    Context::dispatcher()->dispatchEvent(logout);
    frames(2);
    SettingsPanel2* menu = screen().settingsPanel2();
    ASSERT_NE(menu, nullptr) << "built with the choice";
    ASSERT_NE(menu->settingsButton(), nullptr);
    const platform::Rectangle corner = menu->settingsButton()->getBounds(nullptr);
    EXPECT_LT(corner.x, game->stage().stageWidth() / 4.f) << "bottom left";
    EXPECT_GT(corner.bottom(), game->stage().stageHeight() * 0.9f);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->versionText()->visible());

    tap(*menu->settingsButton());
    // Time for the fan to open. The scales checked below would still be on their way right after
    // the tap.
    frames(40);
    ASSERT_TRUE(menu->isOpen());
    const std::vector<Button*> expected = {menu->localeButton().get(), menu->soundButton().get(),
                                           menu->musicButton().get(), menu->helpButton().get(),
                                           menu->logOutButton().get()};
    // The size is compared before the loop, which uses the index of one list in the other. The
    // order counts as well.
    ASSERT_EQ(menu->fan().size(), expected.size()) << "language, sound, music, help, log out";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(menu->fan()[i].get(), expected[i]) << i;
        const platform::Rectangle box = expected[i]->getBounds(nullptr);
        // Each button must clear the settings button upwards or to the right. An overlap of less
        // than 4 units at its top edge is allowed.
        EXPECT_TRUE(box.bottom() < corner.y + 4 || box.x > corner.right())
            << i << ": above or beside the settings button";
        EXPECT_NEAR(expected[i]->scaleX(), 1, 0.01) << i << ": settled";
    }
    EXPECT_FALSE(menu->logOutButton()->isEnabled()) << "a guest has no account to leave";
    EXPECT_EQ(menu->versionText()->text(), SetupMap::VERSION);
    EXPECT_TRUE(menu->versionText()->visible());
    ASSERT_NE(menu->privacyButton(), nullptr);
    EXPECT_TRUE(menu->privacyButton()->visible());
    EXPECT_NEAR(menu->privacyButton()->getBounds(nullptr).right(), game->stage().stageWidth(), 1)
        << "right edge";
    ASSERT_NE(menu->dim(), nullptr);
    EXPECT_NEAR(menu->dim()->alpha(), 0.5, 0.01);
    const platform::Rectangle dimmed = menu->dim()->getBounds(nullptr);
    EXPECT_NEAR(dimmed.width, game->stage().stageWidth(), 1) << "over the whole stage";
    EXPECT_NEAR(dimmed.height, game->stage().stageHeight(), 1);
    EXPECT_NEAR(dimmed.y, 0, 1);
    SDL_Surface* picture = screenshot("start_settings");
    ASSERT_NE(picture, nullptr);
    SDL_FreeSurface(picture);

    int toggles = 0;
    // The listener refers to the local counter, so it has to leave the bus before the test ends;
    // it is removed right after the check.
    platform::EventListener counter([&toggles](platform::Event&) { ++toggles; });
    Context::dispatcher()->addEventListener(SoundEvent::TOGGLE_SOUNDS, counter);
    // The state is read first, because the test only asks for a change and does not depend on how
    // the sound stood.
    const bool selected = menu->soundButton()->isSelected();
    tap(*menu->soundButton());
    frames(10);
    EXPECT_EQ(toggles, 1) << "the sounds switched";
    EXPECT_NE(menu->soundButton()->isSelected(), selected);
    EXPECT_TRUE(menu->isOpen()) << "the fan stays open";
    Context::dispatcher()->removeEventListener(SoundEvent::TOGGLE_SOUNDS, counter);

    // Unlike the sound button, the language button closes the menu. One tap must fold the fan,
    // take the dim away and open the panel.
    tap(*menu->localeButton());
    frames(40);
    EXPECT_FALSE(menu->isOpen()) << "folded";
    ASSERT_EQ(panels->caught.size(), 1u) << "the language choice";
    EXPECT_TRUE(panels->caught[0]["initObj"].is_null()) << "opened without an input";
    EXPECT_EQ(menu->dim(), nullptr);
    // The buttons stay in the list after folding and are only shrunk to half size.
    for (const auto& button : menu->fan())
        EXPECT_NEAR(button->scaleX(), 0.5, 0.01) << "folded small";
}

// The sign-in buttons a player meets first, in each offered language: the
// guest's "button_missOut" and the social network's label whole inside
// their buttons at a size that still reads.
TEST_F(StartScreenInTheGame, TheSignInButtonsReadCleanlyInEveryLanguage) {
    untilLoaded();
    CallsMap::THIRD_PARTY_LOGIN = nullptr;
    for (const std::string& language : LocalesPanel::SUPPORTED_LOCALES) {
        // The language is set before the screen is built, so its labels are made and fitted in
        // that language from the start.
        Context::langManager().setLocale(language);
        auto fresh = std::make_shared<StartScreen>();
        Context::layersManager().addChild(fresh, LayersManager::SCREENS_LAYER);
        fresh->show();
        fresh->showButtons();
        for (Button* button : {fresh->startGameButton(), fresh->facebookButton()}) {
            ASSERT_TRUE(button && button->visible()) << language;
            const platform::TextField& label = *button->labelField();
            // The label may shrink to fit, but to no less than 70 percent of its font size: a
            // label set at 40 must still fit at 28. The helper returns the problem as text, so a
            // failure names it.
            EXPECT_EQ(textFitProblem(label, 0.7f * label.fontSize()), "") << language;
        }
        EXPECT_EQ(fresh->startGameButton()->label().value_or(""),
                  Context::langManager().getLang("button_missOut"));
        fresh->removeFromParent();
        fresh->dispose();
    }
}

// The language choice as the game opens it: from the start screen's guest
// button on a first run, or from anywhere without an input.
class LocalesPanelInTheGame : public StartScreenInTheGame {
protected:
    void SetUp() override {
        StartScreenInTheGame::SetUp();
        untilLoaded();
        // Read after the load, so the tear-down puts back the value the start-up left behind, not
        // the one from before it.
        _firstRun = SetupMap::FIRST_RUN;
    }
    void TearDown() override {
        SetupMap::FIRST_RUN = _firstRun;
        StartScreenInTheGame::TearDown();
    }
    // A null input opens the panel with no "initObj" at all, the way the settings menu does. The
    // result is null when the panel is not up after a second.
    std::shared_ptr<LocalesPanel> open(const Value& initObj = nullptr) {
        OpenPanelEvent event(OpenPanelEvent::LOCALES_PANEL,
                             initObj.is_null() ? Value() : Value{{"initObj", initObj}});
        Context::dispatcher()->dispatchEvent(event);
        frames(60);  // in and settled
        return Context::popUpManager().getPanel<LocalesPanel>();
    }
    // The newcomer a first start-up reply makes: a registered guest.
    void newGuest() {
        SetupMap::FIRST_RUN = true;
        Context::userModel().setUserId("GUEST_4711");
    }
    // The index of the ticked tile, or -1 when none is ticked.
    int ticked(const LocalesPanel& panel) { return panel.radioGroup()->selectedIndex(); }
    static Value fromStart(bool apple) { return {{"fromStartScreen", true}, {"isAppleSignIn", apple}}; }

private:
    bool _firstRun = false;
};

TEST_F(LocalesPanelInTheGame, OffersTheElevenLanguagesWithTheOneInUseTicked) {
    // The language is set before the panel opens, so the ticked tile and the panel's own texts
    // both follow from it.
    Context::langManager().setLocale("de");
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->items().size(), 11u);
    EXPECT_EQ(panel->items()[2]->code(), "de");
    EXPECT_EQ(ticked(*panel), 2) << "the third item";
    EXPECT_EQ(panel->items()[8]->txtLocale()->text(), "Ελληνικά");
    EXPECT_EQ(panel->txtTitle()->text(), "Sprache");
    EXPECT_EQ(panel->selectButton()->label().value_or(""), "Auswählen");
    SDL_Surface* picture = screenshot("locales_panel");
    ASSERT_NE(picture, nullptr);
    SDL_FreeSurface(picture);
}

TEST_F(LocalesPanelInTheGame, ALanguageOutsideTheListTicksNoneAndSelectKeepsIt) {
    // Not among the offered tiles, so there is nothing to tick. Select must then leave the
    // language alone and not fall back to a first entry.
    Context::langManager().setLocale("ja");
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ticked(*panel), -1);
    tap(*panel->selectButton());
    frames(60);
    EXPECT_EQ(Context::langManager().locale().value_or(""), "ja");
    EXPECT_EQ(Context::popUpManager().getPanel<LocalesPanel>(), nullptr) << "closed";
}

TEST_F(LocalesPanelInTheGame, ATapOnATileTicksItAndSelectSwitchesTheTextsTheGameShows) {
    // The logout gives the start screen its buttons, whose label is read at the end to see that
    // the new language reached it.
    UserEvent logout(UserEvent::USER_LOGOUT);
    Context::dispatcher()->dispatchEvent(logout);
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    tap(*panel->items()[3]);  // Français
    EXPECT_EQ(ticked(*panel), 3);
    EXPECT_TRUE(panel->items()[3]->selectedButton()->isSelected());
    EXPECT_FALSE(panel->items()[0]->selectedButton()->isSelected()) << "one tick at a time";
    // Cleared before Select, so the check for no screen change covers only what the panel does.
    screens->caught.clear();
    tap(*panel->selectButton());
    frames(60);
    EXPECT_EQ(Context::userModel().locale(), "fr") << "stored with the player";
    EXPECT_EQ(Context::langManager().locale().value_or(""), "fr");
    EXPECT_EQ(screen().startGameButton()->label().value_or(""), Context::langManager().getLang("button_play"))
        << "the start screen's texts follow";
    EXPECT_TRUE(screens->caught.empty()) << "opened without an input: the player stays";
}

TEST_F(LocalesPanelInTheGame, ANewGuestFromTheStartScreenGoesIntoLevelOneAfterSelect) {
    newGuest();
    Context::langManager().setLocale("en");
    // No tile is tapped afterwards. Select with the language already in use still has to take the
    // newcomer on to the first level.
    auto panel = open(fromStart(false));
    ASSERT_NE(panel, nullptr);
    screens->caught.clear();
    tap(*panel->selectButton());
    frames(60);
    ASSERT_EQ(screens->caught.size(), 1u) << "the language in use, and still level 1";
    EXPECT_EQ(screens->caught[0]["screenName"], Value(GameApp::GAME_SCREEN));
    EXPECT_EQ(screens->caught[0]["initObj"], (Value{{"level", 1}, {"boosters", Value::array()}}));
}

TEST_F(LocalesPanelInTheGame, ClosingWithoutSelectStaysUnlessAppleSignedIn) {
    newGuest();
    struct Case {
        bool apple;
        size_t changes;
    };
    // The same close button in both rounds; only the input differs. A guest stays on the start
    // screen with no screen change, while a player signed in through Apple goes on with exactly
    // one.
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        auto panel = open(fromStart(c.apple));
        ASSERT_NE(panel, nullptr) << c.apple;
        ASSERT_NE(panel->closeButton(), nullptr);
        screens->caught.clear();
        tap(*panel->closeButton());
        frames(60);
        EXPECT_EQ(screens->caught.size(), c.changes) << "apple " << c.apple;
        EXPECT_EQ(Context::popUpManager().getPanel<LocalesPanel>(), nullptr) << c.apple;
    }
}

// The rate panel as the pop-ups after a level open it.
class RatePanelInTheGame : public StartScreenInTheGame {
protected:
    void SetUp() override {
        StartScreenInTheGame::SetUp();
        untilLoaded();
    }
    // Null when the panel is not up after a second. Opening is not barred by an earlier rating,
    // which the test below relies on.
    std::shared_ptr<RatePanel> open() {
        OpenPanelEvent event(OpenPanelEvent::RATE_PANEL);
        Context::dispatcher()->dispatchEvent(event);
        frames(60);
        return Context::popUpManager().getPanel<RatePanel>();
    }
};

TEST_F(RatePanelInTheGame, RatingTwiceOnOnePlatformPaysTheBonusOnce) {
    const int32_t before = Context::userModel().coins();
    // Both rounds expect the same sum: the first adds 50 coins, the second adds none, so the total
    // stays at the starting sum plus 50.
    for (int time = 0; time < 2; ++time) {
        auto panel = open();
        ASSERT_NE(panel, nullptr) << time;
        if (time == 0) {
            EXPECT_EQ(panel->txtBody()->text(), Context::langManager().getLang("panel_info_rate_body", 50));
            SDL_Surface* picture = screenshot("rate_panel");
            ASSERT_NE(picture, nullptr);
            SDL_FreeSurface(picture);
        }
        tap(*panel->rateButton());
        frames(60);
        EXPECT_EQ(Context::popUpManager().getPanel<RatePanel>(), nullptr) << "closed " << time;
        EXPECT_EQ(Context::userModel().coins(), before + 50) << "after rating " << time + 1 << " times";
    }
}

TEST_F(RatePanelInTheGame, ClosingUnratedPaysNothing) {
    // Read before anything opens, so it serves for both checks: unchanged after the close button,
    // 50 higher after the rating.
    const int32_t before = Context::userModel().coins();
    auto panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->closeButton(), nullptr);
    tap(*panel->closeButton());
    frames(60);
    EXPECT_EQ(Context::popUpManager().getPanel<RatePanel>(), nullptr);
    EXPECT_EQ(Context::userModel().coins(), before);
    // Opened a second time to show that closing did not use the bonus up.
    auto again = open();
    ASSERT_NE(again, nullptr);
    tap(*again->rateButton());
    frames(60);
    EXPECT_EQ(Context::userModel().coins(), before + 50) << "not rated before: the bonus is still there";
}

}  // namespace
}  // namespace dromly

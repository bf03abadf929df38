// The settings menu's full-screen button as the browser build has it, on the
// map of the game as `main` starts a headless run: a browser grants full
// screen only while it handles a press itself, so the page is switched by the
// runtime's mouse-down on the button (in the runtime's pixels, converted to
// the stage's) and never by the framework's tap that follows it; the button's
// look follows the page's state, whoever changed it, and a change folds the
// fan. The desktop window hands its presses to the runtime the same way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ShellWindowListener.h"
#include "core/ui/Button.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/EventListener.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "single/Context.h"
#include "single/events/TutorialEvent.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Frames for the fan to open or fold and the dim to fade.
constexpr int FAN_FRAMES = 40;

class FullScreenButtonInTheBrowser : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork({450, 800}));
        // The browser's menu, made as the map makes its own, in its place.
        Context::registerEnvironment(Context::WEB_ENVIRONMENT);
        SettingsPanel2::ENABLE_FULL_SCREEN = true;
        map().settingsPanel2()->setVisible(false);
        _menu = std::make_shared<SettingsPanel2>();
        _menu->init();
        _menu->setY(static_cast<float>(game->stage().stageHeight()));
        map().addChild(_menu);
        game->nativeStage().setFullScreenRequest([this](bool on) { requests.push_back(on); });
        Context::root().addEventListener(
            TutorialEvent::CLOSE_TUTORIAL,
            platform::EventListener([this](platform::Event&) { ++tutorialsClosed; }));
        frames(2);
    }
    void TearDown() override {
        if (_menu)
            _menu->dispose();
        _menu.reset();
        SettingsPanel2::ENABLE_FULL_SCREEN = false;
        Context::registerEnvironment(Context::MOBILE_ENVIRONMENT);
        GameRunFixture::TearDown();
    }

    SettingsPanel2& menu() { return *_menu; }
    void openFan() {
        tap(*menu().settingsButton(), FAN_FRAMES);
        ASSERT_TRUE(menu().isOpen());
    }
    // A press of the mouse where the player sees the object, as the runtime
    // hears it: in its own pixels, before any touch of the framework.
    void nativePressOn(const platform::DisplayObject& target) { nativePressAt(centreOf(target)); }
    void nativePressAt(platform::Point stagePoint) {
        const platform::Stage& stage = game->stage();
        const platform::Rectangle& view = stage.viewPort();
        const float pixels = view.width / static_cast<float>(stage.stageWidth());
        game->nativeStage().mouseDown(stagePoint.x * pixels + view.x, stagePoint.y * pixels + view.y);
    }
    // A click as the browser delivers it: the runtime's press, then the
    // framework's tap on the same place.
    void clickOn(const platform::DisplayObject& target) {
        const platform::Point at = centreOf(target);
        nativePressAt(at);
        tapAt(at);
        frames(FAN_FRAMES);
    }

    std::vector<bool> requests;
    int tutorialsClosed = 0;

private:
    std::shared_ptr<SettingsPanel2> _menu;
};

TEST_F(FullScreenButtonInTheBrowser, AClickOnTheButtonSwitchesThePageOnAndOffAndFoldsTheFan) {
    const ButtonPtr button = menu().fullScreenButton();
    ASSERT_TRUE(button);
    ASSERT_NE(game->stage().viewPort().width, static_cast<float>(game->stage().stageWidth()))
        << "the runtime's pixels are not the stage's units here";
    for (bool on : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(openFan());
        const int closedBefore = tutorialsClosed;
        clickOn(*button);
        EXPECT_EQ(Context::fullscreen(), on);
        EXPECT_EQ(requests.back(), on) << "the window was asked";
        EXPECT_EQ(button->isSelected(), on) << "the look follows the page, the tap's own flip undone";
        EXPECT_FALSE(menu().isOpen()) << "a change of the display state folds the fan";
        EXPECT_EQ(tutorialsClosed, closedBefore + 1) << "a tutorial step open then closes";
    }
    EXPECT_EQ(requests, (std::vector<bool>{true, false}));
}

// Presses that must leave the page as it is, each from an open fan.
struct StillPress {
    const char* name;
    void (*before)(SettingsPanel2& menu);
    bool onSoundButton;
};

class FullScreenButtonStill : public FullScreenButtonInTheBrowser,
                              public ::testing::WithParamInterface<StillPress> {};

TEST_P(FullScreenButtonStill, APressElsewhereOrOnAHiddenMenuLeavesThePage) {
    const StillPress& press = GetParam();
    ASSERT_NO_FATAL_FAILURE(openFan());
    press.before(menu());
    nativePressOn(press.onSoundButton ? *menu().soundButton() : *menu().fullScreenButton());
    frames(2);
    EXPECT_FALSE(Context::fullscreen()) << press.name;
    EXPECT_TRUE(requests.empty()) << press.name;
    EXPECT_EQ(tutorialsClosed, 0) << press.name;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FullScreenButtonStill,
    ::testing::Values(StillPress{"on the sound button", [](SettingsPanel2&) {}, true},
                      StillPress{"on the hidden menu", [](SettingsPanel2& m) { m.setVisible(false); }, false},
                      StillPress{"on the see-through menu", [](SettingsPanel2& m) { m.setAlpha(0); }, false},
                      StillPress{"on the menu off the stage", [](SettingsPanel2& m) { m.removeFromParent(); },
                                 false},
                      StillPress{"on the folded fan", [](SettingsPanel2& m) { m.close(); }, false}),
    [](const ::testing::TestParamInfo<StillPress>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(FullScreenButtonInTheBrowser, ATapWithoutTheRuntimesPressKeepsThePageAndTheLook) {
    ASSERT_NO_FATAL_FAILURE(openFan());
    tap(*menu().fullScreenButton(), FAN_FRAMES);
    EXPECT_FALSE(Context::fullscreen());
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(menu().fullScreenButton()->isSelected()) << "its own flip is put back";
    EXPECT_TRUE(menu().isOpen()) << "nothing changed, so the fan stays";
}

TEST_F(FullScreenButtonInTheBrowser, TheBrowserLeavingFullScreenByItselfIsFollowed) {
    ASSERT_NO_FATAL_FAILURE(openFan());
    clickOn(*menu().fullScreenButton());
    ASSERT_TRUE(Context::fullscreen());
    ASSERT_NO_FATAL_FAILURE(openFan());
    // The player's Escape key: the browser has left full screen already.
    game->nativeStage().fullScreenChanged(false);
    frames(FAN_FRAMES);
    EXPECT_FALSE(Context::fullscreen());
    EXPECT_FALSE(menu().fullScreenButton()->isSelected());
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(requests, std::vector<bool>{true}) << "nothing more is asked of the window";
}

// The desktop window's left presses reach the runtime in its drawing pixels;
// other buttons and a finger's mouse copy do not.
TEST(ShellWindowListenerPresses, OnlyTheLeftButtonOfTheMouseReachesTheRuntime) {
    struct Case {
        Uint8 button;
        Uint32 which;
        bool heard;
    };
    for (const Case& c : {Case{SDL_BUTTON_LEFT, 0, true}, Case{SDL_BUTTON_RIGHT, 0, false},
                          Case{SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, false}}) {
        platform::DesktopDevice device;
        platform::NativeStage natives(450, 800);
        std::vector<platform::Value> heard;
        natives.addEventListener(
            platform::NativeStage::MOUSE_DOWN,
            platform::EventListener([&heard](platform::Event& e) { heard.push_back(e.data()); }));
        ShellWindowListener listener(device, natives);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = c.button;
        press.button.which = c.which;
        press.button.x = 120;
        press.button.y = 640;
        listener.windowEvent(press);
        if (c.heard)
            EXPECT_EQ(heard, (std::vector<platform::Value>{{{"x", 120.0}, {"y", 640.0}}}));
        else
            EXPECT_TRUE(heard.empty()) << int(c.button) << " " << c.which;
    }
}

}  // namespace
}  // namespace dromly

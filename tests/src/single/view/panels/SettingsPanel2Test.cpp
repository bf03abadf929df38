// The settings menu in the browser build: the full-screen switch joins the
// fan, no phone-only button is made, help opens the help
// pages, and the switch follows the page's display state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/view/panels/SettingsPanel2.h"
#include "tests/src/single/model/ModelFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// Frames for the fan to open or fold.
constexpr int FAN_FRAMES = 40;

class SettingsMenuInTheBrowser : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        SettingsPanel2::ENABLE_FULL_SCREEN = SettingsPanel2::ENABLE_HELP = SettingsPanel2::ENABLE_LOCALES =
            true;
        Value config = defaultConfig();
        config["HELP_URL"] = "https://help.example/dromly";
        startInBrowser(config);
    }
    void TearDown() override {
        if (_menu)
            _menu->dispose();
        _menu.reset();
        SettingsPanel2::ENABLE_FULL_SCREEN = SettingsPanel2::ENABLE_HELP = SettingsPanel2::ENABLE_LOCALES =
            false;
        ModelFixture::TearDown();
    }
    // Made before any screen shows, as the start and map screens make theirs.
    SettingsPanel2& makeMenu() {
        _menu = std::make_shared<SettingsPanel2>();
        _menu->init();
        return *_menu;
    }

private:
    std::shared_ptr<SettingsPanel2> _menu;
};

TEST_F(SettingsMenuInTheBrowser, TheFullScreenSwitchJoinsTheFanAndNoPhoneButtonIsMade) {
    SettingsPanel2& menu = makeMenu();
    EXPECT_EQ(menu.fan(),
              (std::vector<ButtonPtr>{menu.localeButton(), menu.fullScreenButton(), menu.soundButton(),
                                      menu.musicButton(), menu.helpButton()}));
    ASSERT_TRUE(menu.fullScreenButton());
    EXPECT_TRUE(menu.fullScreenButton()->visible());
    EXPECT_FALSE(menu.exitButton()) << "leaving a level is the fan's in the browser";
    EXPECT_FALSE(menu.privacyButton());
    EXPECT_FALSE(menu.logOutButton());
    EXPECT_FALSE(menu.closeButton()) << "no level to leave";
}

TEST_F(SettingsMenuInTheBrowser, TheSwitchFollowsThePageAndFoldsTheFan) {
    SettingsPanel2& menu = makeMenu();
    ASSERT_TRUE(menu.fullScreenButton());
    EXPECT_FALSE(menu.fullScreenButton()->isSelected());
    menu.open();
    clock.advanceFrames(FAN_FRAMES);
    ASSERT_TRUE(menu.isOpen());
    // The browser leaves full screen or enters it on its own too (a key).
    for (bool on : {true, false}) {
        Context::setFullscreen(on);
        EXPECT_EQ(menu.fullScreenButton()->isSelected(), on);
        EXPECT_FALSE(menu.isOpen()) << "a change of the display state folds the fan";
        menu.open();
        clock.advanceFrames(FAN_FRAMES);
    }
    // Its own tap does not switch the page (the runtime's press does): the
    // look stays with the page.
    menu.fullScreenButton()->action()({});
    EXPECT_FALSE(Context::fullscreen());
    EXPECT_FALSE(menu.fullScreenButton()->isSelected());
    EXPECT_TRUE(menu.isOpen());
}

TEST_F(SettingsMenuInTheBrowser, HelpOpensTheConfiguredHelpPagesInsteadOfAMail) {
    SettingsPanel2& menu = makeMenu();
    menu.open();
    clock.advanceFrames(FAN_FRAMES);
    menu.helpButton()->action()({});
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://help.example/dromly"});
    EXPECT_FALSE(menu.isOpen());
}

}  // namespace
}  // namespace dromly::testing

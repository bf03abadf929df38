// The settings menu of the map, in the game as `main` starts a headless run
// on a phone: its cog fans out language, sound, music, help and log out in
// their places, one after another; the log-out button follows the player's
// account, and the help button writes a mail whose subject keeps the
// player's name inside it whatever the name holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/Quad.h"
#include "single/Context.h"
#include "single/events/UserEvent.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/SettingsFan.h"

namespace dromly {
namespace {

using platform::Value;

// Frames for the fan to open or fold and the dim to fade.
constexpr int FAN_FRAMES = 40;

// Each test gets a freshly started game standing on the map of a 450 x 800 stage. The fixture also
// guards the opener command, a static of DesktopDevice that would otherwise carry over from one
// test to the next.
class MapMenuInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Saved before the start, which can fail fatally: gtest still runs TearDown then, and it
        // needs a value to put back.
        _opener = platform::DesktopDevice::OPEN_COMMAND;
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork({450, 800}));
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        // Without this, a later test that opens a link would run the script left in this test's
        // storage folder.
        platform::DesktopDevice::OPEN_COMMAND = _opener;
    }

    SettingsPanel2& menu() { return *map().settingsPanel2(); }
    void openFan() {
        // The folded state is checked first, so that the open state below can be credited to the
        // tap.
        ASSERT_FALSE(menu().isOpen());
        // The fifth button starts 9 frames after the tap and needs 12 more, so the fan stands
        // still by about frame 21 and the 40 frames leave room to spare.
        tap(*menu().settingsButton(), FAN_FRAMES);
        ASSERT_TRUE(menu().isOpen()) << "the cog opens the fan";
    }
    // The centre of the button's layout place: where it stands open.
    static platform::Point openPlace(const std::string& layout, const std::string& texture) {
        return testing::fanButtonPlace(layout, texture);
    }
    // Links go to a little opener that writes them down instead of a mail
    // program.
    std::filesystem::path catchLinks() {
        const std::filesystem::path script = storage / "opener.sh";
        const std::filesystem::path links = storage / "links.txt";
        // The doubled backslash reaches the shell as \n inside printf's format, so each link ends
        // its own line. The quotes around $1 keep a link whole, and >> keeps earlier links. The
        // stream is a temporary, so the script is written out and closed before it can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << links.string() << "'\n";
        // The script is started as a command by its path, so it needs the execute permission that
        // a newly written file lacks.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        platform::DesktopDevice::OPEN_COMMAND = script.string();
        return links;
    }
    // Turns each %XX into its byte: "%26" is read as hexadecimal 26, which is 38, the ampersand. A
    // percent sign with fewer than two characters after it is copied as it stands, while two
    // characters that don't start a hexadecimal number make stoi throw. A plus stays a plus, so
    // spaces must come as %20 to match.
    static std::string percentDecoded(const std::string& text) {
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                // Skips the two digits; the loop's own step passes the percent sign.
                i += 2;
            } else {
                plain += text[i];
            }
        }
        return plain;
    }
    // A file that doesn't exist yet gives an empty string, which lets the tests poll it until the
    // opener has written.
    static std::string firstLine(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }

private:
    std::string _opener;
};

TEST_F(MapMenuInTheGame, TheCogFansOutLanguageSoundMusicHelpAndLogOutUnshifted) {
    SettingsPanel2& settings = menu();
    ASSERT_TRUE(settings.localeButton() && settings.soundButton() && settings.musicButton() &&
                settings.helpButton() && settings.logOutButton());
    // Compares the pointers in order, so a swapped pair fails as well as a missing button.
    EXPECT_EQ(settings.fan(),
              (std::vector<ButtonPtr>{settings.localeButton(), settings.soundButton(), settings.musicButton(),
                                      settings.helpButton(), settings.logOutButton()}));
    EXPECT_FALSE(settings.closeButton()) << "no exit level outside a level";
    ASSERT_TRUE(settings.exitButton());
    EXPECT_FALSE(settings.exitButton()->visible()) << "nothing to leave on the map";
    EXPECT_NEAR(settings.settingsButton()->scaleX(), MapScreen::SETTINGS_BUTTON_SCALE, 0.01)
        << "the map's cog is larger";

    openFan();
    // The expected places come from the layout, not from the buttons, so a button that stops short
    // of its place is noticed.
    const std::vector<std::pair<Button*, platform::Point>> places = {
        {settings.localeButton().get(), openPlace("localeButton", "panels/localeButton")},
        {settings.soundButton().get(), openPlace("soundButton", "panels/soundOnButton")},
        {settings.musicButton().get(), openPlace("musicButton", "panels/musicOnButton")},
        {settings.helpButton().get(), openPlace("helpButton", "panels/helpButton")},
        {settings.logOutButton().get(), openPlace("logOutButton", "panels/logOutButton")},
    };
    for (const auto& [button, place] : places) {
        EXPECT_NEAR(button->x(), place.x, 0.5) << "five buttons open where they are laid out";
        EXPECT_NEAR(button->y(), place.y, 0.5);
        EXPECT_NEAR(button->scaleX(), 1, 0.01);
        const platform::Rectangle box = button->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH);
        EXPECT_GE(box.y, 0);
    }
    ASSERT_TRUE(settings.dim());
    EXPECT_NEAR(settings.dim()->alpha(), 0.5, 0.01);
    const platform::Rectangle dim = settings.dim()->getBounds(nullptr);
    EXPECT_NEAR(dim.x, 0, 0.5);
    EXPECT_NEAR(dim.y, 0, 0.5);
    EXPECT_NEAR(dim.width, float(AlignUtil::STAGE_WIDTH), 0.5);
    EXPECT_NEAR(dim.height, float(AlignUtil::STAGE_HEIGHT), 0.5);
    // Asked after the fan has opened, so it also covers what the opening logs.
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    keepPicture("map_menu_open.png");
}

// Button i starts 5 + i frames after the tap, grows to 1.15 on its way out
// for 8 frames and settles to its size in 4 more.
TEST_F(MapMenuInTheGame, TheFanButtonsLeaveOneFrameApartGrowAndSettle) {
    const std::vector<ButtonPtr> fan = menu().fan();
    ASSERT_EQ(fan.size(), 5u);
    // One start serves all five, since the folded buttons lie on the same spot. A button folded
    // elsewhere would count as moved from frame 0 and fail the check of its first frame.
    const platform::Point start{fan[0]->x(), fan[0]->y()};
    // No frames run with the tap, so the loop below sees the motion from its first frame; openFan
    // would run past it.
    tap(*menu().settingsButton(), 0);
    std::vector<std::vector<float>> scales(fan.size());
    std::vector<std::vector<bool>> moved(fan.size());
    // With the first button leaving at 5, the last one peaks at 16 and is settled at 20, well
    // inside the 30 recorded frames.
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < fan.size(); ++i) {
            scales[i].push_back(fan[i]->scaleX());
            moved[i].push_back(fan[i]->x() != start.x || fan[i]->y() != start.y);
        }
    }
    // If no flag is set this gives the length, 30, which is far from the 5 expected of the first
    // button.
    auto firstFrame = [](const std::vector<bool>& flags) {
        return static_cast<int>(std::find(flags.begin(), flags.end(), true) - flags.begin());
    };
    auto peakFrame = [](const std::vector<float>& values) {
        return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
    };
    const int leaves = firstFrame(moved[0]);
    const int peak = peakFrame(scales[0]);
    EXPECT_NEAR(leaves, 5, 1) << "the first button waits 5 frames";
    // The first moved frame counts as one of the eight: leaving at 5 puts the peak at 12.
    EXPECT_EQ(peak - leaves, 7) << "8 frames out";
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const int index = static_cast<int>(i);
        EXPECT_EQ(firstFrame(moved[i]), leaves + index) << i << " one frame after the one before";
        EXPECT_EQ(peakFrame(scales[i]), peak + index) << i;
        EXPECT_NEAR(scales[i][peak + i], 1.15, 0.01) << i << " grown on its way";
        // Together with the next line this pins the settling to exactly 4 frames: a first button
        // that peaks at 12 is still off its size at 15 and has reached it at 16.
        EXPECT_GT(std::fabs(scales[i][peak + i + 3] - 1), 0.001) << i << " still settling";
        EXPECT_NEAR(scales[i][peak + i + 4], 1, 0.001) << i << " settled 4 frames later";
    }
}

// Only a social-network player may sign out, and only before the level the
// configuration names; without the key nobody may.
TEST_F(MapMenuInTheGame, LogOutIsOpenOnlyToASocialNetworkPlayerBeforeTheConfiguredLevel) {
    const Value config = Context::config();
    ASSERT_TRUE(config.contains("DISABLE_FB_LOGOUT_LEVEL")) << "the game data names the level";
    struct Case {
        const char* who;
        bool signedIn;
        int32_t won;
        // A null limit stands for a configuration without the key.
        Value limit;
        bool enabled;
    };
    // The pair 29 and 30 against a limit of 30 fixes the edge: reaching the level already locks
    // the button.
    for (const Case& c :
         {Case{"a guest", false, 3, 30, false}, Case{"signed in below", true, 29, 30, true},
          Case{"signed in at the level", true, 30, 30, false}, Case{"signed in beyond", true, 45, 30, false},
          Case{"no configured level", true, 3, nullptr, false}}) {
        // Each case starts from the untouched configuration, so an erased key or another limit
        // can't leak into the next.
        Value changed = config;
        if (c.limit.is_null())
            changed.erase("DISABLE_FB_LOGOUT_LEVEL");
        else
            changed["DISABLE_FB_LOGOUT_LEVEL"] = c.limit;
        Context::registerConfig(changed);
        Value levels = Value::array(), stars = Value::array();
        // Levels 1 to won, each with three stars, make won the highest completed level, which the
        // assertion below confirms before the button is judged.
        for (int32_t level = 1; level <= c.won; ++level) {
            levels.push_back(level);
            stars.push_back(3);
        }
        Context::userModel().loadUserData(
            {{"userId", "me"}, {"username", "Me"}, {"levelNums", levels}, {"levelStars", stars}});
        ASSERT_EQ(Context::userModel().maxCompletedLevel(), c.won) << c.who;
        Context::userModel().setToken(c.signedIn ? "token" : "");
        ASSERT_EQ(Context::isFBConnected(), c.signedIn) << c.who;
        // Sent last, so that whatever answers the login finds the configuration, levels and token
        // of this case in place.
        UserEvent login(UserEvent::USER_LOGIN);
        Context::dispatcher()->dispatchEvent(login);
        // The button stays in view in all five cases; what changes is whether it can be pressed.
        EXPECT_TRUE(menu().logOutButton()->visible()) << c.who;
        EXPECT_EQ(menu().logOutButton()->isEnabled(), c.enabled) << c.who;
    }
    // The configuration is shared through Context, so the original is put back for whatever runs
    // next.
    Context::registerConfig(config);
}

// The map's menu lives on while a level is played over it: there it offers
// neither a way to sign out nor a language, and both come back on the map.
TEST_F(MapMenuInTheGame, OverALevelTheMapsMenuHidesLogOutAndLocksTheLanguage) {
    fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    // The two are withheld differently: log out disappears, while the language button is merely
    // disabled.
    EXPECT_FALSE(menu().logOutButton()->visible());
    EXPECT_FALSE(menu().localeButton()->isEnabled());
    changeScreen(GameApp::MAP_SCREEN);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    EXPECT_TRUE(menu().logOutButton()->visible());
    EXPECT_TRUE(menu().localeButton()->isEnabled());
}

TEST_F(MapMenuInTheGame, EveryResizeNamesTheMenuTheTutorialsOrigin) {
    EXPECT_EQ(Context::tutorialsModel().origin("settingsPanel2").get(), &menu());
    // Wipes the entry with an empty pointer, so the match after the resize can't be left over from
    // the start.
    Context::tutorialsModel().registerOrigin("settingsPanel2", std::weak_ptr<platform::DisplayObject>{});
    platform::Event resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    frames(1);
    EXPECT_EQ(Context::tutorialsModel().origin("settingsPanel2").get(), &menu());
    // The menu's own y is the full stage height, so its zero point lies on the bottom edge.
    EXPECT_EQ(menu().y(), AlignUtil::STAGE_HEIGHT) << "at the bottom-left corner";
    EXPECT_EQ(menu().x(), 0);
}

// A name from outside the game cannot add a recipient or a field to the mail.
TEST_F(MapMenuInTheGame, TheHelpMailKeepsAnAwkwardNameInsideItsSubject) {
    // The opener must be swapped before the tap that sends the link.
    const std::filesystem::path links = catchLinks();
    Context::userModel().loadUserData({{"username", "a&cc=x?\nbcc=y"}});
    openFan();
    tap(*menu().helpButton(), FAN_FRAMES);
    EXPECT_FALSE(menu().isOpen()) << "help folds the fan";
    // The script runs as a process of its own, so its line may arrive some frames after the tap;
    // the wait is bounded at 600.
    ASSERT_TRUE(until([&] { return !firstLine(links).empty(); }, 600)) << "the mail is handed on";
    const std::string link = firstLine(links);
    const std::string head = "mailto:support@dromly.example?subject=";
    ASSERT_EQ(link.rfind(head, 0), 0u) << link;
    const std::string subject = link.substr(head.size());
    // Looked for before decoding, when the name's own separators must still be percent-encoded. A
    // raw line break would cut the link short in firstLine and so fail the comparison with the
    // full name below.
    EXPECT_EQ(subject.find_first_of("&?=\n"), std::string::npos) << "one field only: " << link;
    const std::string decoded = percentDecoded(subject);
    const std::string who =
        "Mobile App feedback from a&cc=x?\nbcc=y (" + Context::userModel().userId() + ") [";
    EXPECT_EQ(decoded.rfind(who, 0), 0u) << decoded;
    // Closes the bracket opened at the end of the expected beginning; what stands between the two
    // is left open.
    EXPECT_EQ(decoded.back(), ']');
}

TEST_F(MapMenuInTheGame, ThePrivacyLinkOpensTheConfiguredPageAndLeavesTheFanOpen) {
    const std::filesystem::path links = catchLinks();
    ASSERT_TRUE(menu().privacyButton());
    EXPECT_FALSE(menu().privacyButton()->visible()) << "only with the fan open";
    openFan();
    ASSERT_TRUE(menu().privacyButton()->visible());
    EXPECT_NEAR(menu().privacyButton()->getBounds(nullptr).right(), AlignUtil::STAGE_WIDTH, 1);
    tap(*menu().privacyButton(), 2);
    EXPECT_TRUE(menu().isOpen()) << "the fan stays";
    ASSERT_TRUE(until([&] { return !firstLine(links).empty(); }, 600)) << "the page is opened";
    // The first check ties the link to the configuration, the second holds the configured page
    // itself to https.
    EXPECT_EQ(firstLine(links), Context::configValue("PRIVACY_URL").get<std::string>());
    EXPECT_EQ(firstLine(links).rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace dromly

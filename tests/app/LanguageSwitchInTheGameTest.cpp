// A player on the map opens the settings menu, taps its language button and
// picks a language in the language panel, once to each offered language:
// every text on the map, in the settings menu, in a generic alert, in the
// story and, at the next level, on the game screen reads in the language
// picked, and none is left over from the one before. The game starts offline
// from the records of a player who has won three levels (fixtures/won_three),
// the way `main` starts a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Alert.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/LocaleItem.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "single/view/screens/StoryScreen.h"
#include "tests/src/single/view/components/map/MapFixture.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFit.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::filesystem::path FIXTURE = std::filesystem::path(DROMLY_TEST_DIR) / "fixtures" / "won_three";
const std::string STORAGE_NAME = "com.tolvane.DromlySO";
constexpr int32_t NEXT_HOUSE = 4;
// A text the auto-scale shrank below this share of its size no longer reads.
constexpr float LEGIBLE_SHARE = 0.7f;

platform::Value sourceTable(const std::string& name) {
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return platform::Value::parse(text.str());
}

class LanguageSwitchInTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path storage = folder.path() / "storage";
        std::filesystem::create_directories(storage);
        const std::string command = "'" + (BUILD / "tools" / "dromly-data").string() + "' encode '" +
                                    (FIXTURE / "users.json").string() + "' > '" +
                                    (storage / STORAGE_NAME).string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        start(storage, true);
        untilScreen(GameApp::MAP_SCREEN);
    }
    void start(const std::filesystem::path& storage, bool offline) {
        platform::AppStorage::DIRECTORY = storage.string();
        // The start screen offers the guest's and the social network's
        // buttons, as a server that names no switches leaves them.
        _logins = CallsMap::THIRD_PARTY_LOGIN;
        CallsMap::THIRD_PARTY_LOGIN = nullptr;
        AssetsManager::PACKAGE_PATH = (BUILD / "data").string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        game = std::make_unique<HeadlessGame>(services, offline);
    }
    void TearDown() override {
        game.reset();
        CallsMap::THIRD_PARTY_LOGIN = _logins;
        LogUtil::setConsole(nullptr);
        AssetsManager::PACKAGE_PATH = ".";
        platform::AppStorage::DIRECTORY.clear();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->advanceFrame();
    }
    void untilScreen(const std::string& name) {
        for (int frame = 0; frame < 900 && Context::screensManager().currentScreenName() != name; ++frame)
            frames(1);
        frames(90);  // the cover gone, the screen settled
        ASSERT_EQ(Context::screensManager().currentScreenName(), name) << ::testing::PrintToString(console);
    }
    void tap(const platform::DisplayObject& target) {
        const platform::Rectangle box = target.getBounds(nullptr);
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, x, y);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, x, y);
        frames(2);
    }
    void changeScreen(const std::string& name, const platform::Value& initObj = nullptr) {
        platform::Value fields = {{"screenName", name}};
        if (!initObj.is_null())
            fields["initObj"] = initObj;
        ScreenEvent change(ScreenEvent::CHANGE_SCREEN, fields);
        Context::dispatcher()->dispatchEvent(change);
        untilScreen(name);
    }

    SettingsPanel2& settingsMenu() { return *Context::root().mapScreen()->settingsPanel2(); }
    // The player opens the map's settings menu, taps its language button and,
    // in the language panel it opens, ticks the language's tile and presses
    // Select.
    void pick(const std::string& language) {
        ASSERT_NE(Context::root().mapScreen()->settingsPanel2(), nullptr);
        SettingsPanel2& menu = settingsMenu();
        ASSERT_FALSE(menu.isOpen()) << language;
        tap(*menu.settingsButton());
        frames(40);
        ASSERT_TRUE(menu.isOpen()) << language;
        ASSERT_TRUE(menu.localeButton()) << "the map's menu offers the languages";
        ASSERT_TRUE(menu.localeButton()->isEnabled()) << language;
        tap(*menu.localeButton());
        frames(60);
        EXPECT_FALSE(menu.isOpen()) << "the language button folds the fan";
        auto panel = Context::popUpManager().getPanel<LocalesPanel>();
        ASSERT_TRUE(panel) << language;
        const auto& offered = LocalesPanel::SUPPORTED_LOCALES;
        const auto at = std::find(offered.begin(), offered.end(), language) - offered.begin();
        ASSERT_LT(static_cast<std::size_t>(at), panel->items().size()) << language;
        tap(*panel->items()[at]);
        tap(*panel->selectButton());
        frames(90);
        ASSERT_EQ(Context::langManager().locale().value_or(""), language);
        ASSERT_FALSE(Context::popUpManager().getPanel<LocalesPanel>()) << "Select closed it";
    }

    // A finger rests on a button until its tooltip shows, then slides off
    // it, so the button does nothing; the tooltip must be the key's text.
    void peek(const platform::DisplayObject& button, const std::string& key, const std::string& language) {
        const platform::Rectangle box = button.getBounds(nullptr);
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        auto& touches = game->stage().touchProcessor();
        touches.enqueue(0, platform::TouchPhase::Began, x, y);
        frames(40);
        EXPECT_TRUE(shownKeys(language, "settings menu").count(key)) << language << " " << key;
        const float away = static_cast<float>(game->stage().stageWidth()) / 2;
        touches.enqueue(0, platform::TouchPhase::Moved, away, y - 300);
        touches.enqueue(0, platform::TouchPhase::Ended, away, y - 300);
        frames(40);
    }
    // The map's settings menu after a switch: the language's flag on its
    // language button, and every button's tooltip in the language.
    void readSettingsMenu(const std::string& language) {
        SettingsPanel2& menu = settingsMenu();
        const platform::TexturePtr flag = Context::assetsManager().getTexture("flags/" + language);
        ASSERT_TRUE(flag) << language;
        ASSERT_TRUE(menu.localeButton()) << language;
        const auto& inside = menu.localeButton()->container()->children();
        EXPECT_TRUE(std::any_of(inside.begin(), inside.end(),
                                [&](const platform::DisplayObjectPtr& child) {
                                    const auto* image = dynamic_cast<const platform::Image*>(child.get());
                                    return image && image->texture() == flag;
                                }))
            << "the flag of " << language;
        peek(*menu.settingsButton(), "tooltip_settings", language);
        const testing::Picture closed = screenshot("language_menu_closed_" + language);
        tap(*menu.settingsButton());
        frames(40);
        ASSERT_TRUE(menu.isOpen()) << language;
        const testing::Picture open = screenshot("language_menu_open_" + language);
        // The fan opens over a dimmed stage: the sky above the houses darkens.
        const float x = closed.width() / 2.f, y = closed.height() / 4.f;
        EXPECT_LT(open.at(x, y).sum(), closed.at(x, y).sum() * 0.7) << language;
        const std::vector<std::pair<Button*, std::string>> fan = {
            {menu.localeButton().get(), "tooltip_locale"}, {menu.soundButton().get(), "tooltip_sound"},
            {menu.musicButton().get(), "tooltip_music"},   {menu.helpButton().get(), "tooltip_help"},
            {menu.logOutButton().get(), "tooltip_logOut"},
        };
        for (const auto& [button, key] : fan) {
            EXPECT_TRUE(button) << key;
            if (button)
                peek(*button, key, language);
        }
        EXPECT_TRUE(menu.isOpen()) << "a finger that slid off did not fold it";
        shownKeys(language, "open settings menu");
        screenshot("language_menu_" + language);
        tap(*menu.settingsButton());
        frames(40);
        EXPECT_FALSE(menu.isOpen()) << language;
    }

    // The story from the map's story button: its page in the language, and
    // rewritten at once when the language changes while it is in view (to
    // `other` and back).
    void readStory(const std::string& language, const std::string& other) {
        ButtonsBar* bar = Context::root().mapScreen()->buttonsBar();
        ASSERT_TRUE(bar && bar->storyButton() && bar->storyButton()->visible()) << language;
        tap(*bar->storyButton());
        untilScreen(GameApp::STORY_SCREEN);
        EXPECT_TRUE(shownKeys(language, "story").count("story_page1")) << language;
        screenshot("language_story_" + language);
        UserModel& user = Context::userModel();
        user.setLocale(other);
        frames(2);
        EXPECT_TRUE(shownKeys(other, "story, changed while shown").count("story_page1")) << other;
        user.setLocale(language);
        frames(2);
        EXPECT_TRUE(shownKeys(language, "story, changed back").count("story_page1")) << language;
        tap(*Context::root().storyScreen()->closeButton());
        untilScreen(GameApp::MAP_SCREEN);
    }

    // The keys of the texts the player sees now, each checked against the
    // language in use and read for its fit.
    std::set<std::string> shownKeys(const std::string& language, const std::string& where) {
        std::set<std::string> keys;
        for (const platform::TextField* field : shownTexts(game->stage())) {
            EXPECT_EQ(texts.leftOver(language, field->text()), "") << language << " " << where;
            EXPECT_EQ(textFitProblem(*field, LEGIBLE_SHARE * field->fontSize()), "")
                << language << " " << where;
            for (const std::string& key : texts.keysOf(language, field->text()))
                keys.insert(key);
        }
        return keys;
    }
    // The next house on the map: a finger on it shows its tooltip, lifted
    // it opens the level start panel, whose Play starts the level; the
    // goals have been shown and gone. With a language, every text on the
    // way is checked and pictured.
    void playNextLevel(const std::string& language = {}) {
        Context::livesModel().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        const platform::Point house = houseCentre(NEXT_HOUSE);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, house.x, house.y);
        frames(2);
        if (!language.empty()) {
            EXPECT_TRUE(shownKeys(language, "map").count("levelTooltip_level")) << language;
        }
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, house.x, house.y);
        frames(60);
        auto panel = Context::popUpManager().getPanel<LevelStartPanel>();
        ASSERT_TRUE(panel) << language;
        if (!language.empty()) {
            const std::set<std::string> keys = shownKeys(language, "level start panel");
            EXPECT_TRUE(keys.count("panel_levelStart_level")) << language;
            EXPECT_TRUE(keys.count("button_play")) << language;
            screenshot("language_map_" + language);
        }
        tap(*panel->playButton());
        untilScreen(GameApp::GAME_SCREEN);
        frames(400);
    }
    // Out of the level as its exit alert's leave button ends it, back on the
    // map, the level end panel there closed.
    void leaveLevel() {
        Context::gameModel().endGame(GameModel::END_EXIT);
        frames(120);
        Context::popUpManager().closeAllPanels();
        frames(60);
        if (Context::screensManager().currentScreenName() != GameApp::MAP_SCREEN)
            changeScreen(GameApp::MAP_SCREEN);
    }
    bool shows(const std::string& text) {
        const auto fields = shownTexts(game->stage());
        return std::any_of(fields.begin(), fields.end(),
                           [&](const platform::TextField* field) { return field->text() == text; });
    }
    platform::Point houseCentre(int32_t number) {
        const platform::Rectangle box =
            Context::root().mapScreen()->map()->getMapLevel(number)->level()->getBounds(nullptr);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    testing::Picture screenshot(const std::string& name) {
        return testing::screenshotOf(game->app().framework().stagePtr(), name + ".png");
    }
    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    TempFolder folder;
    RuntimeServices services;
    std::unique_ptr<HeadlessGame> game;
    std::vector<std::string> console;
    Translations texts{sourceTable("LOCALES")};

private:
    platform::Value _logins;
};

TEST_F(LanguageSwitchInTheGame, EveryScreenFollowsTheLanguagePickedFromTheSettingsMenuAndReadsCleanly) {
    // Each offered language once, English last: every pick is a change.
    std::vector<std::string> order(LocalesPanel::SUPPORTED_LOCALES.begin() + 1,
                                   LocalesPanel::SUPPORTED_LOCALES.end());
    order.push_back(LocalesPanel::SUPPORTED_LOCALES.front());
    ASSERT_EQ(order.size(), 11u);
    // The game and start screens were built once in English, before any switch.
    ASSERT_NO_FATAL_FAILURE(playNextLevel());
    leaveLevel();
    changeScreen(GameApp::START_SCREEN);
    changeScreen(GameApp::MAP_SCREEN);
    const LangManager& lang = Context::langManager();
    std::string before = LocalesPanel::SUPPORTED_LOCALES.front();
    for (const std::string& language : order) {
        ASSERT_NO_FATAL_FAILURE(pick(language));
        ASSERT_NO_FATAL_FAILURE(readSettingsMenu(language));

        auto alert = Context::popUpManager().createAlert(lang.getLang("alert_serverError_offline"),
                                                         Alert::OK | Alert::CANCEL,
                                                         lang.getLang("alert_serverError_title"));
        frames(40);
        std::vector<std::string> labels;
        for (const auto& button : *alert->buttons())
            labels.push_back(button->label().value_or(""));
        EXPECT_EQ(labels,
                  (std::vector<std::string>{lang.getLang("button_ok"), lang.getLang("button_cancel")}))
            << language;
        shownKeys(language, "generic alert");
        alert->close();
        frames(40);

        ASSERT_NO_FATAL_FAILURE(playNextLevel(language));
        EXPECT_TRUE(shownKeys(language, "game screen").count("movesLeft_label")) << language;
        EXPECT_TRUE(shows(lang.getLang("currentLevel_label") + " " + std::to_string(NEXT_HOUSE))) << language;
        screenshot("language_game_" + language);
        leaveLevel();

        changeScreen(GameApp::START_SCREEN);
        EXPECT_TRUE(shownKeys(language, "start screen").count("button_play")) << language;
        screenshot("language_start_" + language);
        changeScreen(GameApp::MAP_SCREEN);

        ASSERT_NO_FATAL_FAILURE(readStory(language, before));
        before = language;
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

// A newcomer online, against the development game server this test starts:
// the guest's button, English kept in the language panel, level 1 played
// for a life and left for the map. The lives are not full, so the device
// holds the notification that says when they will be.
class FullLivesNotificationInTheGame : public LanguageSwitchInTheGame {
protected:
    void SetUp() override {
        server = std::make_unique<servertest::ServerProcess>(
            (folder.path() / "server.db").string(),
            std::vector<std::string>{"--data", servertest::GAME_DATA});
        ASSERT_TRUE(server->start());
        _api = SetupMap::DEPLOYMENT.apiPath;
        SetupMap::DEPLOYMENT.apiPath = server->url();
        start(folder.path() / "player", false);
        for (int frame = 0; frame < 600 && !guestButtonShown(); ++frame)
            frames(1);
        ASSERT_TRUE(guestButtonShown()) << ::testing::PrintToString(console);
        tap(*Context::root().startScreen()->startGameButton());
        frames(60);
        auto panel = Context::popUpManager().getPanel<LocalesPanel>();
        ASSERT_TRUE(panel) << "a newcomer is asked for the language";
        tap(*panel->selectButton());
        untilScreen(GameApp::GAME_SCREEN);
        frames(400);
        leaveLevel();
        untilScreen(GameApp::MAP_SCREEN);
    }
    void TearDown() override {
        LanguageSwitchInTheGame::TearDown();
        SetupMap::DEPLOYMENT.apiPath = _api;
        _switches.restore();
    }
    bool guestButtonShown() {
        const StartScreen* screen = Context::root().startScreen();
        return screen && screen->startGameButton() && screen->startGameButton()->visible() &&
               Context::screensManager().currentScreenName() == GameApp::START_SCREEN;
    }
    // The map rebuilt in the new language runs its pop-ups again, which offer
    // the free spin the server keeps for a newcomer; the player closes it.
    void closeTheDailyBonus() {
        PopUpManager& panels = Context::popUpManager();
        for (int frame = 0; frame < 300 && !panels.getPanel<DailyBonusPanel>(); ++frame)
            frames(1);
        auto bonus = panels.getPanel<DailyBonusPanel>();
        ASSERT_TRUE(bonus) << "the waiting free spin is offered";
        frames(30);
        tap(*bonus->closeButton());
        frames(60);
        ASSERT_EQ(panels.panelsNo(), 0);
    }
    const platform::SandboxLocalNotifications& device() { return services.natives().localNotifications(); }
    const platform::SandboxLocalNotifications::Scheduled* fullLives() {
        const auto& scheduled = device().scheduled();
        const auto found = scheduled.find(PushNotificationsManager::FULL_LIVES_NOTIFICATION);
        return found == scheduled.end() ? nullptr : &found->second;
    }

    std::unique_ptr<servertest::ServerProcess> server;

private:
    // What the server's start-up reply switches for the whole run, as the
    // tests after this one expect to find it.
    struct RunSwitches {
        bool lifeGift = HelpersModel::ENABLE_LIFE_GIFT;
        int32_t selectAllFriends = FriendsModel::SELECT_ALL_FRIENDS_MODE;
        bool buyer = SetupMap::IS_BUYER;
        std::optional<std::string> minimum = SetupMap::MIN_REQUIRED_VERSION;
        std::optional<std::string> recommended = SetupMap::RECOMMENDED_VERSION;
        platform::Value notice = SetupMap::NOTIFICATION;
        bool newPlayerSale = SetupMap::SHOW_NEW_PLAYER_SALE;
        void restore() const {
            HelpersModel::ENABLE_LIFE_GIFT = lifeGift;
            FriendsModel::SELECT_ALL_FRIENDS_MODE = selectAllFriends;
            SetupMap::IS_BUYER = buyer;
            SetupMap::MIN_REQUIRED_VERSION = minimum;
            SetupMap::RECOMMENDED_VERSION = recommended;
            SetupMap::NOTIFICATION = notice;
            SetupMap::SHOW_NEW_PLAYER_SALE = newPlayerSale;
        }
    };

    std::string _api;
    RunSwitches _switches;
};

TEST_F(FullLivesNotificationInTheGame, ALanguageChangeRewritesTheScheduledNotificationForTheSameTime) {
    const LivesModel& lives = Context::livesModel();
    ASSERT_LT(lives.lives(), lives.lifeSlots()) << "level 1 took a life";
    const auto* english = fullLives();
    ASSERT_NE(english, nullptr) << "the device holds the full-lives notification";
    EXPECT_EQ(english->notification.title, texts.textOf("en", "full_lives_notification_title"));
    const double due = english->dueMs;

    for (const std::string language : {"de", "el"}) {
        ASSERT_NO_FATAL_FAILURE(pick(language));
        const auto* now = fullLives();
        ASSERT_NE(now, nullptr) << language;
        EXPECT_EQ(now->notification.title, texts.textOf(language, "full_lives_notification_title"));
        EXPECT_EQ(now->notification.body, texts.textOf(language, "full_lives_notification_message"));
        EXPECT_EQ(now->notification.alert, texts.textOf(language, "full_lives_notification_label"));
        // Due when the lives will be full, as before (the lives count by
        // the second).
        EXPECT_NEAR(now->dueMs, due, 1000) << language;
        ASSERT_NO_FATAL_FAILURE(closeTheDailyBonus());
    }
    EXPECT_TRUE(device().delivered().empty());
}

TEST_F(FullLivesNotificationInTheGame, WithTheLivesFullALanguageChangeSchedulesNothing) {
    ASSERT_NE(fullLives(), nullptr);
    Context::livesModel().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
    ASSERT_EQ(fullLives(), nullptr) << "full lives have nothing to announce";
    ASSERT_NO_FATAL_FAILURE(pick("fr"));
    EXPECT_EQ(fullLives(), nullptr);
}

}  // namespace
}  // namespace dromly

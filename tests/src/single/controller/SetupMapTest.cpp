/*
 * Checks the settings SetupMap gives the application at launch and the way SetupMap::loadData()
 * passes game data and a server reply on to the models. Tests either run a whole start or call
 * feed(), which brings up an offline start if there is no Context yet and then loads the given
 * tables and reply. Further calls of loadData() act as later loads in the same run.
 * LoadController::LOCAL_CACHE in place of a reply chooses the offline feeding, which takes the
 * device's own records. Settings and fonts are static, so some tests plant known values first or
 * clean up at the end.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/StorageManager.h"
#include "core/ui/CustomCursor.h"
#include "core/ui/LinearProgress.h"
#include "core/ui/ToolTip.h"
#include "core/ui/TouchSheet.h"
#include "core/ui/TweenedTextField.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/native/SandboxStoreRating.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/AutoPopController.h"
#include "single/events/HelperEvent.h"
#include "single/events/LifeEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/UserVO.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/BoostersSelector.h"
#include "single/view/components/map/Map3.h"
#include "single/view/game/Frame.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/AddLivesPanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/SalePanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"

namespace dromly::testing {
namespace {

using platform::Value;

class SetupMapTest : public StartUpFixture {
protected:
    // The rating service is put in after the fixture's own set-up and before any launch, so the
    // application starts with this object.
    void SetUp() override {
        StartUpFixture::SetUp();
        services.storeRating = rating;
    }

    // A game started offline (its first feeding done), then fed again with
    // these tables and this reply as a later load would.
    void feed(const Value& gameData, const Value& initData) {
        // The first call in a test therefore feeds twice: once offline through the launch, then
        // with the arguments given. Checks on things done by the first feeding alone have to allow
        // for that.
        if (!Context::hasInstance()) {
            reply.reset();
            launch();
            finish();
        }
        SetupMap::loadData(gameData, initData);
    }

    // The game data the build packages, as the server would send it.
    void servePackagedData() {
        // Opened as binary, since the file is compressed data and must not be altered in reading.
        // The extra brackets around the first iterator below keep the line from being read as a
        // function declaration.
        std::ifstream in(PACKAGE + "/mobileData.bin", std::ios::binary);
        data = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Shared with the services, so the test can read and change the id while the application holds
    // the same object.
    std::shared_ptr<platform::SandboxStoreRating> rating = std::make_shared<platform::SandboxStoreRating>();
};

// Start-up settings ---------------------------------------------------------------------

struct Setting {
    const char* name;
    // Held as a Value, so numbers, texts, switches and lists fit into one table.
    Value actual;
    Value expected;
};

TEST_F(SetupMapTest, TheSetupsGiveEverySwitchThisApplicationsValue) {
    // The load is not run to its end: these settings must be in place as soon as the application
    // is up, before any data arrives.
    launch();
    auto* cursorsLayer = Context::layersManager().getLayer(LayersManager::TOP_LAYER);
    // Filled after launch(), because the entries copy the settings at this point and would
    // otherwise hold the values from before the set-up. Related switches are grouped into one
    // list, so the order within "actual" and "expected" has to match.
    const std::vector<Setting> settings = {
        {"dim alpha", PopUpManager::BACKGROUND_SCREEN_ALPHA, 0.55},
        {"dim colour", PopUpManager::BACKGROUND_SCREEN_COLOR, 0},
        {"panel sounds", Value::array({PopUpManager::PANEL_OPEN_SOUND, PopUpManager::PANEL_CLOSE_SOUND}),
         Value::array({"openPanel", "closePanel"})},
        {"tooltip padding", ToolTip::DEFAULT_PADDING, 10},
        {"tooltips on layer 6", ToolTip::DEFAULT_PARENT.lock().get() == cursorsLayer, true},
        {"cursors on layer 6", CustomCursor::CURSORS_LAYER.get() == cursorsLayer, true},
        {"rounding", AlignUtil::ROUND_COORDINATES, true},
        {"sheet rounding", TouchSheet::ROUND_COORDINATES, true},
        {"sheet inertia", TouchSheet::THROW_INERTIA_DELAY, 0.45},
        {"sheet drag", TouchSheet::MIN_DRAG_DISTANCE, 3},
        {"sheet throw", TouchSheet::MIN_THROW_DISTANCE, 5},
        {"display mode", ScreensManager::DISPLAY_MODE, "displayListMode"},
        {"loading policy", ScreensManager::LOADING_POLICY, "lazyLoading"},
        {"asset connections", Context::assetsManager().assetStore().numConnections(), 1},
        {"counting text", TweenedTextField::FIXED_TWEEN_DURATION, 0.7},
        {"progress bar", LinearProgress::TWEEN_DURATION, 0.7},
        {"panel fade", Panel::PANEL_FADE_TIME, 0.1},
        {"locales", LocalesPanel::SUPPORTED_LOCALES,
         Value::array({"en", "es", "de", "fr", "nl", "it", "pt", "tr", "el", "sv", "nb"})},
        {"map bars",
         Value::array({MapScreen::ENABLE_COINS, MapScreen::ENABLE_CASH, MapScreen::ENABLE_EXPERIENCE,
                       MapScreen::ENABLE_TOTAL_SCORE, MapScreen::ENABLE_PROFILE,
                       MapScreen::ENABLE_PERMANENT_HELPERS, MapScreen::ENABLE_SCROLL_BUTTONS}),
         Value::array({true, false, false, false, false, false, false})},
        {"map buttons",
         Value::array({ButtonsBar::ENABLE_GIFTS, ButtonsBar::ENABLE_STORY, ButtonsBar::ENABLE_DAILY_BONUS,
                       ButtonsBar::ENABLE_MORE_GAMES}),
         Value::array({true, true, true, true})},
        {"game bars",
         Value::array({GameScreen::ENABLE_COINS, GameScreen::ENABLE_CASH, GameScreen::ENABLE_EXPERIENCE,
                       GameScreen::ENABLE_LIVES, GameScreen::ENABLE_TOTAL_SCORE,
                       GameScreen::ENABLE_CURRENT_LEVEL, GameScreen::ENABLE_TARGET}),
         Value::array({false, false, false, false, false, false, false})},
        {"settings panel",
         Value::array({SettingsPanel2::ENABLE_FULL_SCREEN, SettingsPanel2::ENABLE_HELP,
                       SettingsPanel2::ENABLE_LOCALES}),
         Value::array({false, true, true})},
        {"tutorial icon", TutorialPanel::DEFAULT_CLOSE_ICON_FPS, 2},
        {"frame margins", Frame::DRAW_MARGINS, true},
        {"currencies",
         Value::array({UserModel::LOCKS_CURRENCY, UserModel::STARS_CURRECY, UserModel::ACTIVE_TIME_CURRENCY,
                       UserModel::RATE_GAME_CURRENCY}),
         Value::array({"coins", "coins", "coins", "coins"})},
        {"daily bonus extras",
         Value::array({DailyBonusModel::ENABLE_FRIENDS_BONUS, DailyBonusModel::ENABLE_RETURN_BONUS}),
         Value::array({false, false})},
        {"cross promotion", CrossPromotionModel::ENABLE_CROSS_PROMOTION, true},
        {"booster memory", BoostersSelector::AUTO_SELECT_BOOSTERS, true},
        {"payment time-outs",
         Value::array(
             {AddCurrencyPanel::PAYMENT_TIMEOUT, SalePanel::PAYMENT_TIMEOUT, AddLivesPanel::PAYMENT_TIMEOUT}),
         Value::array({0, 0, 0})},
        {"map creatures", Map3::ENABLE_ANIMATIONS, true},
        {"guest prefix", SetupMap::REGISTERED_GUEST_PREFIX, "GUEST"},
        {"funnel bound", SetupMap::MAX_FUNNEL_LEVEL, 31},
    };
    // Goes on after a mismatch, so one run names all the settings that differ.
    for (const Setting& setting : settings)
        EXPECT_EQ(setting.actual, setting.expected) << setting.name;
}

TEST_F(SetupMapTest, TheBrowserBuildOffersFullScreenAndDownloadsSixAtOnce) {
    // Built by hand, as the browser application takes the place of the phone's. The same two
    // settings are false and 1 in the table above.
    nativeStage = std::make_unique<platform::NativeStage>(760, 700);
    app = std::make_unique<DromlyWeb>(clock, device, *nativeStage, services);
    firstContext();
    EXPECT_TRUE(SettingsPanel2::ENABLE_FULL_SCREEN);
    EXPECT_EQ(Context::assetsManager().assetStore().numConnections(), 6);
}

// Feeding -----------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    // Text of the reply's "splitModifier"; null stands for a reply without that entry.
    Value modifier;
    double percent;
    // Largest number of moves that may be taken away, as ABuyersLevelsLoseTheirShareOfMoves shows.
    int32_t max;
};

class MovesSplit : public SetupMapTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(MovesSplit, ReadsThePercentAndTheCap) {
    // Odd starting values that no reply here names. Where the modifier is empty or missing they
    // must come through untouched, which a reset to zero would not pass.
    LevelsModel::movesSplitPercent = 7;
    LevelsModel::movesSplitMax = 9;
    Value answer = startUpReply();
    if (GetParam().modifier.is_null())
        answer.erase("splitModifier");
    else
        answer["splitModifier"] = GetParam().modifier;
    feed(Value::object(), answer);
    EXPECT_EQ(LevelsModel::movesSplitPercent, GetParam().percent);
    EXPECT_EQ(LevelsModel::movesSplitMax, GetParam().max);
}

// "10-3" reads as 10 percent and a cap of 3. "10" alone gives a cap of 0, so the old 9 does not
// linger. In "12.5-4x" the percent keeps its fraction and the cap is read up to the first
// character that is no digit.
INSTANTIATE_TEST_SUITE_P(Replies, MovesSplit,
                         ::testing::Values(SplitCase{"percent_and_cap", "10-3", 10, 3},
                                           SplitCase{"percent_only", "10", 10, 0},
                                           SplitCase{"fractional_percent", "12.5-4x", 12.5, 4},
                                           SplitCase{"empty", "", 7, 9}, SplitCase{"missing", nullptr, 7, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* model;
    // Expected shift for this model, or 0 where the layout stays as it is.
    int32_t offset;
};

class DeviceOffset : public SetupMapTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceOffset, RaisesTheScoreStripOnAFewPhones) {
    platform::DeviceFacts facts = androidFacts();
    // The model has to be in the device facts before the launch they are passed to.
    facts.model = GetParam().model;
    launch(facts);
    EXPECT_EQ(SetupMap::device_div(), GetParam().offset);
}

// "Pixel 6a" is matched along with "Pixel 6", so a model need not be equal to the listed name, but
// "PIXEL 6" is not, so case counts there. The FIG-LX1 phone is found in both spellings. The cases
// get plain numbers as test names, since the models hold spaces and hyphens, which a test name may
// not.
INSTANTIATE_TEST_SUITE_P(Phones, DeviceOffset,
                         ::testing::Values(DeviceCase{"Pixel 6", -100}, DeviceCase{"PIXEL 6", 0},
                                           DeviceCase{"Pixel 6a", -100}, DeviceCase{"SM-A205W", -100},
                                           DeviceCase{"21081111RG", -100}, DeviceCase{"FIG-LX1", -50},
                                           DeviceCase{"fig-lx1", -50}, DeviceCase{"Pixel 5", 0}));

// Counts the times a file of the folder is replaced (the atomic write's rename).
class FileReplacements {
public:
    // The folder is watched and not the file, because a rename puts a new file in the old one's
    // place and a watch on the file would stay with the old one. Has to be created after the
    // writes that should not count.
    FileReplacements(const std::string& folder, std::string name) : _name(std::move(name)) {
        // Non-blocking, so that reading ends with an error once no events are left; count() relies
        // on it to leave its loop.
        _fd = inotify_init1(IN_NONBLOCK);
        // Closing after a write is watched as well as the rename, so a file written in place would
        // also be noticed.
        inotify_add_watch(_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileReplacements() { close(_fd); }
    // Takes in the events waiting since the last call and returns the total since construction,
    // not just the new ones.
    int count() {
        // The buffer is read as inotify_event records, so it needs their alignment. One read can
        // bring several of them.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t length; (length = read(_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                // An event without a name has a length of 0 and concerns the folder itself.
                // Temporary files have other names and are not counted.
                if (event->len && _name == event->name)
                    ++_count;
                // Records differ in size: the name follows the fixed part, and its length, padding
                // included, is in len. A step of the fixed size alone would land inside a name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return _count;
    }

private:
    int _fd = -1;
    std::string _name;
    int _count = 0;
};

TEST_F(SetupMapTest, TheOfflineFeedingTakesTheDevicesRecordsAndWritesTheUsersFileOnce) {
    reply.reset();
    launch();
    finish();
    StorageManager& storage = Context::storageManager();
    // Written into the running storage and flushed, so the next feeding finds another player's
    // state than the one it started with. Two entries in levelStars are two completed levels,
    // which is why this is no first run.
    storage.getUserData()["userData"] = {{"userId", "1000234"}, {"coins", 41}, {"levelStars", {3, 2}}};
    storage.getUserData()["lives"] = {{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}, {"timeStamp", 0}};
    storage.flushData();
    // Turned on first, so the check below shows that the offline feeding turns it off and not that
    // it was off already.
    SetupMap::ENABLE_PUSH_NOTIFICATIONS = true;
    // Made after the flush above, which would otherwise be counted as a write.
    FileReplacements writes(platform::AppStorage::DIRECTORY, SetupMap::STORAGE_NAME);
    events.clear();

    SetupMap::loadData(Value::object(), LoadController::LOCAL_CACHE);
    // Several models store their records during one feeding, yet all of it must reach the disk in
    // a single replacement of the file.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_FALSE(SetupMap::ENABLE_PUSH_NOTIFICATIONS);
    EXPECT_EQ(Context::userModel().coins(), 41);
    EXPECT_EQ(Context::livesModel().lifeSlots(), 5);
    // Without a reply there is no server time, so the device's clock is used, cut to whole
    // seconds: 1700000123999 ms would give 1700000123.
    EXPECT_EQ(Context::userModel().user()->currentTime(), std::floor(clock.wallMilliseconds() / 1000));
    EXPECT_FALSE(SetupMap::FIRST_RUN) << "two levels completed";
    EXPECT_FALSE(SetupMap::FIRST_RUN_SESSION);
    EXPECT_EQ(events.back(), UserEvent::USER_LOADED);
}

TEST_F(SetupMapTest, TheOnlineFeedingLoadsTheModelsInOrderAndAnnouncesItLast) {
    Value answer =
        startUpReply({{"userData", {{"userId", "GUEST0002"}, {"coins", 500}}},
                      {"currentTime", 1700000123},
                      {"lives", {{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}, {"timeStamp", 0}}},
                      {"isBuyer", true},
                      {"showNewPlayerSale", true},
                      {"notification", {{"title", "t"}}},
                      {"helpers", Value::array({{{"name", "stripes"}, {"amount", 2}}})}});
    // Added to the default revisions and not passed in as a new object, so the data revisions stay
    // in the reply.
    answer["revisions"]["minRequiredVersion"] = "v10.0.1";
    answer["revisions"]["recommendedVersion"] = "v10.0.690";
    // An offline start first, so that there is a dispatcher to listen on before the feeding under
    // test.
    feed(Value::object(), LoadController::LOCAL_CACHE);
    // The order in which the models must first announce themselves. A change in the order of
    // feeding shows up here, and listeners may count on what was fed earlier.
    const std::vector<std::string> order = {UserEvent::USER_DATA_CHANGE, UserEvent::FRIENDS_CHANGE,
                                            HelperEvent::MESSAGES_CHANGE, HelperEvent::HELPERS_DATA_CHANGE,
                                            LifeEvent::LIVES_CHANGE};
    for (const std::string& type : order)
        Context::dispatcher()->addEventListener(
            type, platform::EventListener([this](platform::Event& event) { heard(event); }));
    // Drops the events of the offline start, so the list holds those of the feeding below alone.
    events.clear();
    // One row of the boosters table, with its fields told apart by position. It has the same name,
    // "stripes", as the entry under "helpers" in the reply.
    const Value boosters = Value::array(
        {Value::array({"stripes", "preLevel", 750, "coins", false, 23, Value::object(), nullptr, 3})});
    SetupMap::loadData({{"HELPERS", boosters}}, answer);
    // Each model's first announcement, in the order the models were fed.
    std::vector<std::string> firsts;
    // A model may announce itself more than once, so later repeats are dropped: A, B, A, C becomes
    // A, B, C.
    for (const auto& type : events)
        if (std::find(firsts.begin(), firsts.end(), type) == firsts.end())
            firsts.push_back(type);
    ASSERT_FALSE(firsts.empty());
    EXPECT_EQ(firsts.back(), UserEvent::USER_LOADED);
    // The closing announcement has been checked and is taken off, which leaves the models' events
    // to compare with the expected order.
    firsts.pop_back();
    EXPECT_EQ(firsts, order);
    EXPECT_EQ(std::count(events.begin(), events.end(), UserEvent::USER_LOADED), 1);
    EXPECT_EQ(Context::userModel().userId(), "GUEST0002");
    EXPECT_EQ(Context::userModel().coins(), 500);
    // The server's time from the reply, where the offline feeding takes the device's clock.
    EXPECT_EQ(Context::userModel().user()->currentTime(), 1700000123);
    EXPECT_EQ(SetupMap::MIN_REQUIRED_VERSION, "v10.0.1");
    EXPECT_EQ(SetupMap::RECOMMENDED_VERSION, "v10.0.690");
    EXPECT_EQ(SetupMap::NOTIFICATION, Value({{"title", "t"}}));
    EXPECT_TRUE(SetupMap::IS_BUYER);
    EXPECT_TRUE(SetupMap::SHOW_NEW_PLAYER_SALE);
    EXPECT_EQ(FriendsModel::SELECT_ALL_FRIENDS_MODE, 1);
    EXPECT_TRUE(HelpersModel::ENABLE_LIFE_GIFT);
}

// Three feedings in one run: a reply with rules sets them, an offline feeding does not touch them,
// and a reply without rules clears them to null.
TEST_F(SetupMapTest, TheAutomaticPopUpRulesComeWithEveryOnlineFeedingAndStayOffline) {
    const Value rules = {{"coinsPanel", {{"showChance", 0.5}}}};
    feed(Value::object(), startUpReply({{"autoPop", rules}}));
    EXPECT_EQ(AutoPopController::AUTO_POP, rules);
    SetupMap::loadData(Value::object(), LoadController::LOCAL_CACHE);
    EXPECT_EQ(AutoPopController::AUTO_POP, rules) << "an offline start leaves them as they were";
    SetupMap::loadData(Value::object(), startUpReply());
    EXPECT_TRUE(AutoPopController::AUTO_POP.is_null()) << "a reply without rules has none";
}

TEST_F(SetupMapTest, TheDailyBonusIsFedByTheOnlineFeedingOnlyAndItsTwoExtraBonusesAreOff) {
    const Value record = {{"config", {{"spinCost", 30}, {"spinCostCurrency", "coins"}}},
                          {"freeSpin", true},
                          {"returnDays", 2},
                          {"timeOut", 42},
                          {"dailyBonusCooldown", 3600}};
    // The offline feeding goes first, because once a reply has loaded the bonus the model would
    // stay loaded and the check would prove nothing.
    feed(Value::object(), LoadController::LOCAL_CACHE);
    EXPECT_FALSE(Context::dailyBonusModel().loaded()) << "nothing of the bonus is kept on the device";
    SetupMap::loadData(Value::object(), startUpReply({{"dailyBonus", record}}));
    DailyBonusModel& bonus = Context::dailyBonusModel();
    EXPECT_TRUE(bonus.loaded());
    EXPECT_TRUE(bonus.freeSpin());
    EXPECT_EQ(bonus.returnDays(), 2);
    EXPECT_EQ(bonus.cooldown(), 3600);
    // The fake clock has not moved since the feeding, so the full 42 seconds are left.
    EXPECT_EQ(bonus.getTimeToNextDailyBonus(), 42);
    EXPECT_EQ(DailyBonusModel::spinCost(), 30);
    // Zero in spite of two return days in the record, because the return bonus is switched off for
    // this application.
    EXPECT_EQ(bonus.returnBonus(), 0);
    EXPECT_EQ(bonus.friendsBonus(), 0);
}

TEST_F(SetupMapTest, ABuyersLevelsLoseTheirShareOfMoves) {
    // One level in the table's own form, a list read by position; the 20 moves are the figure the
    // test follows.
    Value levels =
        Value::array({Value::array({1, "tasks", {30, 60, 100}, {{"moves", 20}}, Value::array({"1 2 3"})})});
    // 25 percent of 20 is 5, but the cap of 3 holds it down, so the buyer has 20 - 3 = 17 moves.
    feed({{"LEVELS", levels}}, startUpReply({{"isBuyer", true}, {"splitModifier", "25-3"}}));
    EXPECT_EQ(Context::levelsModel().getLevel(1)->moves(), 17);
    // The same table is fed again in the same run. The cut must be worked out anew from the
    // table's 20 moves and not be carried over from the buyer's feeding.
    SetupMap::loadData({{"LEVELS", levels}}, startUpReply({{"isBuyer", false}, {"splitModifier", "25-3"}}));
    EXPECT_EQ(Context::levelsModel().getLevel(1)->moves(), 20) << "not a buyer: the full moves";
}

TEST_F(SetupMapTest, TheStoreRatingIdIsGivenOnceByTheFirstOnlineFeeding) {
    // Each platform has its own form of id: the package name on Android, a number as text on iOS.
    for (const auto& [facts, id] : {std::pair{androidFacts(), std::string("com.tolvane.dromly")},
                                    std::pair{iosFacts(), std::string("1000000001")}}) {
        SCOPED_TRACE(id);
        // The real data file is served, so the configuration holds the build's own entries and not
        // those of the fixture's small file.
        servePackagedData();
        // The rating object serves both rounds, so the id of the first must not be left for the
        // second to pass with.
        rating->setApplicationId("");
        launch(facts);
        finish();
        EXPECT_EQ(rating->applicationId(), id);
        // A mark that a second feeding would overwrite if it gave the id again.
        rating->setApplicationId("given elsewhere");
        Context::loadController().loadInitEndpoint();
        finish();
        EXPECT_EQ(rating->applicationId(), "given elsewhere") << "a second feeding asks for nothing";
    }
}

TEST_F(SetupMapTest, AfterAnOfflineFirstFeedingTheStoreRatingIdIsNotAskedFor) {
    // feed() starts offline on its own as well, so the reply below arrives at a run whose first
    // feeding is over. That first one decides, and an online feeding later does not make up for
    // it.
    feed(Value::object(), LoadController::LOCAL_CACHE);
    SetupMap::loadData(Value::object(), startUpReply());
    EXPECT_EQ(rating->applicationId(), "");
}

TEST_F(SetupMapTest, TheGenericAlertAndTheTooltipsTakeTheLayoutTexturesAndTexts) {
    servePackagedData();
    launch();
    finish();
    // Checked with an assertion, as the record is dereferenced on the next line.
    ASSERT_TRUE(PopUpManager::GENERIC_ALERT);
    const PopUpManager::GenericAlertRecord& alert = *PopUpManager::GENERIC_ALERT;
    EXPECT_TRUE(alert.supportTexture) << "the common atlas came with the start-up assets";
    EXPECT_TRUE(alert.buttonTexture);
    EXPECT_EQ(alert.supportLayout, "GenericAlert.support");
    EXPECT_EQ(alert.buttonsGap, 24);
    EXPECT_EQ(alert.buttonsOffset, platform::Point(0, -28));
    EXPECT_EQ(alert.okButton, Context::langManager().getLang("button_ok"));
    // A text equal to its own key would mean that no translation was found, and the comparison
    // above would pass all the same.
    EXPECT_NE(alert.okButton, "button_ok");
    EXPECT_EQ(ToolTip::DEFAULT_STYLE["font"], "font_regular");
    EXPECT_TRUE(ToolTip::DEFAULT_SCALE9_TEXTURE);
}

TEST_F(SetupMapTest, ABitmapFontIsRegisteredOnceAndOnlyWithItsTexture) {
    TempFolder package;
    // An output stream creates a file but no folders, so the fonts folder has to be there first.
    std::filesystem::create_directories(package.path() / "fonts");
    {
        // The game's bold font under the face its descriptor gives it.
        std::ifstream in(PACKAGE + "/fonts/font_bold.fnt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 16 characters are the length of face="font_bold" with both quotes. If the descriptor
        // no longer holds that text, find() returns npos and replace() throws, so the test stops
        // here.
        text.replace(text.find("face=\"font_bold\""), 16, "face=\"Merge Pro Bold2\"");
        // The stream is a temporary and closes at the end of the statement, so the descriptor is
        // complete on disk before a feeding reads it.
        std::ofstream(package.path() / "fonts" / "MergeProBitmap2.fnt") << text;
    }
    // The offline start needs the full package, so it runs before the path is moved to the small
    // one.
    feed(Value::object(), LoadController::LOCAL_CACHE);
    // The packaged coloured faces are out of play here.
    Context::assetsManager().assetStore().removeTexture("MergeProBoldRed");
    platform::TextField::unregisterFont("Merge Pro Bold Red");
    AssetsManager::PACKAGE_PATH = package.path().string();
    // An empty picture is enough: registering asks for a texture of the right name and does not
    // look at what is drawn on it.
    auto page = platform::Texture::empty(512, 512);
    Context::assetsManager().assetStore().addTexture("MergeProBold2", page);

    SetupMap::loadData(Value::object(), LoadController::LOCAL_CACHE);
    ASSERT_TRUE(platform::TextField::hasFont("Merge Pro Bold2"));
    auto registered = platform::TextField::getFont("Merge Pro Bold2");
    EXPECT_TRUE(registered->isBitmap());
    EXPECT_FALSE(platform::TextField::hasFont("Merge Pro Bold Red")) << "its texture is not loaded";

    SetupMap::loadData(Value::object(), LoadController::LOCAL_CACHE);
    // Compares the pointers, so a font that was made again with the same content would fail.
    EXPECT_EQ(platform::TextField::getFont("Merge Pro Bold2"), registered) << "registered once";

    // Another run's glyph picture: the font follows it, so its texts draw
    // from the loaded atlas and not from a texture that is gone.
    auto newPage = platform::Texture::empty(512, 512);
    // The old page is taken out first, so the name stands for the new picture alone.
    Context::assetsManager().assetStore().removeTexture("MergeProBold2");
    Context::assetsManager().assetStore().addTexture("MergeProBold2", newPage);
    SetupMap::loadData(Value::object(), LoadController::LOCAL_CACHE);
    // The registry hands out the general font type, and the cast is needed to reach the page of a
    // bitmap font.
    auto renewed =
        std::dynamic_pointer_cast<platform::BitmapFont>(platform::TextField::getFont("Merge Pro Bold2"));
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, registered);
    // The roots are compared because the font may hold its page through another texture object
    // that shares the same picture.
    EXPECT_EQ(renewed->page()->root(), newPage->root());
    // Registered fonts are kept outside the Context, so this one would be found by later tests if
    // it were not removed.
    platform::TextField::unregisterFont("Merge Pro Bold2");
}

}  // namespace
}  // namespace dromly::testing

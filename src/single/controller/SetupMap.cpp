/*
 * Sets the game's static switches and constants, then feeds the loaded game data and the player's
 * records into the models. basicSetup has to precede genericSetup, which reads the debug flag and
 * the version it assigns. loadData is the entry for feeding: it applies the game data tables
 * first, then takes the player either from the records on the device or from the start-up reply,
 * and finally announces the user as loaded. Much of the state is static and outlives a single
 * feeding, so a value that a later feeding does not assign keeps what the earlier one left.
 */
#include "single/controller/SetupMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/ui/CustomCursor.h"
#include "core/ui/LinearProgress.h"
#include "core/ui/Panel.h"
#include "core/ui/ToolTip.h"
#include "core/ui/TouchSheet.h"
#include "core/ui/TweenedTextField.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/OnScreenLogger.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/assets/DataLoader.h"
#include "platform/clock/Clock.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Scale9Textures.h"
#include "platform/display/TextField.h"
#include "platform/native/StoreRating.h"
#include "platform/render/TextureLoader.h"
#include "single/Context.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/CallsMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SoundsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/UserEvent.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/AdMediationModel.h"
#include "single/model/AdsModel.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/BoostersSelector.h"
#include "single/view/components/LifeItem.h"
#include "single/view/components/map/Map3.h"
#include "single/view/game/Background.h"
#include "single/view/game/Frame.h"
#include "single/view/game/effects/GameBoardEffects.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/AddLivesPanel.h"
#include "single/view/panels/DealsPanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/SalePanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

using platform::Value;

namespace {

// Buttons and panels sound through the game's one sound manager; one alive
// after the locator is gone, or in a run without sound, stays silent.
void playThroughSoundsManager(const std::string& soundId, double volume) {
    // Checked before the registry is touched, because a button can still call this after the
    // context has been torn down.
    if (!Context::hasInstance())
        return;
    // The manager is looked up on each call instead of being captured, so the bound function holds
    // no pointer that could go stale.
    if (auto sounds = Context::registry().find<SoundsManager>())
        sounds->playSound(soundId, volume);
}

// The map plays its creatures from the very start, before any setup runs.
const bool MAP_ANIMATIONS_ON = [] {
    Map3::ENABLE_ANIMATIONS = true;
    return true;
}();

// Gives shared ownership of a layer that the layers manager hands out as a plain pointer. The
// result shares the count of the existing owner, so it must not be replaced by a new shared
// pointer built from the raw one, which would delete the layer twice. An index without a layer
// gives null.
std::shared_ptr<platform::DisplayObjectContainer> layer(int32_t index) {
    platform::Sprite* found = Context::layersManager().getLayer(index);
    if (!found)
        return nullptr;
    return std::static_pointer_cast<platform::DisplayObjectContainer>(found->sharedFromThis());
}

// A font registered by an earlier run of the application in this process
// holds the glyph picture of that run's assets, which are gone: its texts
// would be drawn from a stale texture, one draw call each.
bool hasFontOn(const std::string& name, const platform::Texture& glyphs) {
    if (!platform::TextField::hasFont(name))
        return false;
    auto bitmap = std::dynamic_pointer_cast<platform::BitmapFont>(platform::TextField::getFont(name));
    // A font that is not a bitmap font has no glyph page to go stale and counts as present. A
    // bitmap font counts only when its page has the same root texture as the given glyphs;
    // comparing roots lets two regions of one atlas match. A font without a page counts as absent
    // and is registered again.
    return !bitmap || (bitmap->page() && bitmap->page()->root() == glyphs.root());
}

// Reads a packaged file whole, in binary mode so that no byte is translated. A path that cannot be
// resolved becomes an empty file name, the stream fails to open and the result is an empty string,
// so the caller sees a missing file and an empty one alike.
std::string readPackageFile(const std::string& path) {
    auto file =
        platform::DataLoader::localPath(AssetsManager::completePath(path, "."), AssetsManager::PACKAGE_PATH);
    std::ifstream in(file.value_or(""), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void SetupMap::basicSetup() {
    // A new shell is a new run: nothing has been fed yet.
    _dataLoaded = false;
    VERSION = "v10.0.680";
    GAME_NAME = "dromly";
    STORAGE_NAME = "com.tolvane.DromlySO";
    // feedOnceOnMobile compares this value with the iOS name to pick the store identifier;
    // anything else, this default included, takes the Android branch.
    PLATFORM = "facebook_desktop";
    INTEGRATION_SERVER = DEPLOYMENT.integrationServer;
    ServiceCaller::API_PATH = DEPLOYMENT.apiPath;
    ServiceCaller::KEY = DEPLOYMENT.key;
    ServiceCaller::USE_SIGNATURE = false;
    ServiceCaller::USE_MESSAGE_ID = false;
    ServiceCaller::USE_CIPHER = false;
    CallsMap::USE_ENDPOINT_ALIASES = false;
    ServiceCaller::CIPHER_KEY = DEPLOYMENT.cipherKey;
    STAGE_WIDTH_WEB = 760;
    STAGE_HEIGHT_WEB = 700;
    STAGE_HEIGHT_MOBILE_LANDSCAPE = 768;
    STAGE_WIDTH_MOBILE_PORTRAIT = 768;
    MAX_APP_SUSPENDED_TIME = 600;
    DEBUG_LOCAL_ASSETS = false;
    IS_SIMULATOR = false;
    DEBUG_MEDIATION_ADS = false;
    // Set again for each run because feedFromDevice turns it off. feedFromReply does not turn it
    // back on, so an online feeding that follows an offline one within the same run starts no
    // notifications.
    ENABLE_PUSH_NOTIFICATIONS = true;
    // genericSetup derives the browser console logging from this flag, so changing it after that
    // call leaves the console logging as it was.
    DEBUG = true;
    ENABLE_LOCAL_NOTIFICATIONS = true;
    ENABLE_LOCAL_NOTIFICATIONS_WHEN_ACTIVE = false;
    SHOW_FPS = false;
    OPTIMIZE_LOADING_TIME = true;
    AUTO_WIN_EVERY_LEVEL = false;
    SEND_STATS = true;
    LOG_ERRORS_REMOTELY = true;
    CONTACT_US_MAIL = DEPLOYMENT.contactUsMail;
    MAX_FUNNEL_LEVEL = 31;
}

void SetupMap::gameSetup() {
    MapScreen::ENABLE_COINS = true;
    MapScreen::ENABLE_CASH = false;
    MapScreen::ENABLE_EXPERIENCE = false;
    MapScreen::ENABLE_TOTAL_SCORE = false;
    MapScreen::ENABLE_PROFILE = false;
    MapScreen::ENABLE_PERMANENT_HELPERS = false;
    MapScreen::ENABLE_SCROLL_BUTTONS = false;
    ButtonsBar::ENABLE_GIFTS = true;
    ButtonsBar::ENABLE_STORY = true;
    ButtonsBar::ENABLE_DAILY_BONUS = true;
    ButtonsBar::ENABLE_MORE_GAMES = true;
    GameScreen::ENABLE_COINS = false;
    GameScreen::ENABLE_CASH = false;
    GameScreen::ENABLE_EXPERIENCE = false;
    GameScreen::ENABLE_LIVES = false;
    GameScreen::ENABLE_TOTAL_SCORE = false;
    GameScreen::ENABLE_CURRENT_LEVEL = false;
    GameScreen::ENABLE_TARGET = false;
    GameScreen::ENABLE_TASKS = false;
    SettingsPanel2::ENABLE_FULL_SCREEN = !Context::isMobile();
    SettingsPanel2::ENABLE_HELP = true;
    SettingsPanel2::ENABLE_LOCALES = true;
    TutorialPanel::DEFAULT_CLOSE_ICON_FPS = 2;
    Frame::DRAW_MARGINS = true;
    UserModel::LOCKS_CURRENCY = "coins";
    UserModel::STARS_CURRECY = "coins";
    UserModel::ACTIVE_TIME_CURRENCY = "coins";
    UserModel::RATE_GAME_CURRENCY = "coins";
    UserModel::ENABLE_ACTIVE_TIME_AWARD = false;
    UserModel::START_SCREEN_NAME = GameApp::START_SCREEN;
    UserModel::MAP_SCREEN_NAME = GameApp::MAP_SCREEN;
    DailyBonusModel::ENABLE_FRIENDS_BONUS = false;
    DailyBonusModel::ENABLE_RETURN_BONUS = false;
    LocalesPanel::SUPPORTED_LOCALES = {"en", "es", "de", "fr", "nl", "it", "pt", "tr", "el", "sv", "nb"};
    // basicSetup assigns the same figure. Whichever of the two runs last decides, so a change
    // belongs in both places.
    MAX_FUNNEL_LEVEL = 31;
    // The game draws its board; the level runner turns this off.
    BoardRuntime::HAS_VIEW = true;
}

// Needs basicSetup to have run, for DEBUG and VERSION, and the layers and the assets manager to be
// reachable through the context, since both are bound into slots here.
void SetupMap::genericSetup() {
    REGISTERED_GUEST_PREFIX = "GUEST";
    ServiceCaller::BATCH_ENDPOINT = "processCalls";
    ServiceCaller::ROUTER_FILE = "";
    LogUtil::BROWSER_CONSOLE_LOGGING = DEBUG && !Context::isMobile();
    LogUtil::setIsMobile(Context::isMobile());
    LogUtil::setVer(VERSION);
    StorageManager::UNIDENTIFIED_ACCOUNT = "unidentified";
    ScreensManager::LOADING_POLICY = ScreensManager::LAZY_LOADING;
    TweenedTextField::FIXED_TWEEN_DURATION = 0.7;
    LinearProgress::TWEEN_DURATION = 0.7;
    PopUpManager::BACKGROUND_SCREEN_COLOR = 0;
    PopUpManager::BACKGROUND_SCREEN_ALPHA = 0.55;
    Context::bindSlot(PopUpManager::SOUNDS_MANAGER, playThroughSoundsManager);
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    Context::bindSlot(Panel::ASSETS_MANAGER, &Context::assetsManager());
    // What the board draws through and where its level end reports to.
    Context::bindSlot(&GameBoardManager::setDrawnEffects, std::make_shared<GameBoardEffects>());
    // The stats controller is fetched when a value is reported, not when the slot is bound, so
    // binding does not depend on it being ready.
    Context::bindSlot(FinalManager::REPORT_STATS_DATA, [](const std::string& key, int32_t value) {
        Context::statsController().setStatsData(key, value);
    });
    Panel::PANEL_FADE_TIME = 0.1;
    Context::bindSlot(Button::DEFAULT_SOUNDS_MANAGER, playThroughSoundsManager);
    Button::DEFAULT_STYLE = {{"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"bold", false}};
    // The layer has to exist by now: layer() answers null for an unknown index, and that null
    // would be bound as the parent. The cursor layer below follows the same rule.
    Context::bindSlot(ToolTip::DEFAULT_PARENT, layer(LayersManager::TOP_LAYER));
    ToolTip::DEFAULT_PADDING = 10;
    ScreensManager::DISPLAY_MODE = ScreensManager::DISPLAY_LIST_MODE;
    SoundsMap::MUSIC_VOLUME = 0.5;
    Context::bindSlot(CustomCursor::CURSORS_LAYER, layer(LayersManager::TOP_LAYER));
    Context::bindSlot(CustomCursor::REGISTRY, std::vector<CustomCursor::Record>{});
    TutorialsModel::TUTORIALS_ENABLED = true;
    CrossPromotionModel::ENABLE_CROSS_PROMOTION = true;
    AlignUtil::ROUND_COORDINATES = true;
    TouchSheet::ROUND_COORDINATES = true;
    TouchSheet::THROW_INERTIA_DELAY = 0.45;
    TouchSheet::MIN_DRAG_DISTANCE = 3;
    TouchSheet::MIN_THROW_DISTANCE = 5;
    BoostersSelector::AUTO_SELECT_BOOSTERS = true;
    AddCurrencyPanel::PAYMENT_TIMEOUT = 0;
    AddLivesPanel::PAYMENT_TIMEOUT = 0;
    SalePanel::PAYMENT_TIMEOUT = 0;
    // A run begins before its first deals panel, which zooms in.
    DealsPanel::startPos.reset();
    LivesModel::ENABLE_LOCAL_NOTIFICATIONS = Context::isMobile();
    // One connection loads the assets one after another on the phone, while the browser build may
    // have six under way at a time.
    Context::assetsManager().assetStore().setNumConnections(Context::isMobile() ? 1 : 6);
}

// Feeding ----------------------------------------------------------------------------

void SetupMap::loadData(const Value& gameData, const Value& initData) {
    // The tables come first because the steps after them read the layout: the tooltip style right
    // below, and later the generic alert.
    loadTables(gameData);
    setToolTipDefaults();
    registerBitmapFonts();
    // Registered before the player is fed, because adoptServerFigure merges the server's figure
    // into this configuration and feedOnceOnMobile reads the store id from it. Registering it
    // afterwards would discard the merged figure.
    Context::registerConfig(ObjectUtil::member(gameData, "CONFIG"));
    Context::langManager().loadLangObjects(ObjectUtil::member(gameData, "LOCALES"));
    Context::assetsManager().registerSkeletalAnimations(ObjectUtil::member(gameData, "ANIMATIONS"));
    loadModels(gameData);
    // Only the exact text "localCache" selects the device records. Any other value, null included,
    // is treated as a reply.
    if (initData == LoadController::LOCAL_CACHE)
        feedFromDevice();
    else
        feedFromReply(initData);
    // Placed after the layout and the language objects are loaded, since the alert takes its
    // styles from the first and its button labels from the second.
    buildGenericAlert();
    UserEvent loaded(UserEvent::USER_LOADED);
    Context::dispatcher()->dispatchEvent(loaded);
    // Set only at the end, so that feedFromReply can still tell the first feeding from a later
    // one. An offline feeding sets it too, and an online reply after that skips feedOnceOnMobile.
    _dataLoaded = true;
}

void SetupMap::loadTables(const Value& gameData) {
    const Value& layout = ObjectUtil::member(gameData, "LAYOUT");
    // A layout that is missing or of another type becomes an empty object, so the lookups meet a
    // table without entries and never a value that is not a table.
    LayoutManager::LAYOUT_DATA = layout.is_object() ? layout : Value::object();
    const Value& filter = ObjectUtil::member(gameData, "REMOTE_ERRORS_FILTER");
    // Only the texts of the list are kept: ["timeout", 5] gives a filter with the single entry
    // "timeout".
    if (filter.is_array()) {
        std::vector<std::string> texts;
        for (const Value& entry : filter)
            if (entry.is_string())
                texts.push_back(entry.get<std::string>());
        LogUtil::REMOTE_ERRORS_FILTER = std::move(texts);
    } else {
        // Clearing the optional keeps "no filter" distinct from an empty list and drops a list
        // left by an earlier feeding.
        LogUtil::REMOTE_ERRORS_FILTER.reset();
    }
    Background::BACKGROUNDS = ObjectUtil::member(gameData, "BACKGROUNDS");
    UserModel::EXPERIENCE_LEVELS = ObjectUtil::member(gameData, "EXPERIENCE_LEVELS");
    GameModel::SCORING = ObjectUtil::member(gameData, "SCORING");
    LifeItem::LIVES_PACKAGES = ObjectUtil::member(gameData, "LIVES_PACKAGES");
    SoundsMap::SOUNDS_CATALOG = soundsCatalogue(ObjectUtil::member(gameData, "SOUNDS"));
}

// Each effect's volume and synchronisation; none without a table, so that
// every sound of the package registers at full volume.
std::optional<SoundsManager::Catalogue> SetupMap::soundsCatalogue(const Value& table) {
    if (!table.is_object())
        return std::nullopt;
    SoundsManager::Catalogue catalogue;
    for (const auto& [name, entry] : table.items()) {
        SoundsManager::CatalogueEntry settings;
        // An entry without a volume keeps the default of CatalogueEntry. A given one is forced
        // into 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0.
        if (const Value& volume = ObjectUtil::member(entry, "volume"); !volume.is_null())
            settings.volume = std::clamp(ValueConvert::toNumber(volume), 0.0, 1.0);
        settings.synch = ValueConvert::truthy(ObjectUtil::member(entry, "synch"));
        catalogue[name] = settings;
    }
    return catalogue;
}

void SetupMap::setToolTipDefaults() {
    ToolTip::DEFAULT_STYLE = LayoutManager::askStyle("ToolTip.txtTip").toObject();
    // The texture may be absent, in which case the default background is cleared to null. This
    // also releases the one that an earlier feeding built from its own assets.
    platform::TexturePtr support = Context::assetsManager().getTexture("toolTip");
    ToolTip::DEFAULT_SCALE9_TEXTURE = support
                                          ? std::make_shared<platform::Scale9Textures>(
                                                support, LayoutManager::askRectangle("ToolTip.support.grid"))
                                          : nullptr;
}

// What every generic alert is made of, in this language and this layout.
void SetupMap::buildGenericAlert() {
    AssetsManager& assets = Context::assetsManager();
    PopUpManager::GenericAlertRecord alert;
    alert.supportTexture = assets.getTexture("panels/alertBack");
    alert.supportGrid = LayoutManager::askRectangle("GenericAlert.support.grid");
    alert.supportLayout = "GenericAlert.support";
    alert.titleStyle = LayoutManager::askStyle("GenericAlert.titleStyle");
    alert.messageStyle = LayoutManager::askStyle("GenericAlert.messageStyle");
    alert.buttonTexture = assets.getTexture("panels/okButton");
    alert.buttonLabelStyle = LayoutManager::askStyle("GenericAlert.genericButton.label");
    // The lookup answers with a pointer, which is null when the layout has no such entry; the
    // buttons then stand without a gap.
    const Value* gap = LayoutManager::ask("GenericAlert.buttonsGap");
    alert.buttonsGap = gap ? ValueConvert::toInt32(*gap) : 0;
    alert.buttonsOffset = LayoutManager::askPoint("GenericAlert.buttonsOffset");
    // The record is stored before it is labelled, because relabelGenericAlert writes into the
    // stored record and not into this local one.
    PopUpManager::GENERIC_ALERT = alert;
    relabelGenericAlert();
}

// Replaces just the four button labels and leaves textures, styles and spacing alone, so new texts
// do not require the alert to be built again. Before the first buildGenericAlert there is no
// record and the call does nothing.
void SetupMap::relabelGenericAlert() {
    if (!PopUpManager::GENERIC_ALERT)
        return;
    const LangManager& lang = Context::langManager();
    PopUpManager::GenericAlertRecord& alert = *PopUpManager::GENERIC_ALERT;
    alert.okButton = lang.getLang("button_ok");
    alert.cancelButton = lang.getLang("button_cancel");
    alert.yesButton = lang.getLang("button_yes");
    alert.noButton = lang.getLang("button_no");
}

// A font is registered once, and only when its glyph texture has loaded.
void SetupMap::registerBitmapFonts() {
    AssetsManager& assets = Context::assetsManager();
    for (const AssetsMap::BitmapFontSource& source : AssetsMap::BITMAP_FONTS) {
        // The order of the two tests matters: the second dereferences the texture, and the first
        // guarantees that there is one. A font skipped for lack of its texture gets another chance
        // at the next feeding.
        if (!assets.hasTexture(source.texture) ||
            hasFontOn(source.fontName, *assets.getTexture(source.texture)))
            continue;
        platform::BitmapFont::Descriptor descriptor;
        std::string error;
        // A descriptor that cannot be read arrives here as empty text. A failed parse is logged
        // and costs only this font; the loop goes on with the next.
        if (!platform::BitmapFont::parse(readPackageFile(source.descriptor), descriptor, error)) {
            LogUtil::log("SetupMap", "bitmap font", source.descriptor, error);
            continue;
        }
        // Copied out before the descriptor is moved, since the order in which call arguments are
        // evaluated is not fixed and the name could otherwise be read after the move. The font is
        // registered under this face while the check above asks for fontName, so the two must
        // agree or the font is registered again at every feeding.
        std::string face = descriptor.face;
        platform::TextField::registerFont(
            face,
            std::make_shared<platform::BitmapFont>(assets.getTexture(source.texture), std::move(descriptor)));
    }
}

// Unlike registerBitmapFonts, this goes by the name alone and does not compare glyph textures. A
// font named "Title" would be read from "/fonts/Title.fnt" below the package path; a failed load
// is logged and the others still load.
void SetupMap::registerPackagedFonts() {
    for (const std::string& font : AssetsMap::PACKAGED_FONTS) {
        if (platform::TextField::hasFont(font))
            continue;
        if (!platform::TextureLoader::loadBitmapFont(AssetsManager::PACKAGE_PATH + "/fonts/" + font + ".fnt"))
            LogUtil::log("SetupMap", "missing font", font);
    }
}

// Runs before either feeding of the player, because those build on what is loaded here:
// feedFromReply, for one, splits the moves of levels that must already be in place.
void SetupMap::loadModels(const Value& gameData) {
    LevelsModel& levels = Context::levelsModel();
    levels.loadLevels(ObjectUtil::member(gameData, "LEVELS"));
    levels.loadAnimations(ObjectUtil::member(gameData, "MAP_ANIMATIONS"));
    levels.loadLocks(ObjectUtil::member(gameData, "LOCKS"));
    levels.loadChests(ObjectUtil::member(gameData, "CHESTS"));
    Context::helpersModel().loadHelpers(ObjectUtil::member(gameData, "HELPERS"));
    Context::endGameLoopModel().loadGameData(gameData);
    Context::tutorialsModel().loadTutorials(ObjectUtil::member(gameData, "TUTORIALS"));
    RigSystemManager::loadData(ObjectUtil::member(gameData, "RIG_SYSTEM_DATA"));
    RigSystemManager::loadEndGameData(ObjectUtil::member(gameData, "END_GAME"));
    // Policy files are loaded in the browser build only, and entries that are not text are dropped
    // from the list.
    if (!Context::isMobile()) {
        std::vector<std::string> policyFiles;
        for (const Value& url : ObjectUtil::member(gameData, "POLICY_FILES"))
            if (url.is_string())
                policyFiles.push_back(url.get<std::string>());
        Context::callsMap().loadPolicyFiles(policyFiles);
    }
}

// After an offline start: the records kept on the device, and the device's clock.
void SetupMap::feedFromDevice() {
    ENABLE_PUSH_NOTIFICATIONS = false;
    StorageManager& storage = Context::storageManager();
    // Copies: each model rewrites its own key of this record as it loads.
    const Value stored = storage.getUserData();
    UserModel& user = Context::userModel();
    // While the models rewrite their keys, flushing is held back, so a half-replaced record is not
    // flushed between two of them. Each path through this section must reach the matching call
    // with false, so an early return must not be added in between.
    storage.setIsFlushingSuspended(true);
    user.loadUserData(ObjectUtil::member(stored, "userData"));
    // The wall clock counts milliseconds and the user record takes seconds, so 12345 becomes 12.
    // The user data has to be loaded first, because the time is written into the user record.
    setUserClock(std::floor(Context::clock().wallMilliseconds() / 1000));
    Context::helpersModel().loadUserHelpers(ObjectUtil::member(stored, "helpers"));
    Context::livesModel().loadLives(ObjectUtil::member(stored, "lives"));
    Context::profileModel().loadProfile(ObjectUtil::member(stored, "profile"));
    Context::tutorialsModel().loadCompletedTutorials(
        ObjectUtil::member(stored, TutorialsModel::DEVICE_KEY.c_str()));
    storage.setIsFlushingSuspended(false);
    Context::endGameLoopModel().loadData(ObjectUtil::member(stored, EndGameLoopModel::DEVICE_KEY.c_str()));
    // No completed level in the stored record counts as a first run, which also covers a device
    // without any record of progress.
    FIRST_RUN = user.maxCompletedLevel() == 0;
    FIRST_RUN_SESSION = FIRST_RUN;
    // The data revision is the one the storage recorded for its game data. No reply has named
    // revisions for graphics and sounds, so those two fall back to 0.
    AssetsManager::DATA_REV = storage.gameDataRev();
    AssetsManager::GRAPHICS_REV = 0;
    SoundsManager::SOUNDS_REV = 0;
}

void SetupMap::feedFromReply(const Value& reply) {
    if (ENABLE_PUSH_NOTIFICATIONS)
        PushNotificationsManager::instance().initNotifications();
    // The statistics start before any model is fed, so that a model reporting during its own
    // loading finds the destinations set.
    initStats(ObjectUtil::member(reply, "config"));
    // Before the other models: their buttons ask it for placements.
    Context::adMediationModel().load(reply);
    StorageManager& storage = Context::storageManager();
    storage.setIsFlushingSuspended(true);
    const Value& userData = ObjectUtil::member(reply, "userData");
    UserModel& user = Context::userModel();
    // The loading chain takes only replies that name the player.
    if (const Value& userId = ObjectUtil::member(userData, "userId"); userId.is_string())
        user.setUserId(userId.get<std::string>());
    user.loadUserData(userData);
    // The server's clock is used here, where the offline feeding relies on the device's. It
    // follows loadUserData because setUserClock needs the user record to exist.
    setUserClock(ValueConvert::toNumber(ObjectUtil::member(reply, "currentTime")));
    loadSocialRecords(reply);
    Context::helpersModel().loadUserHelpers(ObjectUtil::member(reply, "helpers"));
    Context::livesModel().loadLives(ObjectUtil::member(reply, "lives"));
    Context::profileModel().loadProfile(ObjectUtil::member(reply, "profile"));
    Context::tutorialsModel().loadCompletedTutorials(ObjectUtil::member(reply, "tutorials"));
    storage.setIsFlushingSuspended(false);
    Context::endGameLoopModel().loadData(ObjectUtil::member(reply, "endGame"));
    Context::productsModel().loadProducts(ObjectUtil::member(reply, "products"));
    Context::dailyBonusModel().loadDailyBonus(ObjectUtil::member(reply, "dailyBonus"));
    loadCrossPromotion(reply);
    const Value& revisions = ObjectUtil::member(reply, "revisions");
    // Only text counts as a version. A number or a missing member gives an empty optional, which
    // also clears the value of an earlier reply.
    auto text = [](const Value& value) -> std::optional<std::string> {
        if (value.is_string())
            return value.get<std::string>();
        return std::nullopt;
    };
    MIN_REQUIRED_VERSION = text(ObjectUtil::member(revisions, "minRequiredVersion"));
    RECOMMENDED_VERSION = text(ObjectUtil::member(revisions, "recommendedVersion"));
    NOTIFICATION = ObjectUtil::member(reply, "notification");
    IS_BUYER = ValueConvert::truthy(ObjectUtil::member(reply, "isBuyer"));
    // The split figures must be read before splitMoves below applies them. They are read for every
    // player, but the levels are split only for a buyer.
    readBuyerMoves(reply);
    if (IS_BUYER)
        Context::levelsModel().splitMoves();
    SHOW_NEW_PLAYER_SALE = ValueConvert::truthy(ObjectUtil::member(reply, "showNewPlayerSale"));
    // The rules live as long as the run; an offline start leaves them as they were.
    Context::bindSlot(AutoPopController::AUTO_POP, ObjectUtil::member(reply, "autoPop"));
    applySocialSwitches(ObjectUtil::member(reply, "config"));
    if (Context::isMobile() && !_dataLoaded)
        feedOnceOnMobile(reply);
}

// The analytics destinations the reply names; only an online start has them.
void SetupMap::initStats(const Value& config) {
    // A missing or non-text address becomes an empty string, and initStats is called all the same.
    auto text = [&config](const char* key) {
        const Value& value = ObjectUtil::member(config, key);
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    const bool browserCompatible = ValueConvert::truthy(ObjectUtil::member(config, "isBrowserAWSCompat"));
    StatsController& stats = Context::statsController();
    // The callback keeps a reference to the controller, so the controller must outlive the start
    // it is waiting for. Pinging begins from this callback and not directly after the call.
    stats.initStats(text("awsInitEndpoint"), text("awsRelayEndpoint"), browserCompatible,
                    [&stats] { stats.startOnlinePinging(); });
    Context::xPromoStatsController().initStats(text("awsXpromoInitEndpoint"), text("awsXpromoRelayEndpoint"),
                                               browserCompatible);
}

void SetupMap::setUserClock(double seconds) {
    // Without a user record there is nowhere to put the time and the call has no effect. A time
    // that is not a number is stored as 0, because NaN would spread through every later
    // calculation with it.
    if (const auto& record = Context::userModel().user())
        record->setCurrentTime(std::isnan(seconds) ? 0 : seconds);
}

void SetupMap::readBuyerMoves(const Value& reply) {
    const Value& modifier = ObjectUtil::member(reply, "splitModifier");
    std::string text = modifier.is_null() ? "" : ValueConvert::textForm(modifier);
    // Without a modifier the two static figures keep their earlier values; they are not reset to
    // zero.
    if (text.empty())
        return;
    // The text is a percentage, optionally followed by a hyphen and a maximum. "30-5" gives 30 and
    // 5. "30" has no hyphen, so the first part is the whole text and the maximum becomes 0.
    std::size_t hyphen = text.find('-');
    LevelsModel::movesSplitPercent = ValueConvert::parseNumber(text.substr(0, hyphen));
    LevelsModel::movesSplitMax =
        hyphen == std::string::npos
            ? 0
            : ValueConvert::toInt32(StringUtil::leadingNumber(text.substr(hyphen + 1)));
}

void SetupMap::loadSocialRecords(const Value& reply) {
    const Value& fbData = ObjectUtil::member(reply, "fbData");
    FriendsModel& friends = Context::friendsModel();
    friends.loadGameFriends(ObjectUtil::member(fbData, "appFriends"));
    friends.loadInvitableFriends(ObjectUtil::member(fbData, "invitableFriends"));
    Context::helpersModel().registerMessages(ObjectUtil::member(fbData, "gifts"));
}

void SetupMap::applySocialSwitches(const Value& config) {
    // Read as a number because it selects a mode, whereas the life gift below is a plain switch. A
    // reply without these members resets both instead of keeping the earlier values.
    FriendsModel::SELECT_ALL_FRIENDS_MODE =
        ValueConvert::toInt32(ObjectUtil::member(config, "selectAllFriends"));
    HelpersModel::ENABLE_LIFE_GIFT = ValueConvert::truthy(ObjectUtil::member(config, "enableLifeGift"));
    adoptServerFigure(config, "MERGE_GUEST_BONUS");
}

// A figure the server pays by (the coins for joining a social account) is
// promised by the panels too, so the server's own figure replaces the game
// data's copy when the reply carries one.
void SetupMap::adoptServerFigure(const Value& config, const std::string& key) {
    const Value& figure = ObjectUtil::member(config, key.c_str());
    // Only a real number replaces the game data's figure; the text "80" is ignored and the
    // existing figure stays.
    if (!figure.is_number())
        return;
    // registerConfig receives a whole configuration, so the figure is merged into a copy to
    // preserve the other keys. With {"A": 1, "MERGE_GUEST_BONUS": 50} and a server figure of 80, A
    // stays 1 and the bonus becomes 80. If no configuration object is registered, the copy starts
    // empty.
    Value merged = Context::config().is_object() ? Context::config() : Value::object();
    merged[key] = figure;
    Context::registerConfig(std::move(merged));
}

void SetupMap::loadCrossPromotion(const Value& reply) {
    const Value& endpoint = ObjectUtil::member(ObjectUtil::member(reply, "config"), "crossPromoEndpoint");
    // The model is called even without an endpoint, with an empty address, so it learns of each
    // online feeding.
    Context::crossPromotionModel().loadCrossPromoData(endpoint.is_string() ? endpoint.get<std::string>()
                                                                           : "");
}

// Steps taken by the first feeding of a run only, and only when it is an online one.
void SetupMap::feedOnceOnMobile(const Value& reply) {
    Context::adsModel().loadAdsConfig(ObjectUtil::member(reply, "ads"));
    // Again, so that the tags carry the buyer flag of this reply.
    if (ENABLE_PUSH_NOTIFICATIONS)
        PushNotificationsManager::instance().initNotifications();
    // There may be no rating object, or one that this device does not support. Both end the
    // method, so steps that do not concern the rating belong above this point.
    platform::StoreRating* rating = Context::callsMap().storeRating();
    if (!rating || !rating->supported())
        return;
    if (PLATFORM != ViewUtil::IOS_SYSTEM) {
        rating->setApplicationId(ANDROID_APPLICATION_ID);
        return;
    }
    // Taken from the registered configuration, not from the reply. The text conversion below
    // accepts an id written either as a number or as text.
    const Value& appleId = ObjectUtil::member(Context::config(), "APPLE_APP_ID");
    if (appleId.is_null())
        LogUtil::log("SetupMap", "no APPLE_APP_ID in CONFIG", "the store rating has no application id");
    else
        rating->setApplicationId(ValueConvert::textForm(appleId));
}

// Maps the device model to a fixed offset, 0 for a model it does not list. The first group is
// matched exactly, case included, so "Pixel 6" gives -100 but "pixel 6" gives 0.
int32_t SetupMap::device_div() {
    std::string model = ViewUtil::getMobileDeviceInfo().model();
    OnScreenLogger::log("deviceInfo.model", model);
    for (const char* raised : {"SM-A205W", "Pixel 6a", "Pixel 6", "21081111RG"})
        if (model == raised)
            return -100;
    std::string lower = model;
    // The last model is compared in lower case, so "FIG-LX1" and "fig-lx1" both give -50. The
    // lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "fig-lx1" ? -50 : 0;
}

}  // namespace dromly

#include "single/controller/SetupMap.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/ui/CustomCursor.h"
#include "core/ui/Panel.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/model/LivesModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/game/runtime/BoardRuntime.h"

namespace dromly {

namespace {

// Buttons and panels sound through the game's one sound manager; one alive
// after the locator is gone, or in a run without sound, stays silent.
void playThroughSoundsManager(const std::string& soundId, double volume) {
    if (!Context::hasInstance())
        return;
    if (auto sounds = Context::registry().find<SoundsManager>())
        sounds->playSound(soundId, volume);
}

std::shared_ptr<platform::DisplayObjectContainer> layer(int32_t index) {
    platform::Sprite* found = Context::layersManager().getLayer(index);
    if (!found)
        return nullptr;
    return std::static_pointer_cast<platform::DisplayObjectContainer>(found->sharedFromThis());
}

}  // namespace

void SetupMap::basicSetup() {
    VERSION = "v10.0.680";
    GAME_NAME = "dromly";
    STORAGE_NAME = "com.tolvane.DromlySO";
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
    ENABLE_PUSH_NOTIFICATIONS = true;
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
    UserModel::LOCKS_CURRENCY = "coins";
    UserModel::STARS_CURRECY = "coins";
    UserModel::ACTIVE_TIME_CURRENCY = "coins";
    UserModel::RATE_GAME_CURRENCY = "coins";
    UserModel::ENABLE_ACTIVE_TIME_AWARD = false;
    MAX_FUNNEL_LEVEL = 31;
    // The game draws its board; the level runner turns this off.
    BoardRuntime::HAS_VIEW = true;
}

void SetupMap::genericSetup() {
    REGISTERED_GUEST_PREFIX = "GUEST";
    ServiceCaller::BATCH_ENDPOINT = "processCalls";
    ServiceCaller::ROUTER_FILE = "";
    LogUtil::BROWSER_CONSOLE_LOGGING = DEBUG && !Context::isMobile();
    LogUtil::setIsMobile(Context::isMobile());
    LogUtil::setVer(VERSION);
    StorageManager::UNIDENTIFIED_ACCOUNT = "unidentified";
    ScreensManager::LOADING_POLICY = ScreensManager::LAZY_LOADING;
    Panel::PANEL_FADE_TIME = 0.1;
    ScreensManager::DISPLAY_MODE = ScreensManager::DISPLAY_LIST_MODE;
    TutorialsModel::TUTORIALS_ENABLED = true;
    AlignUtil::ROUND_COORDINATES = true;
    PopUpManager::BACKGROUND_SCREEN_COLOR = 0;
    PopUpManager::BACKGROUND_SCREEN_ALPHA = 0.55;
    Context::bindSlot(PopUpManager::SOUNDS_MANAGER, playThroughSoundsManager);
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    Button::DEFAULT_STYLE = {{"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"bold", false}};
    Context::bindSlot(Button::DEFAULT_SOUNDS_MANAGER, playThroughSoundsManager);
    Context::bindSlot(ToolTip::DEFAULT_PARENT, layer(LayersManager::TOP_LAYER));
    ToolTip::DEFAULT_PADDING = 10;
    Context::bindSlot(CustomCursor::CURSORS_LAYER, layer(LayersManager::TOP_LAYER));
    LivesModel::ENABLE_LOCAL_NOTIFICATIONS = Context::isMobile();
    Context::assetsManager().assetStore().setNumConnections(Context::isMobile() ? 1 : 6);
    Context::bindSlot(Panel::ASSETS_MANAGER, &Context::assetsManager());
}

}  // namespace dromly

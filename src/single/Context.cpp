/*
 * Holds the one locator of a run and answers for it through static functions. The constructor
 * publishes itself, binds the framework's slots, fills the registry, runs the settings and starts
 * loading, in that order, because each step may already ask the locator for what came before. The
 * accessors go through instance(), which throws when there is no locator, and the manager and
 * model ones also throw when their service is not registered. Teardown runs backwards: services
 * first, then the slots, and the instance pointer last.
 */
#include "single/Context.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/device/Device.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "single/GameBase.h"
#include "single/controller/CallsMap.h"
#include "single/controller/EventsMap.h"
#include "single/controller/InjectorMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/TutorialEvent.h"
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
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"

namespace dromly {

Context::Context(GameApp& root, GameBase& nativeRoot) : _root(root), _nativeRoot(nativeRoot) {
    // Checked before anything is touched, so a second locator fails without disturbing the first.
    if (_instance)
        throw std::logic_error("Context: the locator exists already");
    // Must come before the steps below: bindSlot, stage() and loadController() all reach this
    // object through the static pointer.
    _instance = this;
    try {
        bindFrameworkSlots();
        InjectorMap(_registry, nativeRoot).fill();
        SetupMap::gameSetup();
        SetupMap::genericSetup();
        // Needs the registry filled, since loadController() throws when its service is not
        // registered.
        loadController().startLoadingChain();
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the half-built locator is
        // taken down here. Otherwise _instance would point at a dead object and the slots would
        // stay bound.
        release();
        throw;
    }
}

Context::~Context() {
    release();
}

// Made first, so that every service may tween, play clips and send from
// its constructor on.
void Context::bindFrameworkSlots() {
    // Each binding also records how to empty the slot again, which release() plays back.
    bindSlot(AlignUtil::TWEENER, &_nativeRoot.tweener());
    bindSlot(ViewUtil::JUGGLER, &stage().juggler());
    bindSlot(&ServiceCaller::setHttpClient, _nativeRoot.services().http);
}

void Context::release() {
    // Services may still ask the locator, and use the slots, while they go.
    _registry.clear();
    // The slots are emptied in the reverse order of binding. Each entry is moved out and popped
    // before it runs, so the list is already consistent while the release executes.
    while (!_slotReleases.empty()) {
        auto release = std::move(_slotReleases.back());
        _slotReleases.pop_back();
        release();
    }
    // Cleared last, because the static accessors throw without it and services may call them while
    // they are destroyed.
    _instance = nullptr;
}

// The single gate for accessors that need a running locator; hasInstance() and dispatcher() test
// the pointer themselves and do not throw.
Context& Context::instance() {
    if (!_instance)
        throw std::logic_error("Context: there is no locator yet");
    return *_instance;
}

// Static and independent of the instance, so isMobile() can be answered before the locator is
// made.
void Context::registerEnvironment(const std::string& environment) {
    _environment = environment;
}

void Context::registerConfig(platform::Value config) {
    instance()._config = std::move(config);
}

// A reference to the stored value, not a copy: the next registerConfig replaces what it refers to.
const platform::Value& Context::config() {
    return instance()._config;
}

const platform::Value& Context::configValue(const std::string& key) {
    // One lasting null to refer to, so that a missing key can still be answered by reference.
    static const platform::Value none;
    const platform::Value& config = Context::config();
    if (!config.is_object())
        return none;
    auto found = config.find(key);
    return found == config.end() ? none : *found;
}

// Gives null instead of throwing, for callers that may run before the locator or after it; they
// must test the result.
platform::EventDispatcher* Context::dispatcher() {
    return _instance ? &_instance->_root : nullptr;
}

GameApp& Context::root() {
    return instance()._root;
}

GameBase& Context::nativeRoot() {
    return instance()._nativeRoot;
}

platform::Stage& Context::stage() {
    return nativeRoot().framework().stage();
}

// Shares ownership of the stage, where stage() only lends a reference.
std::shared_ptr<platform::Stage> Context::sharedStage() {
    return nativeRoot().framework().stagePtr();
}

platform::NativeStage& Context::nativeStage() {
    return nativeRoot().nativeStage();
}

platform::Clock& Context::clock() {
    return nativeRoot().clock();
}

platform::Tweener& Context::tweener() {
    return nativeRoot().tweener();
}

ServiceRegistry& Context::registry() {
    return instance()._registry;
}

const PlatformServices& Context::platformServices() {
    return nativeRoot().services();
}

// This accessor and the similar ones below look a service up by its type. The string serves only
// the message of the exception thrown when nothing is registered.
AssetsManager& Context::assetsManager() {
    return service<AssetsManager>("AssetsManager");
}

StorageManager& Context::storageManager() {
    return service<StorageManager>("StorageManager");
}

LayersManager& Context::layersManager() {
    return service<LayersManager>("LayersManager");
}

ScreensManager& Context::screensManager() {
    return service<ScreensManager>("ScreensManager");
}

PopUpManager& Context::popUpManager() {
    return service<PopUpManager>("PopUpManager");
}

SoundsManager& Context::soundsManager() {
    return service<SoundsManager>("SoundsManager");
}

SoundsMap& Context::soundsMap() {
    return service<SoundsMap>("SoundsMap");
}

LangManager& Context::langManager() {
    return service<LangManager>("LangManager");
}

EventsMap& Context::eventsMap() {
    return service<EventsMap>("EventsMap");
}

CallsMap& Context::callsMap() {
    return service<CallsMap>("CallsMap");
}

// Two services of this type are registered side by side, so the name decides which one is
// returned.
StatsController& Context::statsController() {
    return service<StatsController>("StatsController", StatsController::DEFAULT_INSTANCE);
}

StatsController& Context::xPromoStatsController() {
    return service<StatsController>("StatsController", StatsController::XPROMO_INSTANCE);
}

ServiceCaller& Context::serviceCaller() {
    return service<ServiceCaller>("ServiceCaller");
}

LoadController& Context::loadController() {
    return service<LoadController>("LoadController");
}

UserModel& Context::userModel() {
    return service<UserModel>("UserModel");
}

FriendsModel& Context::friendsModel() {
    return service<FriendsModel>("FriendsModel");
}

HelpersModel& Context::helpersModel() {
    return service<HelpersModel>("HelpersModel");
}

LivesModel& Context::livesModel() {
    return service<LivesModel>("LivesModel");
}

LevelsModel& Context::levelsModel() {
    return service<LevelsModel>("LevelsModel");
}

GameModel& Context::gameModel() {
    return service<GameModel>("GameModel");
}

DailyBonusModel& Context::dailyBonusModel() {
    return service<DailyBonusModel>("DailyBonusModel");
}

TutorialsModel& Context::tutorialsModel() {
    return service<TutorialsModel>("TutorialsModel");
}

ProfileModel& Context::profileModel() {
    return service<ProfileModel>("ProfileModel");
}

ProductsModel& Context::productsModel() {
    return service<ProductsModel>("ProductsModel");
}

CrossPromotionModel& Context::crossPromotionModel() {
    return service<CrossPromotionModel>("CrossPromotionModel");
}

AdsModel& Context::adsModel() {
    return service<AdsModel>("AdsModel");
}

EndGameLoopModel& Context::endGameLoopModel() {
    return service<EndGameLoopModel>("EndGameLoopModel");
}

AdMediationModel& Context::adMediationModel() {
    return service<AdMediationModel>("AdMediationModel");
}

// The web build counts as online without asking. So does a device that cannot report its network,
// because otherwise its player would be locked out of everything that needs a connection.
bool Context::isOnline() {
    if (!isMobile())
        return true;
    platform::Device& device = nativeRoot().device();
    return device.networkInfoSupported() ? device.reachable() : true;
}

bool Context::getIsUnidentified() {
    return userModel().userId() == StorageManager::UNIDENTIFIED_ACCOUNT;
}

bool Context::isRegisteredGuest() {
    return isMobile() && userModel().userId().find(SetupMap::REGISTERED_GUEST_PREFIX) != std::string::npos;
}

bool Context::isFBConnected() {
    // The token is tested for presence before its content. A player with a good token still reads
    // as not connected while offline, because isOnline() is part of the answer.
    const auto& token = userModel().token();
    return isOnline() && token && !token->empty();
}

bool Context::isLandscape() {
    if (!isMobile())
        return true;
    const platform::Stage& s = stage();
    // A square stage counts as landscape.
    return s.stageWidth() >= s.stageHeight();
}

bool Context::isPhone() {
    // Judged by the full screen and not the stage, so the scaling of the virtual stage does not
    // affect the answer.
    const platform::NativeStage& native = nativeStage();
    return ViewUtil::getMobileDeviceType(native.fullScreenWidth(), native.fullScreenHeight()) ==
           ViewUtil::PHONE;
}

platform::Value Context::pageParameters() {
    const platform::Value& parameters = nativeStage().parameters();
    // Returned by value, so callers may change their copy without touching the stage's parameters.
    return parameters.is_object() ? parameters : platform::Value::object();
}

bool Context::fullscreen() {
    return nativeStage().fullScreen();
}

void Context::setFullscreen(bool on) {
    nativeStage().setFullScreen(on);
    TutorialEvent event(TutorialEvent::CLOSE_TUTORIAL);
    // Sent for entering and for leaving alike, on the root, which is the same bus dispatcher()
    // hands out.
    root().dispatchEvent(event);
}

}  // namespace dromly

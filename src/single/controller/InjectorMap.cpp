/*
 * Builds the services and models and puts them into the registry, writing a log line for each.
 * mapCore keeps some of the new instances in local variables, because later constructors take them
 * as raw pointers or references. What can change after start-up, such as the base path or the
 * online state, is passed as a function and read when it is needed. The models follow once the
 * core is complete.
 */
#include "single/controller/InjectorMap.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/MobileStorageManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/ServiceRegistry.h"
#include "single/controller/CallsMap.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/controller/StatsController.h"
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

// Creates nothing yet. Both references are kept, so the registry and the root must outlive this
// object.
InjectorMap::InjectorMap(ServiceRegistry& registry, GameBase& nativeRoot)
    : _registry(registry), _nativeRoot(nativeRoot) {}

// The stage, the clock, the root and the bus must be in Context before this runs; EventsMap's
// constructor, for one, throws without a dispatcher. mapVOs and mapGUI have empty bodies, so the
// registrations come from the other two steps.
void InjectorMap::fill() {
    mapCore();
    mapVOs();
    mapModel();
    mapGUI();
}

// The type of the pointer passed in becomes the type the instance is registered under. The body
// stands here and not in the header, so a subclass in another source file cannot call it with new
// types unless the definition is moved to where that file sees it.
template <class T>
void InjectorMap::map(std::shared_ptr<T> instance, const std::string& label, const std::string& name) {
    _registry.add<T>(std::move(instance), label, name);
    LogUtil::log("InjectorMap", "registered", label);
}

void InjectorMap::mapCore() {
    auto assets = std::make_shared<AssetsManager>(Context::stage(), Context::clock());
    map(assets, "AssetsManager");
    auto layers = std::make_shared<LayersManager>(&Context::root());
    map(layers, "LayersManager");
    // The two functions below hold this plain pointer and do not keep the assets manager alive. It
    // has to outlast the screens manager that calls them.
    AssetsManager* loader = assets.get();
    ScreensManager::AssetsLoader screenAssets{
        [loader](const ScreensManager::AssetList& paths, std::function<void()> onComplete) {
            return loader->loadAssets(paths, std::move(onComplete));
        },
        [loader](const ScreensManager::AssetList& paths) { loader->removeAssets(paths); }};
    map(std::make_shared<ScreensManager>(layers.get(), Context::root(), std::move(screenAssets),
                                         LayersManager::SCREENS_LAYER),
        "ScreensManager");
    // Open panels are placed anew on a resize only on mobile: the web page
    // keeps its size.
    map(std::make_shared<PopUpManager>(layers.get(), Context::root(), Context::tweener(),
                                       LayersManager::PANELS_LAYER, Context::isMobile()),
        "PopUpManager");

    // Declared as the base type so that both builds register under StorageManager and are looked
    // up the same way, whichever class was created.
    std::shared_ptr<StorageManager> storage;
    if (Context::isMobile())
        storage = std::make_shared<MobileStorageManager>(SetupMap::STORAGE_NAME);
    else
        storage = std::make_shared<StorageManager>(SetupMap::STORAGE_NAME);
    map<StorageManager>(storage, "StorageManager");
    // Sound addresses start from the asset manager's base path.
    auto sounds = std::make_shared<SoundsManager>(Context::clock(), Context::platformServices().mixer,
                                                  [] { return AssetsManager::BASE_PATH; });
    // The function passed above reads BASE_PATH each time it is called. LoadController assigns
    // that path only later, so a string copied here would keep the early value.
    map(sounds, "SoundsManager");
    map(std::make_shared<LangManager>(), "LangManager");
    // Before every model and view, so its listener is the first of every id.
    map(std::make_shared<EventsMap>(Context::dispatcher()), "EventsMap");
    // Takes the sounds and the storage by reference, so both must be created above this line and
    // must not go away before it does.
    map(std::make_shared<SoundsMap>(Context::root(), *sounds, *storage), "SoundsMap");
    map(std::make_shared<CallsMap>(Context::platformServices()), "CallsMap");
    // Two instances of one type, told apart only by the third argument. Their log lines look the
    // same, because the label is what gets written.
    map(std::make_shared<StatsController>(), "StatsController", StatsController::DEFAULT_INSTANCE);
    map(std::make_shared<StatsController>(), "StatsController", StatsController::XPROMO_INSTANCE);

    // The caller gets functions instead of values: the user data, the way to save it, and the test
    // for an unidentified or offline player. Each asks Context at the moment of the call, so a
    // later sign-in or a lost connection is noticed.
    map(std::make_shared<ServiceCaller>(
            []() -> platform::Value& { return Context::storageManager().getUserData(); },
            [] { Context::storageManager().flushData(); },
            [] { return Context::isUnidentified() || !Context::isOnline(); }),
        "ServiceCaller");
    // Only creates the controller. Loading begins with startLoadingChain.
    map(std::make_shared<LoadController>(), "LoadController");
}

// LoadController reaches the user and cross-promotion models through Context while it loads, so
// this step has to be done before the loading chain starts. Some models take the clock as an
// argument, the others are built without one.
void InjectorMap::mapModel() {
    map(std::make_shared<UserModel>(), "UserModel");
    map(std::make_shared<FriendsModel>(Context::clock()), "FriendsModel");
    map(std::make_shared<HelpersModel>(Context::clock()), "HelpersModel");
    map(std::make_shared<LivesModel>(), "LivesModel");
    map(std::make_shared<LevelsModel>(), "LevelsModel");
    map(std::make_shared<GameModel>(), "GameModel");
    map(std::make_shared<ProfileModel>(Context::clock()), "ProfileModel");
    map(std::make_shared<DailyBonusModel>(Context::clock()), "DailyBonusModel");
    map(std::make_shared<TutorialsModel>(), "TutorialsModel");
    map(std::make_shared<ProductsModel>(), "ProductsModel");
    map(std::make_shared<CrossPromotionModel>(), "CrossPromotionModel");
    map(std::make_shared<AdsModel>(), "AdsModel");
    map(std::make_shared<EndGameLoopModel>(), "EndGameLoopModel");
    map(std::make_shared<AdMediationModel>(), "AdMediationModel");
}

}  // namespace dromly

#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/value/Value.h"
#include "single/PlatformServices.h"
#include "single/ServiceRegistry.h"

namespace platform {
class Clock;
class Device;
class EventDispatcher;
class NativeStage;
class Stage;
class Tweener;
}  // namespace platform

namespace dromly {

class GameApp;
class GameBase;
class AssetsManager;
class StorageManager;
class SoundsManager;
class SoundsMap;
class LangManager;
class LayersManager;
class ScreensManager;
class PopUpManager;
class ServiceCaller;
class EventsMap;
class CallsMap;
class StatsController;
class LoadController;
class UserModel;
class FriendsModel;
class HelpersModel;
class LivesModel;
class LevelsModel;
class GameModel;
class DailyBonusModel;
class TutorialsModel;
class ProductsModel;
class ProfileModel;
class CrossPromotionModel;
class AdsModel;
class EndGameLoopModel;
class AdMediationModel;

// The service locator: one instance of every manager, controller and model
// for the whole run, and the questions every component asks (mobile build?
// online? which kind of player?). The display root creates it when it first
// joins the stage; before that only the environment, `hasInstance` and
// `dispatcher` may be asked.
class Context {
public:
    static inline const std::string WEB_ENVIRONMENT = "webEnvironment";
    static inline const std::string MOBILE_ENVIRONMENT = "mobileEnvironment";

    // Becomes the instance, fills the registry, runs the start-up settings
    // and starts the loading chain. There is only ever one. Until it goes, the framework's
    // tweens run on its tweener, clips on the stage's juggler and requests
    // on the shell's HTTP client.
    Context(GameApp& root, GameBase& nativeRoot);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static void registerEnvironment(const std::string& environment);
    static const std::string& environment() { return _environment; }
    static void registerConfig(platform::Value config);
    // The game data's CONFIG; null until the first feeding.
    static const platform::Value& config();
    // One key of the CONFIG; null while there is none or it lacks the key.
    static const platform::Value& configValue(const std::string& key);

    static bool hasInstance() { return _instance != nullptr; }
    // The bus; none while there is no locator.
    static platform::EventDispatcher* dispatcher();
    static GameApp& root();
    static GameBase& nativeRoot();
    static platform::Stage& stage();
    static std::shared_ptr<platform::Stage> sharedStage();
    static platform::NativeStage& nativeStage();
    static platform::Clock& clock();
    // Every tween and view-delayed call runs on this one, on the frame clock.
    static platform::Tweener& tweener();
    static ServiceRegistry& registry();
    // The runtime's services as the shell was handed them.
    static const PlatformServices& platformServices();

    // Sets a class-wide slot (a static setting that holds a service or an
    // object of this run) and empties it again when the locator goes, after
    // every registered service: no slot outlives what it points at. Every
    // such slot is set this way, the ones behind a setter too.
    template <class Slot, class Given>
    static void bindSlot(Slot& slot, Given&& value) {
        slot = std::forward<Given>(value);
        instance()._slotReleases.push_back([&slot] { slot = Slot{}; });
    }
    template <class Held>
    static void bindSlot(void (*set)(Held), std::decay_t<Held> value) {
        set(std::move(value));
        instance()._slotReleases.push_back([set] { set(std::decay_t<Held>{}); });
    }
    // A slot filled on first use: bound while a locator is up, so it goes
    // with the run that filled it; else only set.
    template <class Slot, class Given>
    static void bindSlotIfRunning(Slot& slot, Given&& value) {
        if (hasInstance())
            bindSlot(slot, std::forward<Given>(value));
        else
            slot = std::forward<Given>(value);
    }

    // The registered instance of T, else a fresh one on every call.
    template <class T>
    static std::shared_ptr<T> instantiate() {
        if (auto found = registry().find<T>())
            return found;
        return std::make_shared<T>();
    }

    static AssetsManager& assetsManager();
    static LayersManager& layersManager();
    static ScreensManager& screensManager();
    static PopUpManager& popUpManager();
    static StorageManager& storageManager();
    static SoundsManager& soundsManager();
    static SoundsMap& soundsMap();
    static LangManager& langManager();
    static EventsMap& eventsMap();
    static CallsMap& callsMap();
    // The "default" analytics instance.
    static StatsController& statsController();
    // The cross-promotion analytics instance.
    static StatsController& xPromoStatsController();
    static ServiceCaller& serviceCaller();
    static LoadController& loadController();
    static UserModel& userModel();
    static FriendsModel& friendsModel();
    static HelpersModel& helpersModel();
    static LivesModel& livesModel();
    static LevelsModel& levelsModel();
    static GameModel& gameModel();
    static DailyBonusModel& dailyBonusModel();
    static TutorialsModel& tutorialsModel();
    static ProductsModel& productsModel();
    static ProfileModel& profileModel();
    static CrossPromotionModel& crossPromotionModel();
    static AdsModel& adsModel();
    static EndGameLoopModel& endGameLoopModel();
    static AdMediationModel& adMediationModel();

    // Available before the instance exists.
    static bool isMobile() { return _environment == MOBILE_ENVIRONMENT; }
    static bool isOnline();
    static bool isUnidentified() { return getIsUnidentified(); }
    static bool getIsUnidentified();
    static bool isRegisteredGuest();
    static bool isFBConnected();
    static bool isLandscape();
    static bool isPhone();
    // Never null: an empty object when the page gave nothing.
    static platform::Value pageParameters();
    static bool fullscreen();
    // Also closes any tutorial on screen.
    static void setFullscreen(bool on);

private:
    static Context& instance();
    void bindFrameworkSlots();
    void release();
    template <class T>
    static T& service(const char* label, const std::string& name = {}) {
        T* found = registry().get<T>(name);
        if (!found)
            throw std::logic_error(std::string("Context: ") + label + " is not registered");
        return *found;
    }

    static inline Context* _instance = nullptr;
    static inline std::string _environment;

    GameApp& _root;
    GameBase& _nativeRoot;
    ServiceRegistry _registry;
    platform::Value _config;
    std::vector<std::function<void()>> _slotReleases;
};

}  // namespace dromly

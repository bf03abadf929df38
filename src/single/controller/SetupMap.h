#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/managers/SoundsManager.h"
#include "platform/value/Value.h"

namespace dromly {

// The build switches and the values of the current run, all static and set
// before first use. `basicSetup` runs in the shell before the display
// framework exists; `gameSetup` and `genericSetup` run in the locator once
// every service is registered.
class SetupMap {
public:
    // Values that belong to a deployment rather than to the game: they come
    // from the command line or the environment and are copied into their
    // switches by `basicSetup`. None is built in.
    // The ad-mediation service's account: an application id and the zones
    // of interstitials and rewarded videos, one set per phone system. The
    // defaults name no account; a build takes its own from the environment.
    struct AdAccounts {
        std::string androidApplicationId = "android-application";
        std::string iosApplicationId = "ios-application";
        std::string androidInterstitialZone = "android-interstitial";
        std::string androidRewardedZone = "android-rewarded";
        std::string iosInterstitialZone = "ios-interstitial";
        std::string iosRewardedZone = "ios-rewarded";
    };
    struct Deployment {
        std::string apiPath;
        // Taken instead of `apiPath` while DEBUG_API is on.
        std::string developmentApiPath;
        std::string key;
        std::string cipherKey;
        std::string integrationServer;
        std::string contactUsMail;
        AdAccounts ads;
    };
    // Defined after the class: its nested defaults must be complete first.
    static Deployment DEPLOYMENT;

    // Identity and stage.
    static inline std::string VERSION = "v10.0.680";
    static inline std::string GAME_NAME;
    // The store's id of the Android application, which the rating prompt rates.
    static inline const std::string ANDROID_APPLICATION_ID = "com.tolvane.dromly";
    static inline std::string STORAGE_NAME;
    static inline std::string PLATFORM;
    static inline std::string REGISTERED_GUEST_PREFIX;
    static inline std::string INTEGRATION_SERVER;
    static inline std::string CONTACT_US_MAIL;
    static inline int32_t STAGE_WIDTH_MOBILE_PORTRAIT = 0;
    static inline int32_t STAGE_HEIGHT_MOBILE_LANDSCAPE = 0;
    static inline int32_t STAGE_WIDTH_WEB = 0;
    static inline int32_t STAGE_HEIGHT_WEB = 0;
    static inline int32_t MAX_APP_SUSPENDED_TIME = 0;
    static inline int32_t MAX_MAP_SLICE_ATLAS_NO = 5;

    // Debug and features.
    static inline bool DEBUG = false;
    static inline bool DEBUG_API = false;
    static inline bool DEBUG_LOCAL_ASSETS = false;
    static inline bool DEBUG_MEDIATION_ADS = false;
    static inline bool IS_SIMULATOR = false;
    static inline bool DESKTOP_SIMULATOR = false;
    static inline bool SHOW_FPS = false;
    static inline bool OPTIMIZE_LOADING_TIME = false;
    static inline bool AUTO_WIN_EVERY_LEVEL = false;
    static inline bool SEND_STATS = false;
    static inline bool LOG_ERRORS_REMOTELY = false;
    static inline bool ENABLE_PUSH_NOTIFICATIONS = false;
    static inline bool ENABLE_LOCAL_NOTIFICATIONS = false;
    static inline bool ENABLE_LOCAL_NOTIFICATIONS_WHEN_ACTIVE = false;
    static inline int32_t MAX_FUNNEL_LEVEL = 0;

    // Values of the current run.
    static inline bool FIRST_RUN = false;
    static inline bool FIRST_RUN_SESSION = false;
    static inline bool IS_BUYER = false;
    static inline std::optional<std::string> EXPERIMENT_ID;
    static inline std::optional<std::string> REMOTE_BASE_PATH;
    static inline std::optional<std::string> MIN_REQUIRED_VERSION;
    static inline std::optional<std::string> RECOMMENDED_VERSION;
    static inline platform::Value NOTIFICATION;
    static inline bool START_AS_GUEST = false;
    static inline bool SHOW_NEW_PLAYER_SALE = false;

    // The build settings.
    static void basicSetup();
    // This application's values for the switches of the framework, views
    // and models; the locator runs them in this order.
    static void gameSetup();
    static void genericSetup();

    // Hands the game data tables and the start-up reply (or "localCache"
    // after an offline start, with the records kept on the device) to every
    // model and static table, in an order where each step finds what it reads
    // already set, then announces "userLoaded". Once per load.
    static void loadData(const platform::Value& gameData, const platform::Value& initData);
    // Whether a feeding has run in this run.
    static bool dataLoaded() { return _dataLoaded; }
    // The tooltips' default text style and background, and what every
    // generic alert is made of, from the layout data, the textures and the
    // language texts present now; the feeding makes both.
    static void setToolTipDefaults();
    static void buildGenericAlert();
    // The generic alert's button labels in the language in use now; nothing
    // before the first feeding.
    static void relabelGenericAlert();
    // The friends who play, those who can be invited and the gifts received,
    // from a start-up reply.
    static void loadSocialRecords(const platform::Value& reply);
    // The friends and gifts switches of the reply's configuration.
    static void applySocialSwitches(const platform::Value& config);
    static void adoptServerFigure(const platform::Value& config, const std::string& key);
    // The cross-promotion document the reply's configuration names.
    static void loadCrossPromotion(const platform::Value& reply);
    // The extra vertical offset of the friends' score strip on a few phones
    // (stage units, negative moves up).
    static int32_t device_div();
    // The text faces packaged with the application (bold and regular), for
    // every text the views write; each once per process.
    static void registerPackagedFonts();

private:
    static void loadTables(const platform::Value& gameData);
    static void registerBitmapFonts();
    static void loadModels(const platform::Value& gameData);
    static void feedFromDevice();
    static void feedFromReply(const platform::Value& reply);
    static void initStats(const platform::Value& config);
    static std::optional<SoundsManager::Catalogue> soundsCatalogue(const platform::Value& table);
    static void feedOnceOnMobile(const platform::Value& reply);
    static void readBuyerMoves(const platform::Value& reply);
    // Unix seconds, which the user model counts on from here.
    static void setUserClock(double seconds);

    static inline bool _dataLoaded = false;
};

inline SetupMap::Deployment SetupMap::DEPLOYMENT;

}  // namespace dromly

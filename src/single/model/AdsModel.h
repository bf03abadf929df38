#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"
#include "single/model/vos/TriggerVO.h"

namespace platform {
class Event;
}

namespace dromly {

class ProductVO;

// The advert trigger configuration of the start-up reply: named moments of
// the game at which an advert network could be asked to show something. No
// network is attached in this game, so triggers are loaded, matched and drawn
// by chance, and nothing is shown; what the model answers is whether a
// trigger is configured. Rewarded videos and interstitials belong to
// `AdMediationModel`.
class AdsModel {
public:
    static inline const std::string INTERSTITIAL_TYPE = "interstitial";
    static inline const std::string VIDEO_TYPE = "video";
    static inline const std::string REWARDED_VIDEO_TYPE = "rewardedVideo";
    static inline const std::string MORE_APPS_TYPE = "moreApps";

    static inline const std::string APP_LAUNCH_TRIGGER = "AppLaunch";
    static inline const std::string DAILY_BONUS_COLLECT_TRIGGER = "DailyBonusCollect";
    static inline const std::string STORY_EXIT_TRIGGER = "StoryExit";
    static inline const std::string REJECT_LIVES_BUYING_TRIGGER = "RejectLivesBuying";
    static inline const std::string LEVEL_ATTEMPT_TRIGGER = "LevelAttempt";
    static inline const std::string WATCH_FOR_LIVES_TRIGGER = "WatchForLives";
    static inline const std::string WATCH_FOR_COINS_TRIGGER = "WatchForCoins";
    static inline const std::string MAP_AD_TRIGGER = "MapAd";

    // When false the configuration is never loaded.
    static inline bool ENABLE_ADS = true;
    // From the configuration: triggers are handled only while it is on.
    static inline bool SHOW_ADS = false;
    static inline bool REPORT_PURCHASES = false;

    // The launch hook tries again this long after finding no network.
    static constexpr double LAUNCH_RETRY_MS = 1000;

    AdsModel();
    ~AdsModel();
    AdsModel(const AdsModel&) = delete;
    AdsModel& operator=(const AdsModel&) = delete;

    // The reply's `ads` object, the first time data is loaded in a run.
    void loadAdsConfig(const platform::Value& adsConfig);
    // False for every name while `SHOW_ADS` is off.
    bool isTriggerActive(const std::string& triggerName) const;
    // The advert trigger of a launch that reaches the map. With adverts on it
    // looks for a network for "AppLaunch", and while none is found (none is,
    // in this game) it looks again every second.
    void tryAppLaunchTrigger();

    // The advert networks' own analytics of game moments ("startLevel5",
    // "wonLevel5", "attemptLevel"). No network takes them in this game, so
    // nothing is recorded.
    void trackEvent(const std::string& eventName, const platform::Value& data = nullptr);
    // A verified purchase for the networks; none takes it in this game.
    void trackPurchase(const ProductVO& product, const platform::Value& purchaseData);

    bool loaded() const { return _loaded; }
    const std::vector<std::string>& networks() const { return _networks; }
    const std::vector<TriggerVO>& triggers() const { return _triggers; }
    // Trigger moments that passed their draw, for the show step that has no
    // network to ask: "AppLaunch", "LevelAttempt 3".
    const std::vector<std::string>& fired() const { return _fired; }

private:
    void onTriggerAd(platform::Event& event);
    const TriggerVO* findTrigger(const std::string& name, const platform::Value& param) const;
    // The networks a trigger may use that are active; none is ever chosen.
    std::optional<std::string> selectNetwork(const TriggerVO& trigger) const;
    void showTrigger(const TriggerVO& trigger, const std::string& param);

    bool _loaded = false;
    std::vector<std::string> _networks;
    std::vector<TriggerVO> _triggers;
    std::vector<std::string> _fired;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

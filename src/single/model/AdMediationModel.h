#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/clock/ScheduledCall.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class AdMediation;
class Clock;
class AdvertConsent;
class Event;
class Timer;
struct AdCallbacks;
}  // namespace platform

namespace dromly {

// Rewarded videos and interstitials: the player's advert placements from the
// start-up reply, their cooldowns counted down once a second, the advert
// consent and the start of the ad-mediation service, a rewarded video when a
// screen asks for one (paid once it was both watched to its end and closed)
// and an interstitial after a level, by chance and capped per run. Nothing is
// offered and nothing starts while the player has no placements.
class AdMediationModel {
public:
    static inline const std::string AD_COINS = "adCoins";
    static inline const std::string AD_LIVES = "adLives";
    static inline const std::string AD_EXTRA_MOVES = "adExtraMoves";
    static inline const std::string AD_MOVES_BONUS = "movesBonus";
    static inline const std::string AD_STRIPES = "stripes";
    static inline const std::string AD_COLOR_BOMB = "colorBomb";
    static inline const std::string AD_FREE_SPIN = "adFreeSpin";
    static inline const std::string AD_INTERESTIAL = "interstitial";
    // Declared for placements the game does not offer.
    static inline const std::string AD_DOUBLE_COINS = "doubleCoins";
    static inline const std::string AD_OPEN_CHEST = "openChest";
    static inline const std::string AD_NO_LIVES = "noLives";
    static inline const std::string AD_UNLIM_TIME = "adUnlimTime";
    static inline const std::string AD_NO_TIME = "adExtraTime";
    static inline const std::string AD_NO_MOVES = "adReShuffle";

    // A video that never became ready is dropped after this many tries, one
    // second apart.
    static constexpr int MAX_RETRIES = 30;
    static constexpr double RETRY_MS = 1000;
    static constexpr double TICK_MS = 1000;

    using Callback = std::function<void()>;

    // Counts down and retries on the application's clock unless given one.
    AdMediationModel();
    explicit AdMediationModel(platform::Clock& clock);
    ~AdMediationModel();
    AdMediationModel(const AdMediationModel&) = delete;
    AdMediationModel& operator=(const AdMediationModel&) = delete;

    // Every online start-up reply: the placements (on a phone), their
    // cooldowns and the advert switch. The cooldown table is rebuilt each time.
    void load(const platform::Value& initData);

    // Asks for the advert consent and then starts the service, once per
    // run, and only for a player with placements.
    void init();
    // Starts the service; the consent flow's last step.
    void finishInit();

    // A video (an interstitial for "interstitial") can be shown now.
    bool isReady(const std::string& name = "") const;
    // The placement record when it may be offered now, with its `timeLeft`
    // written; none otherwise.
    platform::Value* getItem(const std::string& name);
    // The record whatever the switch and its cooldown say (none below its
    // `minLevel`), with its `timeLeft` written: for a bar's countdown.
    platform::Value* getAvailableItem(const std::string& name);
    // Whole seconds of cooldown left; -1 for a name without a placement.
    int getDuration(const std::string& key) const;
    // The amount of the record's first award; 0 without one.
    static int getCoins(const platform::Value& item);

    // One rewarded attempt: `callBack` once the awards are credited,
    // `callDismiss` when the video is closed or when the placement cannot
    // be offered. A request while one runs is ignored, callbacks and all.
    void showAdsAndGetAward(const std::string& name, Callback callBack = nullptr,
                            Callback callDismiss = nullptr);

    // The service-facing steps, run from inside the model.
    void showRewardedVideo();
    void showInterstitial();
    void loadRewardedVideo();
    void loadInterstitial();

    // Adverts run on the phones' systems (or in a device simulator) only.
    static bool enableDevice();

    // A rewarded attempt is under way.
    bool adsShowing = false;
    // The advert switch of the start-up reply.
    bool adsSwitch = false;

    // The placement records of the last online start-up reply; empty until
    // one is loaded.
    const platform::Value& placements() const { return _placements; }
    // The consent flow has begun (it runs once).
    bool initialising() const { return _initialising; }
    // Interstitials granted since the application started.
    int interstitialsCounted() const { return _interstitialCounter; }
    // The service has been started in this run of the application.
    static bool started() { return _started; }

private:
    struct Attempt {
        std::string name;
        platform::Value item;
        platform::Value awards;
        Callback callBack;
        Callback callDismiss;
        bool completed = false;
        bool dismissed = false;
        // The attempt still waits for its video to be shown.
        bool awaitingVideo = false;
        // The service was asked to show it and has not said it is shown.
        bool showRequested = false;
    };

    static platform::AdMediation* service();
    static platform::AdvertConsent* consent();
    platform::Value* findItem(const std::string& name);
    bool belowMinLevel(const platform::Value& item) const;

    void tick();
    void onAds(platform::Event& event);

    void onConsentInitialised();
    void onConsentUpdated();
    void onConsentFormLoaded();
    using Failure = std::function<void(const std::string& id, const std::string& message)>;
    // A consent step that failed: logged, and no service in this run.
    Failure giveUpOn(const std::string& step);
    void giveUpStart(const std::string& why);

    platform::AdCallbacks rewardedCallbacks();
    platform::AdCallbacks interstitialCallbacks();
    void onRewardedReady(const std::string& network);
    void onRewardedFailed(const std::string& error);
    void onRewardedShown();
    void onRewardedCompleted();
    void onRewardedDismissed();
    void onInterstitialReady(const std::string& network);
    void onInterstitialDismissed();

    void retryRewarded();
    bool triesUsedUp();
    void callInASecond(platform::ScheduledCall& pending, Callback call);
    void showRewardedLater();
    void showInterstitialLater();
    void checkRewardAfterComplete();
    void emulateReward();
    void abandonAttempt(const std::string& why);
    void addLocalReward(const platform::Value& awards);
    void sendAdStat(const platform::Value& item);

    // Runs `call` on this model only while it is alive.
    Callback guarded(Callback call);
    void dispatchAds(const std::string& type, const platform::Value& data = nullptr);
    void dispatchSound(const std::string& type);

    static inline bool _started = false;
    platform::Value _placements = platform::Value::array();
    std::map<std::string, double> _cooldowns;
    bool _initialising = false;
    // The consent flow ended without starting the service.
    bool _startGivenUp = false;
    bool _listening = false;
    Attempt _attempt;
    int _retryCount = 0;
    bool _rewardedWaiting = false;
    bool _interstitialWaiting = false;
    int _interstitialCounter = 0;
    double _lastTickMs = 0;
    platform::Clock& _clock;
    std::unique_ptr<platform::Timer> _timer;
    platform::ScheduledCall _rewardedRetry;
    platform::ScheduledCall _interstitialRetry;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

/*
 * Decides when an advert placement may be used, starts the advert service after the consent steps,
 * and plays rewarded videos and interstitials. `load` fills the placements and their cooldowns,
 * and the timer counts these down. The first video wanted triggers `init`, which goes through
 * consent to `finishInit` or to `giveUpStart`. A rewarded request lives in `_attempt` from
 * `showAdsAndGetAward` until it is paid, closed or abandoned, while `adsShowing` holds further
 * requests off. Callbacks that reach the model from the service or the clock are tied to
 * `_lifetime`, as they may arrive after the model is gone.
 */
#include "single/model/AdMediationModel.h"

#include <cmath>
#include <utility>

#include "core/events/SoundEvent.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/AdMediation.h"
#include "platform/native/AdvertConsent.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/AdsEvent.h"
#include "single/events/GameEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"

namespace dromly {

using platform::Value;

namespace {

const char* const LOG = "AdMediationModel";

// Seconds of a record's field, fraction cut; 0 when it has none.
double wholeSeconds(const Value& record, const char* key) {
    const Value& value = ObjectUtil::member(record, key);
    // The fraction is cut, not rounded: 90.7 becomes 90.
    return value.is_null() ? 0 : std::trunc(ValueConvert::toNumber(value));
}

// A field that isn't text counts as empty rather than being converted, so a numeric name such as 5
// gives "".
std::string textOf(const Value& record, const char* key) {
    const Value& value = ObjectUtil::member(record, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

AdMediationModel::AdMediationModel() : AdMediationModel(Context::clock()) {}

// The one clock drives both the cooldown tick and the one-second retries. The timer is made here
// but stands still until `load` starts it.
AdMediationModel::AdMediationModel(platform::Clock& clock)
    : _clock(clock), _timer(std::make_unique<platform::Timer>(clock, TICK_MS)) {
    _timer->onTick().add([this] { tick(); }, _lifetime.ref());
    // The service starts once per run; a new locator is a new run.
    Context::bindSlot(_started, false);
}

AdMediationModel::~AdMediationModel() {
    // The lifetime ends first, so callbacks still held by the service or the clock find the model
    // gone and do nothing.
    _lifetime.end();
    auto* bus = Context::dispatcher();
    if (_listening && bus)
        bus->removeEventListener(GameEvent::ADS, this, &AdMediationModel::onAds);
}

// May be null, on a device without the service; the pointer is borrowed.
platform::AdMediation* AdMediationModel::service() {
    return Context::platformServices().adMediation.get();
}

platform::AdvertConsent* AdMediationModel::consent() {
    return Context::platformServices().advertConsent.get();
}

// The simulator passes as a device, so its placements are loaded; the places that would reach the
// real service test `IS_SIMULATOR` separately.
bool AdMediationModel::enableDevice() {
    const std::string platform = ViewUtil::getPlatform(Context::isMobile());
    return platform == ViewUtil::IOS_SYSTEM || platform == ViewUtil::ANDROID_SYSTEM || SetupMap::IS_SIMULATOR;
}

// --- Loading and the cooldowns ------------------------------------------------------------

void AdMediationModel::load(const Value& initData) {
    _cooldowns.clear();
    // In this mode the placements already held stay as they are and adverts are on, whatever
    // `initData` says. Otherwise both come from `initData`.
    if (SetupMap::DEBUG_MEDIATION_ADS) {
        adsSwitch = true;
    } else {
        // Starts from an empty list, so loading again replaces the placements instead of adding to
        // them. On an unsupported device it stays empty, which also keeps `init` and `tick` idle.
        _placements = Value::array();
        const Value& profile = ObjectUtil::member(ObjectUtil::member(initData, "userData"), "ads_profile");
        const Value& placements = ObjectUtil::member(profile, "placements");
        if (enableDevice() && placements.is_array()) {
            for (const Value& item : placements) {
                // The name is the key for the cooldowns and for `findItem`, so an item without one
                // could never be asked for.
                if (item.is_object() && ObjectUtil::member(item, "name").is_string())
                    _placements.push_back(item);
                else
                    LogUtil::log(LOG, "a placement without a name is left out:", item.dump());
            }
        }
        adsSwitch = ValueConvert::truthy(ObjectUtil::member(ObjectUtil::member(initData, "ads"), "switch"));
    }
    // The first wait comes from the item's `cooldown`, while the wait after a reward comes from
    // its `duration`. With a `cooldown` of 30, `getItem` refuses the placement for the first 30
    // seconds.
    for (const Value& item : _placements)
        _cooldowns[textOf(item, "name")] = wholeSeconds(item, "cooldown");
    _timer->start();
    // `load` may run more than once; the flag keeps `onAds` from being added twice and tells the
    // destructor whether there is anything to remove.
    if (!_listening) {
        _listening = true;
        Context::dispatcher()->addEventListener(GameEvent::ADS, this, &AdMediationModel::onAds);
    }
}

// Each second takes the real time elapsed off every running cooldown, so a
// countdown catches up after a suspension; a ready placement says so every
// second.
void AdMediationModel::tick() {
    if (_placements.empty())
        return;
    const double now = _clock.milliseconds();
    // Zero marks the first tick, which has no earlier time to compare with and counts as one
    // second. Later, a tick at 10000 ms followed by one at 70000 ms takes off 60, so a cooldown of
    // 45 is over at once.
    const double elapsed = _lastTickMs == 0 ? 1 : (now - _lastTickMs) / 1000;
    _lastTickMs = now;
    for (auto& [name, left] : _cooldowns) {
        // A cooldown loaded as a negative number is left alone: it isn't counted down and
        // announces nothing, and `getItem` doesn't treat it as a wait.
        if (left < 0)
            continue;
        left -= elapsed;
        if (left <= 0) {
            dispatchAds(AdsEvent::UPDATE_HELPERS, name);
            dispatchAds(AdsEvent::UPDATE_ADS_READY);
            // Back to zero, not left below it. The next tick then takes it to about -1 and
            // announces the placement again; a value left negative would be skipped above and fall
            // silent.
            left = 0;
        }
    }
}

int AdMediationModel::getDuration(const std::string& key) const {
    auto found = _cooldowns.find(key);
    // -1 means no cooldown is known under this name. A remainder of 0.4 is reported as 0 although
    // `getItem` still refuses the placement until the next tick.
    return found == _cooldowns.end() ? -1 : static_cast<int>(std::trunc(found->second));
}

// The pointer leads into `_placements` and doesn't survive the next `load`, so anything kept
// longer has to be copied. With duplicate names the first item wins.
Value* AdMediationModel::findItem(const std::string& name) {
    for (Value& item : _placements)
        if (textOf(item, "name") == name)
            return &item;
    return nullptr;
}

bool AdMediationModel::belowMinLevel(const Value& item) const {
    const Value& minLevel = ObjectUtil::member(item, "minLevel");
    // A placement without `minLevel` has no limit. With a `minLevel` of 5, a player who has
    // completed level 4 is below it and one who has completed level 5 is not.
    return !minLevel.is_null() && Context::userModel().maxCompletedLevel() < ValueConvert::toInt32(minLevel);
}

// Looks only at the level, so it also returns a placement that is cooling down or switched off.
// The remaining seconds are written into the stored item itself as `timeLeft`, -1 when there is no
// cooldown.
Value* AdMediationModel::getAvailableItem(const std::string& name) {
    Value* item = findItem(name);
    if (!item || belowMinLevel(*item))
        return nullptr;
    (*item)["timeLeft"] = getDuration(name);
    return item;
}

// The stricter lookup, used before an advert is shown: the switch must be on and the cooldown must
// have run out, on top of the level check.
Value* AdMediationModel::getItem(const std::string& name) {
    if (!adsSwitch)
        return nullptr;
    Value* item = getAvailableItem(name);
    auto cooldown = _cooldowns.find(name);
    if (!item || (cooldown != _cooldowns.end() && cooldown->second > 0))
        return nullptr;
    return item;
}

// Only the first award counts: awards of 25 and 10 give 25, and an empty or missing list gives 0.
int AdMediationModel::getCoins(const Value& item) {
    const Value& awards = ObjectUtil::member(item, "awards");
    if (!awards.is_array() || awards.empty())
        return 0;
    return ValueConvert::toInt32(ObjectUtil::member(awards[0], "amount"));
}

bool AdMediationModel::isReady(const std::string& name) const {
    if (!enableDevice() || SetupMap::IS_SIMULATOR)
        return true;
    if (adsShowing)
        return false;
    const platform::AdMediation* ads = service();
    if (!ads)
        return false;
    // Any name other than the interstitial one is taken as a rewarded placement; they all share
    // the same rewarded video.
    return name == AD_INTERESTIAL ? ads->interstitialReady() : ads->rewardedReady();
}

// --- Consent and the service's start ------------------------------------------------------

void AdMediationModel::init() {
    // `_initialising` is set before the first step and stays set after a failed start, so the
    // player isn't led through consent a second time by a later call.
    if (_initialising || _started || _placements.empty())
        return;
    _initialising = true;
    LogUtil::log(LOG, "init", _placements.size(), "placements");
    platform::AdvertConsent* asked = consent();
    if (!asked) {
        // Nothing to ask: the service starts without consent information,
        // so it shows only adverts that use no personal data.
        finishInit();
        return;
    }
    if (asked->supportsMobileAds())
        asked->setupMobileAds();
    // From here on the steps are chained by callbacks, so `init` may return before the service has
    // started. Callers look at `_started` again afterwards.
    asked->initialise(guarded([this] { onConsentInitialised(); }));
}

// Builds the failure handler for one consent step, with the lifetime check inside. For the step
// "the consent form did not load: " with id "7" and message "timeout", the log reads "the consent
// form did not load: ERROR: [7] timeout".
AdMediationModel::Failure AdMediationModel::giveUpOn(const std::string& step) {
    return [this, step, alive = _lifetime.ref()](const std::string& id, const std::string& message) {
        if (alive.alive())
            giveUpStart(step + "ERROR: [" + id + "] " + message);
    };
}

void AdMediationModel::onConsentInitialised() {
    consent()->requestInfoUpdate(guarded([this] { onConsentUpdated(); }), giveUpOn(""));
}

void AdMediationModel::onConsentUpdated() {
    platform::AdvertConsent* asked = consent();
    // An available form goes first, even if adverts may already be requested; only without a form
    // does `canRequestAds` decide.
    if (asked->formAvailable())
        asked->loadForm(guarded([this] { onConsentFormLoaded(); }),
                        giveUpOn("the consent form did not load: "));
    else if (asked->canRequestAds())
        finishInit();
    else
        giveUpStart("adverts may not be requested");
}

// The form shows only where consent is required; whatever the player
// chooses there, the service starts, with what the player chose.
void AdMediationModel::onConsentFormLoaded() {
    platform::AdvertConsent* asked = consent();
    if (asked->consentStatus() == platform::AdvertConsent::STATUS_REQUIRED)
        asked->showForm(guarded([this] { finishInit(); }));
    else
        finishInit();
}

void AdMediationModel::finishInit() {
    // Checked again because consent answers can come much later, after another `load` has changed
    // the switch or emptied the placements.
    if (_started || !adsSwitch || _placements.empty())
        return;
    platform::AdMediation* ads = service();
    if (!enableDevice() || SetupMap::IS_SIMULATOR)
        return;
    if (!ads) {
        giveUpStart("this device has no advert service");
        return;
    }
    // Set before `start`, so anything that comes back into the model during the call sees the
    // service as started and doesn't begin again.
    _started = true;
    const bool ios = ViewUtil::getPlatform() == ViewUtil::IOS_SYSTEM;
    const SetupMap::AdAccounts& accounts = SetupMap::DEPLOYMENT.ads;
    platform::AdMediationConfig config;
    // The ids go by platform: iOS takes its own set and everything else that gets this far takes
    // the Android one.
    config.applicationId = ios ? accounts.iosApplicationId : accounts.androidApplicationId;
    config.interstitialZoneId = ios ? accounts.iosInterstitialZone : accounts.androidInterstitialZone;
    config.rewardedZoneId = ios ? accounts.iosRewardedZone : accounts.androidRewardedZone;
    const platform::AdvertConsent* asked = consent();
    // The player's own choice, never a consent declared on their behalf.
    config.userConsent = asked && asked->consentGiven() ? "1" : "0";
    // Without a consent service `canRequestAds` keeps the default of the config, while
    // `userConsent` is still sent as "0".
    if (asked)
        config.canRequestAds = asked->canRequestAds() ? "1" : "0";
    LogUtil::log(LOG, "starting the advert service, user consent", config.userConsent);
    ads->start(config);
    // The first videos are requested right away, so that one is ready when the player asks; each
    // later one is requested when its predecessor is dismissed.
    if (!ads->rewardedReady())
        loadRewardedVideo();
    if (!ads->interstitialReady())
        loadInterstitial();
}

// No service this run: a video that waits for it ends now rather than
// holding every later request off.
void AdMediationModel::giveUpStart(const std::string& why) {
    LogUtil::log(LOG, why);
    // Remembered for later attempts: `showRewardedVideo` then abandons them at once instead of
    // retrying against a service that won't come.
    _startGivenUp = true;
    _interstitialWaiting = false;
    // An attempt that isn't waiting for a video has nothing to lose from the failed start and is
    // left alone.
    if (_attempt.awaitingVideo)
        abandonAttempt("the advert service did not start");
}

// --- Loading videos -------------------------------------------------------------------------

void AdMediationModel::loadRewardedVideo() {
    if (platform::AdMediation* ads = service(); ads && Context::isMobile())
        ads->loadRewarded(rewardedCallbacks());
}

void AdMediationModel::loadInterstitial() {
    if (platform::AdMediation* ads = service(); ads && Context::isMobile())
        ads->loadInterstitial(interstitialCallbacks());
}

platform::AdCallbacks AdMediationModel::rewardedCallbacks() {
    platform::LifetimeRef alive = _lifetime.ref();
    platform::AdCallbacks callbacks;
    // `guarded` takes calls without arguments only, so the callbacks that carry a text check the
    // lifetime themselves.
    callbacks.ready = [this, alive](const std::string& network) {
        if (alive.alive())
            onRewardedReady(network);
    };
    callbacks.failed = [this, alive](const std::string& error) {
        if (alive.alive())
            onRewardedFailed(error);
    };
    callbacks.shown = guarded([this] { onRewardedShown(); });
    callbacks.completed = guarded([this] { onRewardedCompleted(); });
    callbacks.dismissed = guarded([this] { onRewardedDismissed(); });
    return callbacks;
}

platform::AdCallbacks AdMediationModel::interstitialCallbacks() {
    platform::LifetimeRef alive = _lifetime.ref();
    platform::AdCallbacks callbacks;
    callbacks.ready = [this, alive](const std::string& network) {
        if (alive.alive())
            onInterstitialReady(network);
    };
    // These two only log and capture nothing of the model, so they need no lifetime check.
    callbacks.failed = [](const std::string& error) { LogUtil::log(LOG, "interstitial failed:", error); };
    callbacks.shown = [] { LogUtil::log(LOG, "interstitial shown"); };
    callbacks.dismissed = guarded([this] { onInterstitialDismissed(); });
    return callbacks;
}

// --- A rewarded attempt ---------------------------------------------------------------------

void AdMediationModel::showAdsAndGetAward(const std::string& name, Callback callBack, Callback callDismiss) {
    // One attempt at a time. A request made meanwhile is dropped without running either of its
    // callbacks.
    if (adsShowing)
        return;
    dispatchAds(AdsEvent::PAUSE);
    Value* item = getItem(name);
    if (!item) {
        if (callDismiss)
            callDismiss();
        return;
    }
    // The item is copied into the attempt because `item` points into `_placements`, which a `load`
    // during the video would replace.
    _attempt = Attempt{};
    _attempt.name = name;
    _attempt.item = *item;
    _attempt.awards = ObjectUtil::member(*item, "awards");
    _attempt.callBack = std::move(callBack);
    _attempt.callDismiss = std::move(callDismiss);
    if (!enableDevice())
        return;
    adsShowing = true;
    // `adshow` decides whether a video is played for the award. Without it, or on the simulator,
    // the award is paid straight away.
    if (!SetupMap::IS_SIMULATOR && ValueConvert::truthy(ObjectUtil::member(*item, "adshow"))) {
        dispatchSound(SoundEvent::PAUSE_SOUNDS);
        _attempt.awaitingVideo = true;
        showRewardedVideo();
        return;
    }
    // With no video to report them, both conditions of `checkRewardAfterComplete` are set by hand.
    _attempt.completed = true;
    _attempt.dismissed = true;
    emulateReward();
}

void AdMediationModel::showRewardedVideo() {
    // Retries come in here from the clock, perhaps after the attempt has ended; the flag makes
    // such a late call harmless.
    if (!_attempt.awaitingVideo)
        return;
    platform::AdMediation* ads = service();
    if (!_started) {
        // Only the first pass of an attempt calls `init`; the retries after it just look whether
        // the service has started.
        if (!_rewardedWaiting) {
            _rewardedWaiting = true;
            init();
        }
        if (!_attempt.awaitingVideo)
            return;  // the start gave up and ended the attempt already
        if (_startGivenUp || !ads) {
            abandonAttempt("the advert service did not start");
            return;
        }
        // `init` can finish within the call when nothing has to be asked, so `_started` is read
        // again; if it is now true, the video is tried in this same pass.
        if (!_started) {
            retryRewarded();
            return;
        }
    }
    if (!Context::isMobile() || !Context::isOnline()) {
        abandonAttempt("the device is offline");
        return;
    }
    if (!ads->rewardedReady()) {
        retryRewarded();
        return;
    }
    _retryCount = 0;
    _rewardedRetry.cancel();
    _attempt.completed = false;
    _attempt.dismissed = false;
    // The attempt moves from waiting to asked-for. A retry can't show a second video any more, and
    // a failure reported from now on ends the attempt.
    _attempt.awaitingVideo = false;
    _attempt.showRequested = true;
    ads->showRewarded();
}

// Again in a second, until the tries run out; then the attempt ends
// without a video.
void AdMediationModel::retryRewarded() {
    if (triesUsedUp()) {
        abandonAttempt("no rewarded video became ready");
        return;
    }
    showRewardedLater();
}

// One count for rewarded videos and interstitials alike; it starts again
// once it runs out.
bool AdMediationModel::triesUsedUp() {
    // If `MAX_RETRIES` were 3, three calls would allow another try and the fourth would refuse and
    // set the count back to zero.
    if (++_retryCount <= MAX_RETRIES)
        return false;
    _retryCount = 0;
    return true;
}

void AdMediationModel::callInASecond(platform::ScheduledCall& pending, Callback call) {
    // Each slot holds at most one pending call; a new request moves the time back to a full second
    // instead of adding a second call.
    pending.cancel();
    pending = _clock.callLater(RETRY_MS, std::move(call), _lifetime.ref());
}

void AdMediationModel::showRewardedLater() {
    callInASecond(_rewardedRetry, [this] { showRewardedVideo(); });
}

void AdMediationModel::onRewardedReady(const std::string& network) {
    LogUtil::log(LOG, "rewarded video ready from", network);
    dispatchAds(AdsEvent::UPDATE_ADS_READY);
    // The flag is taken and cleared in one step, so only the first ready report after a wait
    // triggers a show. Later reports just refresh the listeners.
    if (!std::exchange(_rewardedWaiting, false))
        return;
    if (_attempt.awaitingVideo)
        showRewardedLater();
}

// A load that finds no fill is only logged: the retries wait for the next
// one. A video that was asked to show and does not play ends the attempt.
void AdMediationModel::onRewardedFailed(const std::string& error) {
    LogUtil::log(LOG, "rewarded video failed:", error);
    // `showRequested` tells the two kinds of failure apart: it is set only between asking for the
    // video and its appearing or closing.
    if (std::exchange(_attempt.showRequested, false))
        abandonAttempt("the rewarded video did not play");
}

void AdMediationModel::onRewardedShown() {
    _attempt.showRequested = false;
    LogUtil::log(LOG, "rewarded video shown for", _attempt.name);
}

void AdMediationModel::onRewardedCompleted() {
    LogUtil::log(LOG, "rewarded video completed for", _attempt.name);
    Context::callsMap().setPlacement(_attempt.name);
    _attempt.completed = true;
    checkRewardAfterComplete();
    sendAdStat(_attempt.item);
}

void AdMediationModel::onRewardedDismissed() {
    LogUtil::log(LOG, "rewarded video dismissed for", _attempt.name);
    _attempt.showRequested = false;
    _attempt.dismissed = true;
    dispatchSound(SoundEvent::UN_PAUSE_SOUNDS);
    dispatchAds(AdsEvent::UN_PAUSE);
    // The next video is requested as soon as this one closes, before the reward is worked out.
    loadRewardedVideo();
    checkRewardAfterComplete();
    // The dismiss callback runs after a paid video as well as after one closed early, and in the
    // paid case it follows `callBack` if completion came first.
    if (Callback dismiss = std::exchange(_attempt.callDismiss, nullptr))
        dismiss();
    dispatchAds(AdsEvent::UPDATE_ADS_READY);
    // Cleared last, so a callback or listener above that asks for another advert straight away is
    // still turned down.
    adsShowing = false;
}

// Pays once the video was both watched to its end and closed, in whichever
// order the service reports the two.
void AdMediationModel::checkRewardAfterComplete() {
    if (!_attempt.completed || !_attempt.dismissed)
        return;
    // The wait begins when the reward is paid: a `duration` of 120 keeps the placement closed for
    // two minutes. A video closed early leaves the cooldown as it was.
    _cooldowns[_attempt.name] = wholeSeconds(_attempt.item, "duration");
    sendAdStat(_attempt.item);
    dispatchAds(AdsEvent::UN_PAUSE);
    // Awards and callback are taken out of the attempt before they are used, so a repeated report
    // finds them empty and can't pay the player twice.
    const Value awards = std::exchange(_attempt.awards, Value());
    addLocalReward(awards);
    if (Callback done = std::exchange(_attempt.callBack, nullptr))
        done();
}

void AdMediationModel::emulateReward() {
    Context::callsMap().setPlacement(_attempt.name);
    dispatchSound(SoundEvent::UN_PAUSE_SOUNDS);
    checkRewardAfterComplete();
    adsShowing = false;
}

// An attempt that never reached a video ends as a closed one, without
// award: the sounds come back and later requests are heard again.
void AdMediationModel::abandonAttempt(const std::string& why) {
    LogUtil::log(LOG, "no video for", _attempt.name, why);
    _rewardedRetry.cancel();
    _rewardedWaiting = false;
    // Saved before the attempt is reset, which would otherwise wipe it. It runs last, with
    // `adsShowing` already cleared, so the callback may start a new attempt.
    Callback dismiss = std::exchange(_attempt.callDismiss, nullptr);
    _attempt = Attempt{};
    adsShowing = false;
    dispatchSound(SoundEvent::UN_PAUSE_SOUNDS);
    dispatchAds(AdsEvent::UN_PAUSE);
    if (dismiss)
        dismiss();
}

void AdMediationModel::addLocalReward(const Value& awards) {
    if (!awards.is_array())
        return;
    for (const Value& award : awards) {
        const std::string name = textOf(award, "name");
        const Value& amount = ObjectUtil::member(award, "amount");
        if (name == "coins") {
            Context::userModel().alterCoins(ValueConvert::toInt32(amount), true);
        } else if (name == "freeSpin") {
            Context::dailyBonusModel().alterFreeSpinLocal(ValueConvert::toInt32(amount));
        } else if (name == "life") {
            // `unlimitedFor` takes precedence over `amount`. An award with `amount` 3 becomes type
            // "count" with 3; one with `unlimitedFor` 600 becomes type "duration" with 600.
            const Value& unlimitedFor = ObjectUtil::member(award, "unlimitedFor");
            const bool duration = !unlimitedFor.is_null();
            Context::livesModel().awardOfflineLives({{"name", "lives"},
                                                     {"type", duration ? "duration" : "count"},
                                                     {"amount", duration ? unlimitedFor : amount}});
        } else if (textOf(award, "type") == "helper") {
            // Helpers are recognised by `type`, not by name, and the name says which helper is
            // given. The fixed names above are tested first and win over the type.
            Context::helpersModel().awardHelper(name, ValueConvert::toInt32(amount), true);
        } else {
            LogUtil::log(LOG, "an award the game does not know:", award.dump());
        }
    }
}

void AdMediationModel::sendAdStat(const Value& item) {
    Context::statsController().awardAdsStat(item);
}

// --- Interstitials --------------------------------------------------------------------------

// After a won or lost level: by chance, and at most `cap` times a run,
// counted whether or not one turns out to be ready.
void AdMediationModel::onAds(platform::Event&) {
    Value* item = getItem(AD_INTERESTIAL);
    if (!item || !adsSwitch)
        return;
    const double draw = RandomSource::random();
    // With a `showPercentage` of 30, a draw of 0.2 gives 19.98 and goes on, while 0.5 gives 49.95
    // and stops. The factor just under 100 lets 100 percent pass for every draw up to 1.
    if (ValueConvert::toInt32(ObjectUtil::member(*item, "showPercentage")) < 99.9 * draw)
        return;
    if (_interstitialCounter >= ValueConvert::toInt32(ObjectUtil::member(*item, "cap")))
        return;
    ++_interstitialCounter;
    if (isReady(AD_INTERESTIAL))
        showInterstitial();
}

void AdMediationModel::showInterstitial() {
    platform::AdMediation* ads = service();
    // The request isn't lost while the service starts: `_interstitialWaiting` stays set until the
    // first interstitial is ready, and `onInterstitialReady` then calls back in here.
    if (Context::isMobile() && !_started) {
        _interstitialWaiting = true;
        init();
        return;
    }
    if (ads && ads->interstitialReady()) {
        _retryCount = 0;
        dispatchSound(SoundEvent::PAUSE_SOUNDS);
        LogUtil::log(LOG, "showing an interstitial");
        ads->showInterstitial();
        return;
    }
    // Nobody is waiting for an interstitial, so running out of tries is only logged; there is no
    // callback to run.
    if (triesUsedUp()) {
        LogUtil::log(LOG, "no interstitial became ready");
        return;
    }
    showInterstitialLater();
}

void AdMediationModel::showInterstitialLater() {
    callInASecond(_interstitialRetry, [this] { showInterstitial(); });
}

void AdMediationModel::onInterstitialReady(const std::string& network) {
    LogUtil::log(LOG, "interstitial ready from", network);
    // A ready interstitial is shown only if one was asked for earlier; otherwise it stays loaded
    // for the next `onAds`.
    if (std::exchange(_interstitialWaiting, false))
        showInterstitialLater();
}

void AdMediationModel::onInterstitialDismissed() {
    LogUtil::log(LOG, "interstitial dismissed");
    dispatchSound(SoundEvent::UN_PAUSE_SOUNDS);
    // Requests the next interstitial now, so it has the time of the coming level to load.
    loadInterstitial();
    adsShowing = false;
}

// --- Plumbing -------------------------------------------------------------------------------

AdMediationModel::Callback AdMediationModel::guarded(Callback call) {
    // The lifetime reference is held by the closure itself, so the check works even when the model
    // has been destroyed.
    return [alive = _lifetime.ref(), call = std::move(call)] {
        if (alive.alive())
            call();
    };
}

void AdMediationModel::dispatchAds(const std::string& type, const Value& data) {
    AdsEvent event(type, data);
    // Without a dispatcher, as when the context is already gone, the event is simply dropped.
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

void AdMediationModel::dispatchSound(const std::string& type) {
    SoundEvent event(type);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

}  // namespace dromly

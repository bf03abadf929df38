/*
 * Takes in advert networks and triggers once, then listens on the shared dispatcher and notes the
 * trigger events that match and pass their draw. An event goes through findTrigger, a chance draw
 * and showTrigger, which adds a line to the fired list. Handling needs both a finished
 * loadAdsConfig and SHOW_ADS. The launch hook instead runs on clock calls and stops at the network
 * choice, which yields none.
 */
#include "single/model/AdsModel.h"

#include <algorithm>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/clock/Clock.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/AdEvent.h"

namespace dromly {

using platform::Value;

AdsModel::AdsModel() {
    // The configuration belongs to one run.
    Context::bindSlot(SHOW_ADS, false);
    Context::bindSlot(REPORT_PURCHASES, false);
}

AdsModel::~AdsModel() {
    // Ends the lifetime that the launch retry was scheduled with, as that callback captures this
    // object.
    _lifetime.end();
    auto* bus = Context::dispatcher();
    if (_loaded && bus)
        bus->removeEventListener(AdEvent::TRIGGER_AD, this, &AdsModel::onTriggerAd);
}

void AdsModel::loadAdsConfig(const Value& adsConfig) {
    if (!ENABLE_ADS || _loaded)
        return;
    // Not cleared again in this class: a second call returns above, which keeps the lists from
    // doubling and the listener from being added twice.
    _loaded = true;
    SHOW_ADS = ValueConvert::truthy(ObjectUtil::member(adsConfig, "showAds"));
    REPORT_PURCHASES = ValueConvert::truthy(ObjectUtil::member(adsConfig, "reportPurchases"));
    for (const Value& network : ObjectUtil::member(adsConfig, "networks"))
        if (network.is_string())
            _networks.push_back(network.get<std::string>());
    for (const Value& trigger : ObjectUtil::member(adsConfig, "triggers"))
        if (trigger.is_object())
            _triggers.push_back(GenericVO::make<TriggerVO>(trigger));
        else
            LogUtil::log("AdsModel", "a trigger that is not a record is left out:", trigger.dump());
    // No advert network to set up here.
    Context::dispatcher()->addEventListener(AdEvent::TRIGGER_AD, this, &AdsModel::onTriggerAd);
}

bool AdsModel::isTriggerActive(const std::string& triggerName) const {
    if (!SHOW_ADS)
        return false;
    // Matches by name alone, so a trigger that answers just one parameter, or has a small chance,
    // still counts as active.
    for (const TriggerVO& trigger : _triggers)
        if (trigger.name() == triggerName)
            return true;
    return false;
}

void AdsModel::tryAppLaunchTrigger() {
    if (!_loaded || !SHOW_ADS)
        return;
    const TriggerVO* trigger = findTrigger(APP_LAUNCH_TRIGGER, nullptr);
    if (trigger && selectNetwork(*trigger)) {
        AdEvent launch(AdEvent::TRIGGER_AD, {{"trigger", APP_LAUNCH_TRIGGER}});
        Context::dispatcher()->dispatchEvent(launch);
        return;
    }
    // Each pass schedules the next, so the chain ends once a call finds SHOW_ADS off.
    Context::clock().callLater(
        LAUNCH_RETRY_MS, [this] { tryAppLaunchTrigger(); }, _lifetime.ref());
}

void AdsModel::onTriggerAd(platform::Event& event) {
    if (!_loaded || !SHOW_ADS)
        return;
    const auto* ad = dynamic_cast<const AdEvent*>(&event);
    if (!ad || !ad->trigger())
        return;
    // 0 and "" carry no parameter, like a missing one.
    const Value param = ValueConvert::truthy(ad->param()) ? ad->param() : Value();
    const TriggerVO* trigger = findTrigger(*ad->trigger(), param);
    if (!trigger)
        return;
    // A probability of 0 means no draw: such a trigger passes each time. A failed draw ends the
    // event, and later triggers of the same name are not tried.
    if (trigger->probability() != 0 && !MathUtil::flipCoin(trigger->probability()))
        return;
    showTrigger(*trigger, param.is_null() ? "" : ValueConvert::textForm(param));
}

const TriggerVO* AdsModel::findTrigger(const std::string& name, const Value& param) const {
    // The first match in configuration order wins. The pointer stays good because the list is
    // filled in one load and not changed afterwards.
    for (const TriggerVO& trigger : _triggers)
        if (trigger.name() == name && trigger.answers(param))
            return &trigger;
    return nullptr;
}

std::optional<std::string> AdsModel::selectNetwork(const TriggerVO& trigger) const {
    std::vector<std::string> candidates;
    // An array limits the trigger to those of its networks that are also configured; anything else
    // allows them all.
    if (trigger.networks().is_array()) {
        for (const Value& network : trigger.networks())
            if (network.is_string() &&
                std::find(_networks.begin(), _networks.end(), network) != _networks.end())
                candidates.push_back(network.get<std::string>());
    } else {
        candidates = _networks;
    }
    // No advert network is attached to this game: none is ever chosen.
    (void)candidates;
    return std::nullopt;
}

// Where a network would be asked to show the trigger's advert; none is
// attached, so the moment is only noted.
void AdsModel::showTrigger(const TriggerVO& trigger, const std::string& param) {
    _fired.push_back(param.empty() ? trigger.name() : trigger.name() + " " + param);
}

void AdsModel::trackEvent(const std::string& eventName, const Value& data) {
    (void)eventName;
    (void)data;
}

void AdsModel::trackPurchase(const ProductVO& product, const Value& purchaseData) {
    // Reported only with REPORT_PURCHASES on a phone, and no network takes it.
    (void)product;
    (void)purchaseData;
}

}  // namespace dromly

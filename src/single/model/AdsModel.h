#pragma once

#include <string>

#include "platform/value/Value.h"

namespace dromly {

// Adverts: the placements, their triggers and the advert analytics.
class AdsModel {
public:
    AdsModel() = default;
    AdsModel(const AdsModel&) = delete;
    AdsModel& operator=(const AdsModel&) = delete;

    // The advert networks' own analytics of game moments ("startLevel5",
    // "wonLevel5", "attemptLevel"). No network takes them in this game, so
    // nothing is recorded.
    void trackEvent(const std::string& eventName, const platform::Value& data = nullptr);
    // The advert trigger of a launch that reaches the map. Without an advert
    // configuration (none is loaded yet) there is nothing to trigger.
    void tryAppLaunchTrigger() {}
};

}  // namespace dromly

#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Rewarded advert readiness and pauses, from the ad-mediation model. The one game
// event class that takes a bubbling flag.
class AdsEvent : public GenericEvent {
public:
    static inline const std::string UPDATE_ADS_READY = "adsReady";
    static inline const std::string UPDATE_HELPERS = "adsUpdateHelpers";
    static inline const std::string PAUSE = "adsPause";
    static inline const std::string UN_PAUSE = "adsUnPause";

    explicit AdsEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);
};

}  // namespace dromly

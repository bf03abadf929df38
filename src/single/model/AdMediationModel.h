#pragma once

#include "platform/value/Value.h"

namespace dromly {

// Rewarded videos and interstitials: the player's advert placements from the
// start-up reply, the advert consent and the start of the ad-mediation
// service. Nothing is offered and nothing starts while the player has no
// placements.
class AdMediationModel {
public:
    AdMediationModel() = default;
    AdMediationModel(const AdMediationModel&) = delete;
    AdMediationModel& operator=(const AdMediationModel&) = delete;

    // Asks for the advert consent and then starts the service, once per
    // run, and only for a player with placements.
    void init();

    // The placement records of the last online start-up reply; empty until
    // one is loaded.
    const platform::Value& placements() const { return _placements; }
    // The consent flow has begun (it runs once).
    bool initialising() const { return _initialising; }
    // The service has been started in this run of the application.
    static bool started() { return _started; }

private:
    static inline bool _started = false;
    platform::Value _placements = platform::Value::array();
    bool _initialising = false;
};

}  // namespace dromly

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct AdMediationConfig {
    std::string applicationId;
    std::string interstitialZoneId;
    std::string rewardedZoneId;
    std::string userConsent = "1";
    std::string gdpr = "1";
    std::optional<std::string> canRequestAds;  // "1" or "0", when the consent service gave one
};

// The callbacks of one load; a new load replaces them.
struct AdCallbacks {
    std::function<void(const std::string& network)> ready;
    std::function<void(const std::string& error)> failed;
    std::function<void()> shown;
    std::function<void()> completed;  // rewarded videos only
    std::function<void()> dismissed;
};

// Interstitials and rewarded videos through a mediation service, by the
// zone ids of the start configuration.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void start(const AdMediationConfig& config) = 0;
    virtual bool started() const = 0;

    virtual bool rewardedReady() const = 0;
    virtual void loadRewarded(AdCallbacks callbacks) = 0;
    virtual void showRewarded() = 0;

    virtual bool interstitialReady() const = 0;
    virtual void loadInterstitial(AdCallbacks callbacks) = 0;
    virtual void showInterstitial() = 0;
};

}  // namespace platform

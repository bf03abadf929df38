#pragma once

#include <set>

#include "platform/native/AdMediation.h"
#include "platform/native/SandboxAdvertScreen.h"
#include "platform/native/SandboxService.h"

namespace platform {

// Ad mediation on the desktop. Loads fill after the script's delay for the
// zones that have fill; a shown rewarded video "plays" for the configured
// time on the sandbox's clock and then completes and is dismissed. Scripted
// steps: "loadRewarded", "loadInterstitial" (fail: no fill) and
// "showRewarded" (cancel: the player closes the video halfway, fail: the
// video does not play).
class SandboxAdMediation : public AdMediation, public SandboxService {
public:
    static inline std::string NETWORK_NAME = "SandboxNetwork";

    SandboxAdMediation() : SandboxService("ads") {}

    void setVideoDurationMs(double ms) { _videoMs = ms; }
    void setInterstitialDurationMs(double ms) { _interstitialMs = ms; }
    // Zones without fill never become ready; by default every zone fills.
    void setZoneFill(const std::string& zoneId, bool fills);
    // No zone fills, whatever its id (a network with nothing to show).
    void setNoFill(bool none) { _noFillAnywhere = none; }
    // Some networks report the completion only after the dismissal.
    void setCompletionAfterDismissal(bool after) { _completionAfterDismissal = after; }
    const AdMediationConfig& config() const { return _config; }
    // While a video or an interstitial plays, its picture covers this stage.
    void showAdvertsOn(NativeStage* stage) { _screen.attach(stage); }
    bool advertOnScreen() const { return _screen.showing(); }
    int rewardedShown() const { return _rewardedShown; }
    int interstitialsShown() const { return _interstitialsShown; }

    void start(const AdMediationConfig& config) override;
    bool started() const override { return _started; }
    bool rewardedReady() const override { return _rewarded.ready; }
    void loadRewarded(AdCallbacks callbacks) override;
    void showRewarded() override;
    bool interstitialReady() const override { return _interstitial.ready; }
    void loadInterstitial(AdCallbacks callbacks) override;
    void showInterstitial() override;

private:
    struct Placement {
        AdCallbacks callbacks;
        bool ready = false;
    };

    void load(Placement& placement, const std::string& zoneId, const std::string& operation,
              AdCallbacks callbacks);
    void playOnScreen(const std::string& kind, double lengthMs);
    void countDown(double endsAtMs);
    static void call(const std::function<void()>& f) {
        if (f)
            f();
    }

    AdMediationConfig _config;
    bool _started = false;
    Placement _rewarded;
    Placement _interstitial;
    std::set<std::string> _noFill;
    bool _noFillAnywhere = false;
    double _videoMs = 15000;
    double _interstitialMs = 5000;
    bool _completionAfterDismissal = false;
    int _rewardedShown = 0;
    int _interstitialsShown = 0;
    SandboxAdvertScreen _screen;
};

}  // namespace platform

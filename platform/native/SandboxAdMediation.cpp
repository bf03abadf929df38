/*
 * Plays an advert network on the sandbox's clock: a load or a show answers through callbacks from
 * work queued with later(). Each placement keeps the callbacks of its latest load and a ready
 * flag; a show copies the callbacks and clears the flag, so the next show needs a new load. While
 * an advert runs, one timer closes it and a separate countdown only updates the picture.
 */
#include "platform/native/SandboxAdMediation.h"

#include <algorithm>

namespace platform {

// Only the exceptions are stored, so a zone never named here fills, and repeating a call changes
// nothing.
void SandboxAdMediation::setZoneFill(const std::string& zoneId, bool fills) {
    if (fills) {
        _noFill.erase(zoneId);
    } else {
        _noFill.insert(zoneId);
    }
}

void SandboxAdMediation::start(const AdMediationConfig& config) {
    _config = config;
    _started = true;
    answered("start", "started for " + config.applicationId);
}

void SandboxAdMediation::load(Placement& placement, const std::string& zoneId, const std::string& operation,
                              AdCallbacks callbacks) {
    // Stored at once, so when two loads of one placement overlap, both report to the newer
    // callbacks.
    placement.callbacks = std::move(callbacks);
    Step step = nextStep(operation);
    // The zone id is copied now, but the started flag and the fill rules are read when the delay
    // ends.
    later(step.delayMs, [this, &placement, zoneId, operation, step] {
        std::string why;
        if (!_started) {
            why = "mediation not started";
        } else if (zoneId.empty() || _noFillAnywhere || _noFill.count(zoneId)) {
            why = "no fill for zone " + zoneId;
        } else if (step.kind != Step::Kind::Answer) {
            why = step.message.empty() ? "no fill" : step.message;
        }
        // A failed load leaves the ready flag alone, so an advert loaded earlier can still be
        // shown.
        if (!why.empty()) {
            answered(operation, "failed: " + why);
            if (placement.callbacks.failed)
                placement.callbacks.failed(why);
            return;
        }
        answered(operation, "ready in zone " + zoneId);
        placement.ready = true;
        if (placement.callbacks.ready)
            placement.callbacks.ready(NETWORK_NAME);
    });
}

void SandboxAdMediation::loadRewarded(AdCallbacks callbacks) {
    load(_rewarded, _config.rewardedZoneId, "loadRewarded", std::move(callbacks));
}

void SandboxAdMediation::loadInterstitial(AdCallbacks callbacks) {
    load(_interstitial, _config.interstitialZoneId, "loadInterstitial", std::move(callbacks));
}

void SandboxAdMediation::showRewarded() {
    AdCallbacks callbacks = _rewarded.callbacks;
    if (!_rewarded.ready) {
        later(0, [this, callbacks] {
            answered("showRewarded", "failed: no rewarded video ready");
            if (callbacks.failed)
                callbacks.failed("no rewarded video ready");
        });
        return;
    }
    // Cleared before the queued part runs, so a second show made straight away fails instead of
    // playing the same fill twice; a scripted failure uses up the fill too.
    _rewarded.ready = false;
    Step step = nextStep("showRewarded");
    later(0, [this, step, callbacks] {
        if (step.kind == Step::Kind::Fail) {
            answered("showRewarded", "failed: " + step.message);
            if (callbacks.failed)
                callbacks.failed(step.message);
            return;
        }
        ++_rewardedShown;
        answered("showRewarded", "playing in zone " + _config.rewardedZoneId + " for " +
                                     std::to_string(static_cast<int>(_videoMs / 1000)) + " s");
        call(callbacks.shown);
        bool watched = step.kind == Step::Kind::Answer;
        // A cancelled step plays half the time: with the default 15000 ms the video closes after
        // 7500 ms and the countdown opens at 8 s.
        playOnScreen("Rewarded video", watched ? _videoMs : _videoMs / 2);
        later(watched ? _videoMs : _videoMs / 2, [this, callbacks, watched] {
            _screen.hide();
            if (watched && !_completionAfterDismissal)
                call(callbacks.completed);
            call(callbacks.dismissed);
            if (watched && _completionAfterDismissal)
                call(callbacks.completed);
            answered("showRewarded", watched ? "watched to the end" : "closed before its end");
        });
    });
}

void SandboxAdMediation::showInterstitial() {
    AdCallbacks callbacks = _interstitial.callbacks;
    if (!_interstitial.ready) {
        later(0, [this, callbacks] {
            answered("showInterstitial", "failed: no interstitial ready");
            if (callbacks.failed)
                callbacks.failed("no interstitial ready");
        });
        return;
    }
    _interstitial.ready = false;
    // No scripted step is taken here, so a ready interstitial runs its full length.
    later(0, [this, callbacks] {
        ++_interstitialsShown;
        answered("showInterstitial", "showing in zone " + _config.interstitialZoneId);
        call(callbacks.shown);
        playOnScreen("Interstitial", _interstitialMs);
        later(_interstitialMs, [this, callbacks] {
            _screen.hide();
            answered("showInterstitial", "dismissed");
            call(callbacks.dismissed);
        });
    });
}

void SandboxAdMediation::playOnScreen(const std::string& kind, double lengthMs) {
    _screen.show(kind, NETWORK_NAME, lengthMs);
    countDown(now() + lengthMs);
}

// The countdown moves on once a second until the advert ends.
void SandboxAdMediation::countDown(double endsAtMs) {
    const double left = endsAtMs - now();
    if (!_screen.showing() || left <= 0)
        return;
    _screen.setTimeLeft(left);
    // The last wait is cut to what is left: from 7500 ms the ticks show 8 down to 1, and the final
    // wait is 500 ms.
    later(std::min(1000.0, left), [this, endsAtMs] { countDown(endsAtMs); });
}

}  // namespace platform

#pragma once

#include "platform/native/AdvertConsent.h"
#include "platform/native/SandboxService.h"

namespace platform {

// Consent on the desktop: the region asks for consent or not; the player's
// choice in the form is the script's "form" step (an answer consents, a
// cancellation declines personalised adverts). "initialise", "update" and
// "loadForm" can fail.
class SandboxAdvertConsent : public AdvertConsent, public SandboxService {
public:
    explicit SandboxAdvertConsent(bool consentRequired = true)
        : SandboxService("consent"), _required(consentRequired) {}

    // Whether the player's region asks for consent.
    void setConsentRequired(bool required) { _required = required; }

    void setSupportsMobileAds(bool supported) { _supported = supported; }
    bool personalisedAds() const { return _personalised; }
    int formsShown() const { return _formsShown; }

    bool supportsMobileAds() const override { return _supported; }
    void setupMobileAds() override { _setUp = _supported; }
    void initialise(Done onInitialised) override;
    void requestInfoUpdate(Done onSuccess, Failed onFailure) override;
    bool formAvailable() const override { return _updated && _required; }
    bool canRequestAds() const override { return _updated && (!_required || _status == STATUS_OBTAINED); }
    int consentStatus() const override { return _status; }
    bool consentGiven() const override { return _updated && (!_required || _personalised); }
    void loadForm(Done onLoaded, Failed onFailure) override;
    void showForm(Done onDismissed) override;

private:
    bool _required;
    bool _supported = true;
    bool _setUp = false;
    bool _initialised = false;
    bool _updated = false;
    bool _formLoaded = false;
    bool _personalised = false;
    int _status = STATUS_UNKNOWN;
    int _formsShown = 0;
};

}  // namespace platform

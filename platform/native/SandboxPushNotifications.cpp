/*
 * Simulates push registration, with results reported through events sent from later().
 * Registration succeeds only with a valid set-up and an authorised status, and follows the next
 * scripted "register" step. The token made at the first success is kept until changeToken()
 * replaces it.
 */
#include "platform/native/SandboxPushNotifications.h"

#include <cstdio>

namespace platform {

std::string SandboxPushNotifications::newToken() {
    char token[40];
    unsigned n = static_cast<unsigned>(++_issued);
    // The first token, with n = 1, is sbx-push-5eed0001-1eef, since 7919 is 1eef in hex.
    std::snprintf(token, sizeof token, "sbx-push-%08x-%04x", 0x5eed0000u + n, n * 7919u % 65536u);
    return token;
}

void SandboxPushNotifications::setup(const PushSetup& setup) {
    _setup = setup;
    _setUp = supportsProvider(setup.provider) && !setup.applicationId.empty();
    if (!_setUp) {
        later(0, [this] {
            error().dispatch("push set-up needs the provider " + PROVIDER + " and an application id");
        });
    }
}

void SandboxPushNotifications::requestAuthorisation() {
    _authorisation.request(*this, "authorise", authorisationChanged());
}

void SandboxPushNotifications::registerForNotifications() {
    later(0, [this] { registrationStarted().dispatch(); });
    // The step is taken at the call, but set-up and permission are checked after its delay, so
    // either may still arrive in between.
    Step step = nextStep("register");
    later(step.delayMs, [this, step] {
        std::string why;
        if (!_setUp)
            why = "push service not set up";
        else if (_authorisation.status() != AuthorisationStatus::Authorised)
            why = "notifications not authorised";
        else if (step.kind != Step::Kind::Answer)
            why = step.message.empty() ? "registration refused" : step.message;
        if (!why.empty()) {
            answered("register", "failed: " + why);
            registrationFailed().dispatch(why);
            return;
        }
        // Registering again reports the token already held rather than a new one.
        if (_token.empty())
            _token = newToken();
        _registered = true;
        answered("register", "registered");
        registrationSucceeded().dispatch(_token);
    });
}

void SandboxPushNotifications::changeToken() {
    later(0, [this] {
        _token = newToken();
        tokenChanged().dispatch(_token);
    });
}

void SandboxPushNotifications::sendTags(const std::map<std::string, std::string>& tags) {
    if (!canSendTags())
        return;
    // Merges into the earlier tags: a repeated key takes the new value, and keys left out keep
    // theirs.
    for (const auto& [key, value] : tags)
        _tags[key] = value;
}

}  // namespace platform

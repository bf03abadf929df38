#pragma once

#include "platform/native/PushNotifications.h"
#include "platform/native/SandboxAuthorisation.h"
#include "platform/native/SandboxService.h"

namespace platform {

// Push on the desktop with the "onesignal" provider: the player's answer to
// the permission dialog and the registration are scripted ("authorise",
// "register"); tokens are made up and tags are kept for inspection.
class SandboxPushNotifications : public PushNotifications, public SandboxService {
public:
    static inline std::string PROVIDER = "onesignal";

    SandboxPushNotifications() : SandboxService("push") {}

    void setSupported(bool supported) { _supported = supported; }
    SandboxAuthorisation& authorisation() { return _authorisation; }
    const std::map<std::string, std::string>& tags() const { return _tags; }
    const PushSetup& lastSetup() const { return _setup; }
    bool registered() const { return _registered; }
    // The system hands out a new device token, as after a restore.
    void changeToken();

    bool supported() const override { return _supported; }
    AuthorisationStatus authorisationStatus() const override { return _authorisation.status(); }
    void requestAuthorisation() override;
    void registerForNotifications() override;
    bool supportsProvider(const std::string& provider) const override { return provider == PROVIDER; }
    void setup(const PushSetup& setup) override;
    std::string deviceToken() const override { return _token; }
    bool canSendTags() const override { return _setUp; }
    void sendTags(const std::map<std::string, std::string>& tags) override;

private:
    std::string newToken();

    SandboxAuthorisation _authorisation;
    PushSetup _setup;
    std::map<std::string, std::string> _tags;
    std::string _token;
    bool _supported = true;
    bool _setUp = false;
    bool _registered = false;
    int _issued = 0;
};

}  // namespace platform

#pragma once

#include <string>

#include "platform/native/NativeResult.h"
#include "platform/signal/Signal.h"

namespace platform {

struct AppleCredential {
    std::string user;
    std::string identityToken;
    std::string authorizationCode;
    std::string email;
    std::string fullName;
};

// Sign in with Apple: one request, answered through the signals.
class AppleSignIn {
public:
    // The service's code for a sign-in the player cancelled.
    static constexpr const char* CANCELED = "1001";

    virtual ~AppleSignIn() = default;

    virtual bool supported() const = 0;
    virtual void signIn() = 0;

    Signal<const AppleCredential&>& succeeded() { return _succeeded; }
    Signal<const NativeResult&>& failed() { return _failed; }
    Signal<>& revoked() { return _revoked; }

private:
    Signal<const AppleCredential&> _succeeded;
    Signal<const NativeResult&> _failed;
    Signal<> _revoked;
};

}  // namespace platform

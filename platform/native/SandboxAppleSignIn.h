/*
 * Plays Sign in with Apple on the desktop, where the script's "signIn" step chooses a credential,
 * a cancellation or a failure.
 */
#pragma once

#include "platform/native/AppleSignIn.h"
#include "platform/native/SandboxService.h"

namespace platform {

class SandboxAppleSignIn : public AppleSignIn, public SandboxService {
public:
    explicit SandboxAppleSignIn(std::string user = "000123.sandbox.apple")
        : SandboxService("appleSignIn"), _user(std::move(user)) {}

    void setUser(std::string user) { _user = std::move(user); }

    // Read when signIn() is called, so a change does not affect a request already waiting.
    void setSupported(bool supported) { _supported = supported; }
    // The player withdraws the game's access in the system settings.
    void revoke();

    bool supported() const override { return _supported; }
    void signIn() override;

private:
    std::string _user;
    bool _supported = true;
    int _issued = 0;
};

}  // namespace platform

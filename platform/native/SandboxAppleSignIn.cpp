#include "platform/native/SandboxAppleSignIn.h"

namespace platform {

void SandboxAppleSignIn::signIn() {
    Step step = nextStep("signIn");
    bool available = _supported;
    later(step.delayMs, [this, step, available] {
        if (!available) {
            failed().dispatch(NativeResult::failed("1000", "sign in with Apple is not available"));
        } else if (step.kind == Step::Kind::Answer) {
            ++_issued;
            AppleCredential credential;
            credential.user = _user;
            credential.identityToken = "sandbox-identity-" + std::to_string(_issued);
            credential.authorizationCode = "sandbox-code-" + std::to_string(_issued);
            log("Apple sign-in approved");
            succeeded().dispatch(credential);
        } else if (step.kind == Step::Kind::Cancel) {
            failed().dispatch(NativeResult::failed(CANCELED, "The user canceled the authorization attempt."));
        } else {
            failed().dispatch(NativeResult::failed(step.code.empty() ? "1000" : step.code, step.message));
        }
    });
}

void SandboxAppleSignIn::revoke() {
    later(0, [this] {
        log("Apple sign-in revoked");
        revoked().dispatch();
    });
}

}  // namespace platform

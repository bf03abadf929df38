/*
 * Answers a sign-in after the scripted delay with one signal, either succeeded with a credential
 * or failed with a code, and reports a withdrawal of access through revoked.
 */
#include "platform/native/SandboxAppleSignIn.h"

namespace platform {

void SandboxAppleSignIn::signIn() {
    Step step = nextStep("signIn");
    bool available = _supported;
    later(step.delayMs, [this, step, available] {
        if (!available) {
            answered("signIn", "failed: not available");
            failed().dispatch(NativeResult::failed("1000", "sign in with Apple is not available"));
        } else if (step.kind == Step::Kind::Answer) {
            // The count numbers the tokens, so the first sign-in gets sandbox-identity-1 and
            // sandbox-code-1 and repeated ones differ.
            ++_issued;
            AppleCredential credential;
            credential.user = _user;
            credential.identityToken = "sandbox-identity-" + std::to_string(_issued);
            credential.authorizationCode = "sandbox-code-" + std::to_string(_issued);
            answered("signIn", "approved");
            succeeded().dispatch(credential);
        } else if (step.kind == Step::Kind::Cancel) {
            answered("signIn", "cancelled by the player");
            // A cancellation comes as a failed result with the CANCELED code, not with
            // Status::Cancelled, so listeners tell it apart by errorCode.
            failed().dispatch(NativeResult::failed(CANCELED, "The user canceled the authorization attempt."));
        } else {
            answered("signIn", "failed: " + step.message);
            failed().dispatch(NativeResult::failed(step.code.empty() ? "1000" : step.code, step.message));
        }
    });
}

void SandboxAppleSignIn::revoke() {
    later(0, [this] {
        answered("revoke", "revoked by the player");
        revoked().dispatch();
    });
}

}  // namespace platform

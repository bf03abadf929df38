/*
 * Settles a permission request after its scripted delay, on the service that asked, and dispatches
 * the resulting status whether or not it changed.
 */
#include "platform/native/SandboxAuthorisation.h"

namespace platform {

void SandboxAuthorisation::request(SandboxService& sandbox, const std::string& operation,
                                   Signal<AuthorisationStatus>& changed) {
    SandboxService::Step step = sandbox.nextStep(operation);
    // The service and the signal are held by reference, so both must outlive the delay.
    sandbox.later(step.delayMs, [this, &sandbox, operation, step, &changed] {
        // Checked after the delay, so overlapping requests count as one question.
        if (_status == AuthorisationStatus::NotDetermined) {
            ++_asked;
            _status = step.kind == SandboxService::Step::Kind::Answer ? AuthorisationStatus::Authorised
                                                                      : AuthorisationStatus::Denied;
        }
        sandbox.answered(operation, _status == AuthorisationStatus::Authorised ? "allowed by the player"
                                                                               : "not allowed by the player");
        changed.dispatch(_status);
    });
}

}  // namespace platform

#include "platform/native/SandboxAuthorisation.h"

namespace platform {

void SandboxAuthorisation::request(SandboxService& sandbox, const std::string& operation,
                                   Signal<AuthorisationStatus>& changed) {
    SandboxService::Step step = sandbox.nextStep(operation);
    sandbox.later(step.delayMs, [this, step, &changed] {
        if (_status == AuthorisationStatus::NotDetermined) {
            ++_asked;
            _status = step.kind == SandboxService::Step::Kind::Answer ? AuthorisationStatus::Authorised
                                                                      : AuthorisationStatus::Denied;
        }
        changed.dispatch(_status);
    });
}

}  // namespace platform

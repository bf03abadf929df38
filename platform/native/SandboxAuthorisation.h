#pragma once

#include <string>

#include "platform/native/NotificationService.h"
#include "platform/native/SandboxService.h"

namespace platform {

// The permission dialog of the sandbox notification services: a scripted
// answer grants, a cancellation or failure denies; an answer already given
// is not asked again, as on a device.
class SandboxAuthorisation {
public:
    AuthorisationStatus status() const { return _status; }
    void setStatus(AuthorisationStatus status) { _status = status; }
    int timesAsked() const { return _asked; }

    void request(SandboxService& sandbox, const std::string& operation, Signal<AuthorisationStatus>& changed);

private:
    AuthorisationStatus _status = AuthorisationStatus::NotDetermined;
    int _asked = 0;
};

}  // namespace platform

#pragma once

#include <string>
#include <vector>

#include "platform/signal/Signal.h"

namespace platform {

enum class AuthorisationStatus { Authorised, NotDetermined, Denied, Other };

struct NotificationChannel {
    std::string id;
    std::string name;
};

// What push and local notifications have in common: support, the player's
// permission and registration with the system.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    virtual bool supported() const = 0;
    virtual AuthorisationStatus authorisationStatus() const = 0;
    // Asks the player; the answer arrives through `authorisationChanged`.
    virtual void requestAuthorisation() = 0;
    virtual void registerForNotifications() = 0;

    Signal<AuthorisationStatus>& authorisationChanged() { return _authorisationChanged; }

private:
    Signal<AuthorisationStatus> _authorisationChanged;
};

}  // namespace platform

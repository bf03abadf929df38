#pragma once

#include <map>

#include "platform/native/LocalNotifications.h"
#include "platform/native/SandboxAuthorisation.h"
#include "platform/native/SandboxService.h"

namespace platform {

// Local notifications on the desktop: due ones are shown through the log,
// on the sandbox's clock, and only once the player has allowed them.
class SandboxLocalNotifications : public LocalNotifications, public SandboxService {
public:
    struct Scheduled {
        LocalNotification notification;
        double dueMs = 0;
    };

    SandboxLocalNotifications() : SandboxService("notifications") {}

    void setSupported(bool supported) { _supported = supported; }
    SandboxAuthorisation& authorisation() { return _authorisation; }
    const std::map<int, Scheduled>& scheduled() const { return _scheduled; }
    const std::vector<LocalNotification>& delivered() const { return _delivered; }
    bool registered() const { return _registered; }
    // While the game is in front, a due notification shows only when the
    // set-up asked for it (as on a phone).
    void setApplicationActive(bool active) { _active = active; }

    bool supported() const override { return _supported; }
    AuthorisationStatus authorisationStatus() const override { return _authorisation.status(); }
    void requestAuthorisation() override;
    void registerForNotifications() override { _registered = true; }
    void setup(bool showWhenActive, const std::vector<NotificationChannel>& channels) override;
    void schedule(const LocalNotification& notification) override;
    void cancel(int id) override;

private:
    void deliverDue();

    SandboxAuthorisation _authorisation;
    std::map<int, Scheduled> _scheduled;
    std::vector<LocalNotification> _delivered;
    std::vector<NotificationChannel> _channels;
    bool _supported = true;
    bool _showWhenActive = false;
    bool _active = false;
    bool _registered = false;
};

}  // namespace platform

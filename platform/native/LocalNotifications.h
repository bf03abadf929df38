#pragma once

#include <string>
#include <vector>

#include "platform/native/NotificationService.h"

namespace platform {

struct LocalNotification {
    int id = 0;
    std::string alert;
    std::string title;
    std::string body;
    std::string largeIcon;
    int delaySeconds = 0;
};

// Notifications the game schedules on the device itself, by id: scheduling
// an id again replaces it.
class LocalNotifications : public NotificationService {
public:
    virtual void setup(bool showWhenActive, const std::vector<NotificationChannel>& channels) = 0;
    virtual void schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;

    Signal<const LocalNotification&>& shown() { return _shown; }

private:
    Signal<const LocalNotification&> _shown;
};

}  // namespace platform

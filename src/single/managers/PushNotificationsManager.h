#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class LocalNotifications;
}

namespace dromly {

// The game's notifications: the local one that tells the player the lives
// are full again. One instance, made on first use and reached through
// `instance`, not through the locator.
class PushNotificationsManager {
public:
    static inline constexpr int32_t FULL_LIVES_NOTIFICATION = 111;
    static inline const char* const FULL_LIVES_ICON = "assets/notifications/icons/heart.png";

    static PushNotificationsManager& instance();
    static bool hasInstance();

    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    // On mobile, when the device supports local notifications and they are
    // switched on.
    bool canSendLocalNotifications() const;
    void cancelUpdateLivesNotification();
    // Replaces the full-lives notification with one due `delay` seconds from now.
    void updateLivesNotification(int32_t delay);

private:
    PushNotificationsManager() = default;

    // The device's service, as the shell was handed it; none where the
    // device has none or before the locator exists.
    static platform::LocalNotifications* localService();
};

}  // namespace dromly

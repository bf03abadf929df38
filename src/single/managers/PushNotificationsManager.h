#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/NotificationService.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/SignalConnection.h"

namespace platform {
class LocalNotifications;
class PushNotifications;
}  // namespace platform

namespace dromly {

// The game's notifications: the device's registration for push messages
// (its push id goes to the game server, tagged with the buyer flag and the
// platform), the player's permission, asked at most once per run and only on
// a first run, and the local notification that tells the player the lives
// are full again. One instance, made on first use and reached through
// `instance`, not through the locator.
class PushNotificationsManager {
public:
    static inline constexpr int32_t FULL_LIVES_NOTIFICATION = 111;
    static inline const char* const FULL_LIVES_ICON = "assets/notifications/icons/heart.png";
    static inline const std::string PUSH_PROVIDER = "onesignal";
    static inline const std::string CHANNEL_ID = "Zembly";
    static inline const std::string CHANNEL_NAME = "Zembly Channel";
    // The player has been put the question; the shell then keeps the game
    // running in the background while it is away.
    static inline bool isAskedForPermissions = false;

    static PushNotificationsManager& instance();
    static bool hasInstance();
    // The next run starts with nothing asked.
    static void resetForNextRun();

    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    // Sets both services up again and sends the tags again.
    void initNotifications();
    // On mobile, when the device supports local notifications and they are
    // switched on.
    bool canSendLocalNotifications() const;
    void cancelUpdateLivesNotification();
    // Replaces the full-lives notification with one due `delay` seconds from now.
    void updateLivesNotification(int32_t delay);

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    static inline std::unique_ptr<PushNotificationsManager> _instance;
    PushNotificationsManager() = default;

    // The device's services, as the shell was handed them; none where the
    // device has none or before the locator exists.
    static platform::LocalNotifications* localService();
    static platform::PushNotifications* pushService();
    static std::vector<platform::NotificationChannel> channels();

    void initPush(platform::PushNotifications& push);
    void initLocal(platform::LocalNotifications& local);
    void checkPushAuthorisation();
    void checkLocalAuthorisation();
    void subscribeToRegistration(platform::PushNotifications& push);
    void sendPushId();
    // On a first run, once per run: asks the player, and checks again once
    // the answer is in.
    bool askOnce(platform::NotificationService& service, void (PushNotificationsManager::*recheck)());
    void sendTags(platform::PushNotifications& push);

    static inline bool ASKED_FOR_NOTIFY = false;
    bool _registrationSubscribed = false;
    std::vector<platform::SignalConnection> _registration;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

#include "single/managers/PushNotificationsManager.h"

#include "core/managers/LangManager.h"
#include "platform/native/LocalNotifications.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"

namespace dromly {

namespace {

std::unique_ptr<PushNotificationsManager>& held() {
    static std::unique_ptr<PushNotificationsManager> manager;
    return manager;
}

}  // namespace

PushNotificationsManager& PushNotificationsManager::instance() {
    if (!held())
        held().reset(new PushNotificationsManager());
    return *held();
}

bool PushNotificationsManager::hasInstance() {
    return held() != nullptr;
}

platform::LocalNotifications* PushNotificationsManager::localService() {
    return Context::hasInstance() ? Context::platformServices().localNotifications.get() : nullptr;
}

bool PushNotificationsManager::canSendLocalNotifications() const {
    platform::LocalNotifications* service = localService();
    return Context::isMobile() && service && service->supported() && SetupMap::ENABLE_LOCAL_NOTIFICATIONS;
}

void PushNotificationsManager::cancelUpdateLivesNotification() {
    if (canSendLocalNotifications())
        localService()->cancel(FULL_LIVES_NOTIFICATION);
}

void PushNotificationsManager::updateLivesNotification(int32_t delay) {
    if (!canSendLocalNotifications())
        return;
    platform::LocalNotifications& service = *localService();
    service.cancel(FULL_LIVES_NOTIFICATION);
    const LangManager& lang = Context::langManager();
    platform::LocalNotification notification;
    notification.id = FULL_LIVES_NOTIFICATION;
    notification.alert = lang.getLang("full_lives_notification_label");
    notification.title = lang.getLang("full_lives_notification_title");
    notification.body = lang.getLang("full_lives_notification_message");
    notification.largeIcon = FULL_LIVES_ICON;
    notification.delaySeconds = delay;
    service.schedule(notification);
}

}  // namespace dromly

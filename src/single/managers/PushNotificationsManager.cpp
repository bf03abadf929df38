/*
 * Sets up push and local notifications on mobile and keeps one scheduled reminder about full
 * lives. For each service the authorisation status picks the path: an authorised one is
 * registered, an undecided or denied one goes to `askOnce`, whose answer runs the same check
 * again. Both services share the static `ASKED_FOR_NOTIFY`, so a question put for push, which is
 * set up first, uses up the one for local notifications too. Push registration then reports
 * through signals, which send the device token on to the game's calls. The lives reminder is
 * separate: it needs `initNotifications` to have set up the local service and reuses one fixed id.
 */
#include "single/managers/PushNotificationsManager.h"

#include <exception>

#include "core/managers/LangManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/native/LocalNotifications.h"
#include "platform/native/PushNotifications.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"

namespace dromly {

namespace {

const char* const LOG = "PushNotificationsManager";

}  // namespace

PushNotificationsManager& PushNotificationsManager::instance() {
    // The constructor is private, out of reach of `std::make_unique`, so the object is made with
    // `new` and wrapped at once.
    if (!_instance)
        Context::bindSlotIfRunning(_instance,
                                   std::unique_ptr<PushNotificationsManager>(new PushNotificationsManager()));
    return *_instance;
}

bool PushNotificationsManager::hasInstance() {
    return _instance != nullptr;
}

// The two flags are static and outlive the instance, so dropping the instance alone would carry a
// question already asked into the next run. `_registrationSubscribed` is a member and goes with
// the instance.
void PushNotificationsManager::resetForNextRun() {
    _instance.reset();
    ASKED_FOR_NOTIFY = false;
    isAskedForPermissions = false;
}

// The pointer is borrowed and looked up on each call. The locator is checked first, so the answer
// is null rather than a call into a context that isn't there.
platform::LocalNotifications* PushNotificationsManager::localService() {
    return Context::hasInstance() ? Context::platformServices().localNotifications.get() : nullptr;
}

platform::PushNotifications* PushNotificationsManager::pushService() {
    return Context::hasInstance() ? Context::platformServices().pushNotifications.get() : nullptr;
}

std::vector<platform::NotificationChannel> PushNotificationsManager::channels() {
    return {{CHANNEL_ID, CHANNEL_NAME}};
}

void PushNotificationsManager::initNotifications() {
    // A failing service costs the player nothing but its notifications.
    try {
        // Off mobile the service isn't even looked up; the null pointer leads to the "not
        // supported" branch.
        platform::PushNotifications* push = Context::isMobile() ? pushService() : nullptr;
        if (push && push->supported() && push->supportsProvider(PUSH_PROVIDER))
            initPush(*push);
        else
            LogUtil::log(LOG, "push notifications are not supported");
    } catch (const std::exception& error) {
        LogUtil::log(LOG, "push set-up failed", error.what());
    }
    // A try block of its own, so an exception from the push set-up doesn't skip the local one.
    try {
        platform::LocalNotifications* local = Context::isMobile() ? localService() : nullptr;
        if (local && local->supported())
            initLocal(*local);
        else
            LogUtil::log(LOG, "local notifications are not supported");
    } catch (const std::exception& error) {
        LogUtil::log(LOG, "local notifications set-up failed", error.what());
    }
}

void PushNotificationsManager::initPush(platform::PushNotifications& push) {
    platform::PushSetup setup;
    setup.provider = PUSH_PROVIDER;
    setup.applicationId = ValueConvert::textForm(Context::configValue("ONE_SIGNAL_APP_ID"));
    setup.showWhenActive = true;
    setup.channels = channels();
    // The service gets its provider, application id and channels before its authorisation is read
    // or tags are sent.
    push.setup(setup);
    checkPushAuthorisation();
    // Tags don't wait for the player's permission; they go out even when the check above has only
    // just asked for it.
    sendTags(push);
}

void PushNotificationsManager::sendTags(platform::PushNotifications& push) {
    if (!push.canSendTags())
        return;
    // Tag values are text, so the flag is spelled out: a buyer sends `isBuyer` as "true", not as a
    // boolean.
    push.sendTags({{"isBuyer", SetupMap::IS_BUYER ? "true" : "false"},
                   {"platform", ViewUtil::getPlatform(Context::isMobile())}});
}

void PushNotificationsManager::checkPushAuthorisation() {
    platform::PushNotifications* push = pushService();
    if (!push)
        return;
    switch (push->authorisationStatus()) {
        case platform::AuthorisationStatus::Authorised:
            // Listening comes before registering, so an outcome reported during
            // `registerForNotifications` is still heard.
            subscribeToRegistration(*push);
            push->registerForNotifications();
            break;
        case platform::AuthorisationStatus::Denied:
            // A refusal means the question was put at some time, perhaps in an earlier run, so the
            // flag is set even if `askOnce` doesn't ask now.
            isAskedForPermissions = true;
            askOnce(*push, &PushNotificationsManager::checkPushAuthorisation);
            break;
        case platform::AuthorisationStatus::NotDetermined:
            askOnce(*push, &PushNotificationsManager::checkPushAuthorisation);
            break;
        case platform::AuthorisationStatus::Other:
            break;
    }
}

bool PushNotificationsManager::askOnce(platform::NotificationService& service,
                                       void (PushNotificationsManager::*recheck)()) {
    // This also ends the recheck cycle. If the player refuses, the recheck finds `Denied` and
    // calls here again, but `ASKED_FOR_NOTIFY` is already set and nothing more is asked.
    if (!SetupMap::FIRST_RUN || ASKED_FOR_NOTIFY)
        return false;
    ASKED_FOR_NOTIFY = true;
    // The handler has to disconnect itself, yet its connection exists only once `add` has
    // returned. The shared pointer is captured empty and filled by the assignment.
    auto connection = std::make_shared<platform::SignalConnection>();
    *connection = service.authorisationChanged().add(
        [this, connection, recheck](platform::AuthorisationStatus) {
            // Disconnecting before the recheck makes this a one-time answer; a later change of
            // authorisation doesn't run the check again through this handler.
            connection->disconnect();
            (this->*recheck)();
        },
        lifetime());
    // Asked only after the handler is in place, so an answer that comes at once isn't lost.
    service.requestAuthorisation();
    return true;
}

void PushNotificationsManager::subscribeToRegistration(platform::PushNotifications& push) {
    // The authorised branch can be reached repeatedly, through `initNotifications` or a recheck.
    // Without this flag each pass would add another set of handlers and the push id would be sent
    // several times per event.
    if (_registrationSubscribed)
        return;
    _registrationSubscribed = true;
    _registration.push_back(push.registrationStarted().add([] { isAskedForPermissions = true; }, lifetime()));
    _registration.push_back(
        push.registrationSucceeded().add([this](const std::string&) { sendPushId(); }, lifetime()));
    _registration.push_back(
        push.tokenChanged().add([this](const std::string&) { sendPushId(); }, lifetime()));
    _registration.push_back(push.registrationFailed().add(
        [](const std::string& why) { LogUtil::log(LOG, "push registration failed", why); }, lifetime()));
    _registration.push_back(
        push.error().add([](const std::string& why) { LogUtil::log(LOG, "push error", why); }, lifetime()));
}

void PushNotificationsManager::sendPushId() {
    platform::PushNotifications* push = pushService();
    // The token is read from the service at the moment of sending; the text the signals carry is
    // ignored, so both signals can share this method.
    if (push && Context::hasInstance())
        Context::callsMap().sendOneSignalId(push->deviceToken());
}

void PushNotificationsManager::initLocal(platform::LocalNotifications& local) {
    local.setup(SetupMap::ENABLE_LOCAL_NOTIFICATIONS_WHEN_ACTIVE, channels());
    checkLocalAuthorisation();
}

void PushNotificationsManager::checkLocalAuthorisation() {
    platform::LocalNotifications* local = localService();
    if (!local)
        return;
    switch (local->authorisationStatus()) {
        case platform::AuthorisationStatus::Authorised:
            local->registerForNotifications();
            break;
        case platform::AuthorisationStatus::NotDetermined:
        // Undecided and denied are treated alike here, and unlike the push check a refusal doesn't
        // set `isAskedForPermissions`.
        case platform::AuthorisationStatus::Denied:
            askOnce(*local, &PushNotificationsManager::checkLocalAuthorisation);
            break;
        case platform::AuthorisationStatus::Other:
            break;
    }
}

bool PushNotificationsManager::canSendLocalNotifications() const {
    platform::LocalNotifications* service = localService();
    // The null check comes before `supported()`. Callers rely on a true answer to dereference
    // `localService()` without checking it again.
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
    // The reminder always has the same id, so the old one is cancelled before the new one is
    // scheduled. With a `delay` of 1800, an earlier reminder is dropped and the player hears in
    // half an hour.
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

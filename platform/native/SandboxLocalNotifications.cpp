/*
 * Schedules notifications by id on the sandbox's clock and shows them through the log and the
 * shown() event. A timer carries no id: it makes deliverDue() scan the whole map for entries that
 * have come due. Permission and foreground state are therefore judged at delivery, not at
 * scheduling.
 */
#include "platform/native/SandboxLocalNotifications.h"

namespace platform {

void SandboxLocalNotifications::requestAuthorisation() {
    _authorisation.request(*this, "authorise", authorisationChanged());
}

void SandboxLocalNotifications::setup(bool showWhenActive, const std::vector<NotificationChannel>& channels) {
    _showWhenActive = showWhenActive;
    _channels = channels;
}

void SandboxLocalNotifications::schedule(const LocalNotification& notification) {
    if (!_supported)
        return;
    double due = now() + notification.delaySeconds * 1000.0;
    // A second schedule with the same id replaces the entry. The earlier timer still fires, but
    // passes over the entry if it is not yet due.
    _scheduled[notification.id] = {notification, due};
    later(notification.delaySeconds * 1000.0, [this] { deliverDue(); });
}

void SandboxLocalNotifications::cancel(int id) {
    _scheduled.erase(id);
}

void SandboxLocalNotifications::deliverDue() {
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->second.dueMs > now()) {
            ++it;
            continue;
        }
        LocalNotification notification = it->second.notification;
        // Entries that end up not shown are dropped here too, so a later permission does not bring
        // them back.
        it = _scheduled.erase(it);
        if (_authorisation.status() != AuthorisationStatus::Authorised) {
            log("notification " + std::to_string(notification.id) + " not shown: not allowed by the player");
        } else if (_active && !_showWhenActive) {
            log("notification " + std::to_string(notification.id) + " not shown: the game is in front");
        } else {
            log("notification " + std::to_string(notification.id) + ": " + notification.title + " - " +
                notification.body);
            _delivered.push_back(notification);
            shown().dispatch(notification);
        }
    }
}

}  // namespace platform

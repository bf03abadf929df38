/*
 * Shows storage alerts: start reports what has already gone wrong, then registers a listener, and
 * both ways to the failing-writes alert share one flag so it appears once.
 */
#include "single/controller/StorageNotices.h"

#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/view/alerts/ServerErrorAlert.h"

namespace dromly {

void StorageNotices::start() {
    if (_started)
        return;
    _started = true;
    StorageManager& storage = Context::storageManager();
    if (storage.recordsLost() && !_lostShown) {
        _lostShown = true;
        show(RECORDS_LOST);
    }
    if (storage.writesFailing())
        showNotKept();
    // The storage may keep this callback longer than this object lives, hence the lifetime check.
    storage.setOnWritesFailing([this, alive = _lifetime.ref()] {
        if (alive.alive())
            showNotKept();
    });
}

void StorageNotices::showNotKept() {
    if (_notKeptShown)
        return;
    _notKeptShown = true;
    show(NOT_KEPT);
}

void StorageNotices::show(const char* text) {
    LogUtil::log("StorageNotices", OpenAlertEvent::SERVER_ERROR_ALERT, text);
    ServerErrorAlert::openSimpleError(text);
}

}  // namespace dromly

/*
 * Reaches the queue through a weak pointer, so a handle neither keeps it alive nor dangles.
 */
#include "platform/clock/ScheduledCall.h"

namespace platform {

bool ScheduledCall::pending() const {
    auto queue = _queue.lock();
    return queue && queue->contains(_key);
}

void ScheduledCall::cancel() {
    if (auto queue = _queue.lock())
        queue->cancel(_key);
    _queue.reset();
}

}  // namespace platform

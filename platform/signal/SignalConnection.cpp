/*
 * Disconnecting only clears the shared slot's flag; the signal drops the slot later.
 */
#include "platform/signal/SignalConnection.h"

namespace platform {

bool SignalConnection::connected() const {
    auto slot = _slot.lock();
    return slot && slot->connected;
}

void SignalConnection::disconnect() {
    if (auto slot = _slot.lock())
        slot->connected = false;
}

}  // namespace platform

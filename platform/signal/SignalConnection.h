#pragma once

#include <memory>

namespace platform {

// The part of a subscription that outlives the signal's own bookkeeping: a
// connection handle only needs to know whether the handler is still wired.
struct SignalSlotState {
    bool connected = true;
};

// A handle on one subscription to a signal. Handles are cheap to copy; all
// copies speak for the same subscription. A handle outliving its signal is
// safe: it simply reports not connected.
class SignalConnection {
public:
    SignalConnection() = default;
    explicit SignalConnection(std::weak_ptr<SignalSlotState> slot) : _slot(std::move(slot)) {}

    bool connected() const;
    void disconnect();

private:
    std::weak_ptr<SignalSlotState> _slot;
};

}  // namespace platform

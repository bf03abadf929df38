#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "platform/signal/SignalConnection.h"

namespace platform {

// Typed one-to-many callbacks. Handlers run synchronously in subscription
// order. A dispatch reaches exactly the handlers subscribed when it began and
// still subscribed when their turn comes, so handlers may subscribe, remove
// others or themselves, or dispatch again, while it runs. A one-shot handler
// is unsubscribed before it is called, so a dispatch from inside it does not
// reach it again. A handler whose owner has been disposed is dropped unheard.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        *_alive = false;
        for (auto& slot : _slots)
            slot->connected = false;
    }

    SignalConnection add(Handler handler, LifetimeRef owner = {}) {
        return subscribe(std::move(handler), std::move(owner), false);
    }
    SignalConnection addOnce(Handler handler, LifetimeRef owner = {}) {
        return subscribe(std::move(handler), std::move(owner), true);
    }
    void remove(SignalConnection connection) { connection.disconnect(); }

    void removeAll() {
        for (auto& slot : _slots)
            slot->connected = false;
        compact();
    }

    // Handlers still wired and whose owner is alive.
    std::size_t numListeners() const {
        std::size_t count = 0;
        for (const auto& slot : _slots)
            count += live(*slot) ? 1 : 0;
        return count;
    }

    // A handler may even destroy the signal; the dispatch then ends there.
    void dispatch(Args... args) {
        const std::shared_ptr<bool> alive = _alive;
        ++_dispatching;
        try {
            const std::size_t count = _slots.size();
            for (std::size_t i = 0; i < count; ++i) {
                // Held for the call: the handler being run lives in the slot.
                std::shared_ptr<Slot> slot = _slots[i];
                if (!live(*slot))
                    continue;
                if (slot->once)
                    slot->connected = false;
                slot->handler(args...);
                if (!*alive)
                    return;
            }
        } catch (...) {
            if (*alive)
                endDispatch();
            throw;
        }
        endDispatch();
    }

private:
    struct Slot : SignalSlotState {
        Handler handler;
        LifetimeRef owner;
        bool once = false;
    };

    static bool live(const Slot& slot) { return slot.connected && slot.owner.alive(); }

    SignalConnection subscribe(Handler handler, LifetimeRef owner, bool once) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slot->owner = std::move(owner);
        slot->once = once;
        if (!slot->handler)
            slot->connected = false;
        // Handles disconnect without telling the signal; sweep now and then
        // so a long-lived signal with churning subscribers stays small.
        if (_slots.size() >= _sweepAt) {
            compact();
            _sweepAt = std::max<std::size_t>(16, 2 * _slots.size());
        }
        _slots.push_back(slot);
        return SignalConnection(std::weak_ptr<SignalSlotState>(slot));
    }

    void endDispatch() {
        if (--_dispatching == 0)
            compact();
    }

    // Dropping entries while a dispatch walks the list would shift the
    // indices under it; the outermost dispatch compacts when it ends.
    void compact() {
        if (_dispatching > 0)
            return;
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& slot) { return !live(*slot); });
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::size_t _sweepAt = 16;
    int _dispatching = 0;
};

}  // namespace platform

#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/signal/Lifetime.h"

namespace platform {

class Event;

// A handler together with the identity used to remove it again. A member
// handler is identified by its owner and method, so the same pair can be
// written again at removal time; a free callable gets a fresh identity and
// must be kept to be removed. A listener bound to an owner's lifetime lapses
// when the owner is disposed or destroyed, so a dispatcher that outlives
// the owner never calls into it; member handlers of owners that have a
// lifetime() are bound to it by themselves.
class EventListener {
public:
    using Function = std::function<void(Event&)>;

    explicit EventListener(Function call, LifetimeRef owner = {})
        : _call(std::move(call)), _serial(++_lastSerial), _life(std::move(owner)) {}

    template <class Owner, class E>
    EventListener(Owner* owner, void (Owner::*method)(E&))
        : _call([owner, method](Event& e) { callMember<Owner, E>(owner, method, e); }), _owner(owner) {
        static_assert(sizeof(method) <= sizeof(_method), "member pointer too large");
        std::memcpy(_method.data(), &method, sizeof(method));
        if constexpr (requires {
                          { owner->lifetime() } -> std::convertible_to<LifetimeRef>;
                      }) {
            _life = owner->lifetime();
        }
    }

    void operator()(Event& event) const { _call(event); }
    bool sameAs(const EventListener& o) const {
        return _serial == o._serial && _owner == o._owner && _method == o._method;
    }
    const void* owner() const { return _owner; }
    bool lapsed() const { return !_life.alive(); }

private:
    template <class Owner, class E>
    static void callMember(Owner* owner, void (Owner::*method)(E&), Event& e);

    Function _call;
    const void* _owner = nullptr;
    std::array<unsigned char, 32> _method{};
    std::uint64_t _serial = 0;
    LifetimeRef _life;
    static inline std::uint64_t _lastSerial = 0;
};

}  // namespace platform

#include "platform/display/Event.h"

namespace platform {

template <class Owner, class E>
void EventListener::callMember(Owner* owner, void (Owner::*method)(E&), Event& e) {
    if constexpr (std::is_same_v<E, Event>) {
        (owner->*method)(e);
    } else if (auto* typed = dynamic_cast<E*>(&e)) {
        (owner->*method)(*typed);
    }
}

}  // namespace platform

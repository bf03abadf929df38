#include "platform/clock/Juggler.h"

#include <algorithm>

namespace platform {

Juggler::Juggler(Clock& clock) {
    _frame = clock.onFrame().add([this](double seconds) { advanceTime(seconds); });
}

Juggler::~Juggler() { _frame.disconnect(); }

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    _objects.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    for (auto& entry : _objects) {
        if (entry.get() == object) entry.reset();
    }
    compact();
}

bool Juggler::contains(const Animatable* object) const {
    return object && std::any_of(_objects.begin(), _objects.end(),
                                 [object](const auto& entry) { return entry.get() == object; });
}

void Juggler::purge() {
    for (auto& entry : _objects) entry.reset();
    compact();
}

std::size_t Juggler::numObjects() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& entry) { return entry != nullptr; }));
}

void Juggler::advanceTime(double seconds) {
    _elapsedTime += seconds;
    ++_advancing;
    struct Done {
        Juggler& juggler;
        ~Done() {
            if (--juggler._advancing == 0) juggler.compact();
        }
    } done{*this};
    const std::size_t count = _objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held for the call: the object may remove itself from inside it.
        std::shared_ptr<Animatable> object = _objects[i];
        if (object) object->advanceTime(seconds);
    }
}

// Removal only blanks entries while a frame walks the list, so the indices
// under the walk never shift.
void Juggler::compact() {
    if (_advancing > 0) return;
    std::erase(_objects, nullptr);
}

}  // namespace platform

/*
 * Passes each time step on to the live objects of a weakly held list. Removal only empties an
 * entry, and advanceTime sweeps empty and expired ones out at its end. Between calls the list can
 * therefore hold dead entries, which size skips.
 */
#include "platform/display/Juggler.h"

#include <algorithm>

namespace platform {

void Juggler::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get()))
        return;
    _objects.push_back(object);
}

void Juggler::remove(const Animatable* object) {
    for (auto& weak : _objects) {
        if (auto held = weak.lock(); held.get() == object)
            weak.reset();
    }
}

bool Juggler::contains(const Animatable* object) const {
    return std::any_of(_objects.begin(), _objects.end(),
                       [&](const std::weak_ptr<Animatable>& w) { return w.lock().get() == object; });
}

int Juggler::size() const {
    return static_cast<int>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& w) { return !w.expired(); }));
}

void Juggler::advanceTime(double seconds) {
    _elapsedTime += seconds;
    // Removed entries are only emptied while advancing and swept after, so
    // removal from inside an advance is safe.
    size_t count = _objects.size();
    // Indexing, unlike an iterator, survives add growing the vector mid-loop, and held keeps the
    // object alive during its own advance.
    for (size_t i = 0; i < count; ++i) {
        if (auto held = _objects[i].lock())
            held->advanceTime(seconds);
    }
    std::erase_if(_objects, [](const std::weak_ptr<Animatable>& w) { return w.expired(); });
}

}  // namespace platform

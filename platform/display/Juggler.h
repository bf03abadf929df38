#pragma once

#include <memory>
#include <vector>

#include "platform/display/Animatable.h"

namespace platform {

// Advances a set of animatables (movie clips and the like). It holds them
// weakly: an animatable that nobody owns any more drops out by itself.
class Juggler : public Animatable {
public:
    // Adding one that is already there does nothing.
    void add(const std::shared_ptr<Animatable>& object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    void purge() { _objects.clear(); }
    int size() const;

    // Objects added while advancing start with the next call.
    void advanceTime(double seconds) override;
    double elapsedTime() const { return _elapsedTime; }

private:
    std::vector<std::weak_ptr<Animatable>> _objects;
    double _elapsedTime = 0;
};

}  // namespace platform

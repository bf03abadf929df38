#pragma once

#include <memory>

namespace platform {

// A weak view of whether an owner is still alive. Delayed calls, tweens and
// signal subscriptions keep one so they lapse once their owner is disposed,
// without holding the owner itself.
class LifetimeRef {
public:
    LifetimeRef() = default;

    // An empty reference (no owner given) never lapses.
    bool bound() const { return _bound; }
    bool alive() const {
        if (!_bound)
            return true;
        auto flag = _alive.lock();
        return flag && *flag;
    }

private:
    friend class Lifetime;
    LifetimeRef(std::weak_ptr<const bool> alive, bool bound) : _alive(std::move(alive)), _bound(bound) {}
    std::weak_ptr<const bool> _alive;
    bool _bound = false;
};

// Held by anything that can be disposed; end() marks every reference lapsed.
class Lifetime {
public:
    LifetimeRef ref() const { return LifetimeRef(_alive, true); }
    void end() { *_alive = false; }
    bool ended() const { return !*_alive; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform

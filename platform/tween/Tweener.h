#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/signal/SignalConnection.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRoot.h"

namespace platform {

// Makes and runs tweens, delayed calls and timelines on the frames of one
// clock. Tweens start moving on the frame after they are made, except that
// a zero-length tween with no delay takes its values (and completes) at
// once, and a "from" tween shows its start values at once, even paused.
//
// Targets given as objects that can be disposed (anything with a
// `lifetime()` giving a LifetimeRef, such as display objects) become the
// tween's owner unless another is named, so their tweens lapse on dispose.
// A target is known by its address: name it by the same pointer type each
// time (a display object by its DisplayObject address, say), since a base
// other than the first may sit at another address.
template <class T>
concept TweenTarget = !std::is_pointer_v<T> && !requires(T & t) {
    t.get();
    t.operator->();
};

class Tweener {
public:
    // Advanced by hand (advanceTime).
    Tweener();
    // Advanced on every frame of the clock, for as long as both live.
    explicit Tweener(Clock& clock);
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener();

    std::shared_ptr<Tween> to(const void* target, double duration, std::vector<TweenProperty> properties,
                              TweenVars vars = {});
    std::shared_ptr<Tween> from(const void* target, double duration, std::vector<TweenProperty> properties,
                                TweenVars vars = {});

    template <TweenTarget T>
    std::shared_ptr<Tween> to(T& target, double duration, std::vector<TweenProperty> properties,
                              TweenVars vars = {}) {
        return to(static_cast<const void*>(&target), duration, std::move(properties),
                  ownedBy(target, std::move(vars)));
    }
    template <TweenTarget T>
    std::shared_ptr<Tween> from(T& target, double duration, std::vector<TweenProperty> properties,
                                TweenVars vars = {}) {
        return from(static_cast<const void*>(&target), duration, std::move(properties),
                    ownedBy(target, std::move(vars)));
    }

    // Makes the call `delay` seconds of frames from now (never in this
    // frame). Bound to a target, killing the target's tweens cancels it; with
    // an owner, it lapses when the owner is disposed.
    std::shared_ptr<Tween> delayedCall(double delay, std::function<void()> call, const void* target = nullptr,
                                       LifetimeRef owner = {});
    std::shared_ptr<Timeline> timeline(TweenVars vars = {});

    // Kills every tween and delayed call of the target, paused, waiting or
    // inside timelines alike.
    void killTweensOf(const void* target) { _root->killTweensOf(target); }
    // Whether any tween of the target is moving right now.
    bool isTweening(const void* target) const { return _root->isTweening(target); }
    std::vector<std::shared_ptr<Tween>> tweensOf(const void* target) const { return _root->tweensOf(target); }
    void killAll() { _root->killAll(); }

    void advanceTime(double seconds) { _root->advanceTime(seconds); }
    // Top-level animations that still need time.
    std::size_t numRunning() const { return _root->numRunning(); }

    template <class T>
    static TweenVars ownedBy(const T& target, TweenVars vars) {
        if constexpr (requires {
                          { target.lifetime() } -> std::convertible_to<LifetimeRef>;
                      }) {
            if (!vars.owner.bound())
                vars.owner = target.lifetime();
        }
        return vars;
    }

private:
    std::shared_ptr<Tween> make(const void* target, double duration, std::vector<TweenProperty> properties,
                                TweenVars vars, Tween::Kind kind);

    std::shared_ptr<TweenRoot> _root = std::make_shared<TweenRoot>();
    SignalConnection _frame;
};

}  // namespace platform

/*
 * Builds tweens and timelines around one shared TweenRoot, which is advanced by the clock's frames
 * or by hand. Tweens are enlisted by target first and adopted for time last.
 */
#include "platform/tween/Tweener.h"

namespace platform {

Tweener::Tweener() = default;

Tweener::Tweener(Clock& clock) {
    // The handler captures the root and not this, so it never touches the Tweener itself.
    _frame = clock.onFrame().add([root = _root](double seconds) { root->advanceTime(seconds); });
}

Tweener::~Tweener() {
    _frame.disconnect();
}

std::shared_ptr<Tween> Tweener::to(const void* target, double duration, std::vector<TweenProperty> properties,
                                   TweenVars vars) {
    return make(target, duration, std::move(properties), std::move(vars), Tween::Kind::To);
}

std::shared_ptr<Tween> Tweener::from(const void* target, double duration,
                                     std::vector<TweenProperty> properties, TweenVars vars) {
    return make(target, duration, std::move(properties), std::move(vars), Tween::Kind::From);
}

std::shared_ptr<Tween> Tweener::delayedCall(double delay, std::function<void()> call, const void* target,
                                            LifetimeRef owner) {
    TweenVars vars;
    vars.delay = delay;
    vars.owner = std::move(owner);
    vars.overwrite = false;
    vars.onComplete = std::move(call);
    auto tween = std::make_shared<Tween>(_root, target, 0, std::vector<TweenProperty>{}, std::move(vars),
                                         Tween::Kind::To);
    // showAtOnce is not called here, unlike in make, so even a delay of 0 waits for a later
    // advance.
    _root->enlist(tween);
    _root->adopt(tween);
    return tween;
}

std::shared_ptr<Timeline> Tweener::timeline(TweenVars vars) {
    auto timeline = std::make_shared<Timeline>(_root, std::move(vars));
    _root->adopt(timeline);
    return timeline;
}

std::shared_ptr<Tween> Tweener::make(const void* target, double duration,
                                     std::vector<TweenProperty> properties, TweenVars vars,
                                     Tween::Kind kind) {
    auto tween =
        std::make_shared<Tween>(_root, target, duration, std::move(properties), std::move(vars), kind);
    // Enlisting comes first because showAtOnce can run a zero-length tween to its end, and its
    // callbacks may look it up by target. Such a tween is still adopted, and compact drops it once
    // it needs no time.
    _root->enlist(tween);
    tween->showAtOnce();
    _root->adopt(tween);
    return tween;
}

}  // namespace platform

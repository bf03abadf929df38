#pragma once

#include <functional>

#include "platform/signal/Lifetime.h"
#include "platform/tween/Easing.h"

namespace platform {

// How a tween, timeline or delayed call runs. Times are in seconds.
struct TweenVars {
    double delay = 0;
    // Empty: the default ease (quadratic ease-out). Timelines ignore it.
    Ease ease;
    // Extra runs after the first; -1 repeats for ever.
    int repeat = 0;
    double repeatDelay = 0;
    // Every other run goes backwards.
    bool yoyo = false;
    // Created paused: nothing moves until play(), restart(), resume() or reverse().
    bool paused = false;
    // When it starts, take its properties over from other running tweens of
    // the same target.
    bool overwrite = true;
    // It lapses, silently, once the owner is disposed.
    LifetimeRef owner;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onRepeat;
    std::function<void()> onComplete;
    // Reaching the start while playing backwards.
    std::function<void()> onReverseComplete;
};

}  // namespace platform

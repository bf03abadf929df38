/*
 * Plays a clip by tweening a shared frame counter, whose setter shows the matching frame through
 * GAFUtils. An even play is one leg on that counter; an ease-back is three legs, queued at once
 * with delays that put them end to end. The shake works differently: it tweens the x of the
 * display object itself.
 */
#include "single/view/components/egl/AnimationManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/anim/GAFClip.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/components/egl/GAFUtils.h"

namespace dromly {

namespace {

// The frame counter the legs move: every change shows its whole frame.
struct FrameCounter {
    // Not owned: the tweens that write through this pointer are given the clip's lifetime as their
    // owner.
    platform::GAFClip* clip;
    double frame;
};

// Both closures hold the counter, which keeps it alive after the play method returns, since the
// tweener is given only a raw pointer to it. The value is fractional and is floored before it is
// shown, so 10.9 still shows frame 10.
platform::TweenProperty counterTo(const std::shared_ptr<FrameCounter>& counter, double value) {
    return {"frame",
            [counter] { return counter->frame; },
            [counter](double v) {
                counter->frame = v;
                GAFUtils::showFrame(*counter->clip, static_cast<int>(std::floor(v)));
            },
            value,
            {}};
}

void leg(platform::GAFClip& clip, const std::shared_ptr<FrameCounter>& counter, double to, double duration,
         double delay, std::function<void()> onComplete, platform::Ease ease = {}) {
    platform::TweenVars vars;
    vars.delay = delay;
    vars.owner = clip.lifetime();
    // The legs of an ease-back share one target, so a later one must not cancel those queued
    // before it.
    vars.overwrite = false;
    vars.ease = std::move(ease);
    vars.onComplete = std::move(onComplete);
    Context::tweener().to(counter.get(), duration, {counterTo(counter, to)}, std::move(vars));
}

}  // namespace

// A tenth of the distance, held between 3 and 5 and cut to a whole number: frames 11 to 46 give
// 3.5, so 3. A backward range gives 3.
int AnimationManager::overshoot(int startFrame, int endFrame) {
    return static_cast<int>(
        std::clamp((endFrame - startFrame) / 10.0, double(MIN_OVERSHOOT), double(MAX_OVERSHOOT)));
}

void AnimationManager::playEaseBack(platform::GAFClip& clip, int startFrame, int endFrame, double duration,
                                    double delay, std::function<void()> onComplete) {
    const int k = overshoot(startFrame, endFrame);
    // A duration under 0.6 s leaves no time for the middle leg, and the whole play then takes 0.6
    // s. The default of 0.5 is such a case.
    const double middle = std::max(0.0, duration - 2 * EASE_BACK_TIME);
    auto counter = std::make_shared<FrameCounter>(FrameCounter{&clip, double(startFrame)});
    // For frames 11 to 46 in 1 s the legs go to 8 in 0.3 s, to 49 in 0.4 s and to 46 in 0.3 s.
    // Targets outside the clip are held at its first or last frame by showFrame.
    leg(clip, counter, startFrame - k, EASE_BACK_TIME, delay, nullptr);
    leg(clip, counter, endFrame + k, middle, delay + EASE_BACK_TIME, nullptr);
    leg(clip, counter, endFrame, EASE_BACK_TIME, delay + EASE_BACK_TIME + middle, std::move(onComplete));
}

void AnimationManager::playEaseLinear(platform::GAFClip& clip, int startFrame, int endFrame, double duration,
                                      double delay, std::function<void()> onComplete) {
    auto counter = std::make_shared<FrameCounter>(FrameCounter{&clip, double(startFrame)});
    leg(clip, counter, endFrame, duration, delay, std::move(onComplete), platform::Easing::linear);
}

void AnimationManager::showShakeAnimation(platform::DisplayObject& object) {
    using DO = platform::DisplayObject;
    // This ends every tween of the object, not only an earlier shake, so no other one moves x at
    // the same time.
    Context::tweener().killTweensOf(&object);
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    vars.repeat = SHAKE_REPEATS;
    vars.yoyo = true;
    // The present x is the end of the tween and x + 3 its start.
    Context::tweener().from(
        object, SHAKE_TIME,
        {platform::TweenProperty::of(object, "x", &DO::x, &DO::setX, object.x() + SHAKE_DISTANCE)},
        std::move(vars));
}

}  // namespace dromly

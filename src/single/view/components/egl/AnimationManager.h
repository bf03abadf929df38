#pragma once

#include <functional>

namespace platform {
class DisplayObject;
class GAFClip;
}  // namespace platform

namespace dromly {

// Frame tweens of the clips and the shake of a picture, as the end-game
// loop's thermometer plays them. Everything lapses with the clip or object.
class AnimationManager {
public:
    static constexpr double EASE_BACK_TIME = 0.3;
    static constexpr int MIN_OVERSHOOT = 3;
    static constexpr int MAX_OVERSHOOT = 5;
    static constexpr double SHAKE_DISTANCE = 3;
    static constexpr double SHAKE_TIME = 0.15;
    static constexpr int SHAKE_REPEATS = 4;

    // From the start frame a little back, past the end frame and back to it:
    // 0.3 s, duration - 0.6 s and 0.3 s after the delay; then onComplete.
    static void playEaseBack(platform::GAFClip& clip, int startFrame, int endFrame, double duration = 0.5,
                             double delay = 0, std::function<void()> onComplete = nullptr);
    // From the start frame to the end frame in one even tween.
    static void playEaseLinear(platform::GAFClip& clip, int startFrame, int endFrame, double duration = 0.5,
                               double delay = 0, std::function<void()> onComplete = nullptr);
    // Shakes it sideways about where it stands.
    static void showShakeAnimation(platform::DisplayObject& object);
    // The overshoot of an ease-back between the two frames.
    static int overshoot(int startFrame, int endFrame);
};

}  // namespace dromly

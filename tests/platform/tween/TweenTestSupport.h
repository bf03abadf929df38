#pragma once

#include "platform/clock/VirtualClock.h"
#include "platform/signal/Lifetime.h"
#include "platform/tween/TweenProperty.h"
#include "platform/tween/Tweener.h"

namespace platform::testing {

// Shaped like a display object: accessor pairs and a lifetime ended by dispose.
class Sprite {
public:
    float x() const { return _x; }
    void setX(float v) { _x = v; }
    float y() const { return _y; }
    void setY(float v) { _y = v; }
    float alpha() const { return _alpha; }
    void setAlpha(float v) { _alpha = v; }
    LifetimeRef lifetime() const { return _lifetime.ref(); }
    void dispose() { _lifetime.end(); }

private:
    float _x = 0, _y = 0, _alpha = 1;
    Lifetime _lifetime;
};

inline TweenProperty spriteX(Sprite& s, double v) {
    return TweenProperty::of(s, "x", &Sprite::x, &Sprite::setX, v);
}
inline TweenProperty spriteY(Sprite& s, double v) {
    return TweenProperty::of(s, "y", &Sprite::y, &Sprite::setY, v);
}
inline TweenProperty spriteAlpha(Sprite& s, double v) {
    return TweenProperty::of(s, "alpha", &Sprite::alpha, &Sprite::setAlpha, v);
}

inline TweenVars linear() {
    TweenVars vars;
    vars.ease = Easing::linear;
    return vars;
}

// A clock and a tweener on it, stepped one frame at a time as the game does.
struct Frames {
    VirtualClock clock;
    Tweener tweener{clock};
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            clock.advanceFrames(1);
    }
    void runSeconds(double seconds) { run(static_cast<int>(seconds * Clock::FRAMES_PER_SECOND + 0.5)); }
};

}  // namespace platform::testing

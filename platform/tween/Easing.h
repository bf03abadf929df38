#pragma once

#include <functional>

namespace platform {

// Maps a tween's progress (0 to 1) to the share of the change shown.
using Ease = std::function<double(double)>;

// The common easing curves. Plain functions convert to Ease; the "With"
// forms take the overshoot of the back curves.
class Easing {
public:
    // The curve of a tween that names none.
    static double defaultEase(double t) { return quadOut(t); }

    static double linear(double t) { return t; }
    static double quadIn(double t) { return t * t; }
    static double quadOut(double t) { return t * (2 - t); }
    static double quadInOut(double t);
    static double cubicIn(double t) { return t * t * t; }
    static double cubicOut(double t);
    static double cubicInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    // Exponential: fast out of the start, settling slowly into the end.
    static double expoOut(double t);

    static inline constexpr double BACK_OVERSHOOT = 1.70158;
    static double backIn(double t) { return backInWith(BACK_OVERSHOOT)(t); }
    static double backOut(double t) { return backOutWith(BACK_OVERSHOOT)(t); }
    static Ease backInWith(double overshoot);
    static Ease backOutWith(double overshoot);
    static Ease backInOutWith(double overshoot);
};

}  // namespace platform

/*
 * Computes the longer easing curves, each starting at 0 and ending at 1 up to rounding. The back
 * curves are built as closures that hold their overshoot by value, so they stay usable after the
 * call.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace platform {

double Easing::quadInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

double Easing::cubicOut(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

double Easing::cubicInOut(double t) {
    if (t < 0.5)
        return 4 * t * t * t;
    const double u = 1 - t;
    return 1 - 4 * u * u * u;
}

double Easing::sineIn(double t) {
    return 1 - std::cos(t * std::numbers::pi / 2);
}
double Easing::sineOut(double t) {
    return std::sin(t * std::numbers::pi / 2);
}
double Easing::expoOut(double t) {
    // The power alone would end at 1 - 1/1024, about 0.999, so the end is set to exactly 1.
    return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
}
double Easing::sineInOut(double t) {
    return (1 - std::cos(t * std::numbers::pi)) / 2;
}

// Dips below 0 first: with s = 1.70158, t = 0.5 gives about -0.088.
Ease Easing::backInWith(double s) {
    return [s](double t) { return t * t * ((s + 1) * t - s); };
}

Ease Easing::backOutWith(double s) {
    return [s](double t) {
        const double u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    };
}

// Both halves meet at 0.5 whatever the overshoot.
Ease Easing::backInOutWith(double overshoot) {
    const double s = overshoot * 1.525;
    return [s](double t) {
        if (t < 0.5) {
            const double u = 2 * t;
            return u * u * ((s + 1) * u - s) / 2;
        }
        const double u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    };
}

}  // namespace platform

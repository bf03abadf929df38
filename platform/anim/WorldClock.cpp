/*
 * Passes elapsed time, multiplied by the time scale, on to an inner juggler that holds the
 * armatures.
 */
#include "platform/anim/WorldClock.h"

#include <cmath>

namespace platform {

void WorldClock::add(const ArmaturePtr& armature) {
    _armatures.add(armature);
}

void WorldClock::remove(const Armature* armature) {
    _armatures.remove(armature);
}

bool WorldClock::contains(const Armature* armature) const {
    return _armatures.contains(armature);
}

void WorldClock::setTimeScale(double scale) {
    // Zero is accepted: the armatures then get steps of 0 while time() still counts.
    if (scale >= 0 && std::isfinite(scale))
        _timeScale = scale;
}

void WorldClock::advanceTime(double seconds) {
    // Written negated so that NaN is turned away too.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    _time += seconds;
    _armatures.advanceTime(seconds * _timeScale);
}

}  // namespace platform

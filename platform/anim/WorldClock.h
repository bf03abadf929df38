#pragma once

#include <memory>

#include "platform/anim/Armature.h"
#include "platform/display/Juggler.h"

namespace platform {

// Advances every armature added to it by the time it is given: put it on
// the stage's juggler and the armatures move by the real time elapsed
// between frames (1/60 s a frame on the virtual clock). It holds them
// weakly, so an armature nobody shows or keeps drops out by itself.
class WorldClock : public Animatable {
public:
    // Adding one that is already there does nothing.
    void add(const ArmaturePtr& armature);
    void remove(const Armature* armature);
    bool contains(const Armature* armature) const;
    void clear() { _armatures.purge(); }
    int size() const { return _armatures.size(); }
    // Seconds advanced so far, before the time scale.
    double time() const { return _time; }
    double timeScale() const { return _timeScale; }
    // Negative or not a number is ignored.
    void setTimeScale(double scale);

    void advanceTime(double seconds) override;

private:
    Juggler _armatures;
    double _time = 0;
    double _timeScale = 1;
};

using WorldClockPtr = std::shared_ptr<WorldClock>;

}  // namespace platform

#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Animation;
class Tween;

// The shared state behind a tweener: the top-level animations that still
// need time, and every tween by target. Animations reach it weakly, so one
// that outlives its tweener just stops getting time.
class TweenRoot {
public:
    void adopt(std::shared_ptr<Animation> animation);
    void enlist(const std::shared_ptr<Tween>& tween);
    void advanceTime(double seconds);

    std::vector<std::shared_ptr<Tween>> tweensOf(const void* target);
    void killTweensOf(const void* target);
    bool isTweening(const void* target);
    // The newer tween takes its properties over from the running tweens of
    // its target; one left with nothing to move is killed.
    void overwrite(const Tween& newer);
    void killAll();
    std::size_t numRunning() const;

private:
    void compact();
    void sweepTargets();

    std::vector<std::shared_ptr<Animation>> _running;
    std::unordered_map<const void*, std::vector<std::weak_ptr<Tween>>> _byTarget;
    std::size_t _enlisted = 0;
    int _advancing = 0;
};

}  // namespace platform

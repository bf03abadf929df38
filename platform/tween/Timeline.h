#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Animation.h"
#include "platform/tween/Tween.h"

namespace platform {

// Steps laid out on a playhead of their own: appended steps run one after
// another, and the whole plays, repeats (with a repeat delay), yoyos,
// pauses and reverses as one animation. On every new run the steps start
// again from where they began.
class Timeline : public Animation {
public:
    Timeline(std::weak_ptr<TweenRoot> root, TweenVars vars);

    // Appended steps begin where the timeline ends now, after their own delay.
    std::shared_ptr<Tween> to(const void* target, double duration, std::vector<TweenProperty> properties,
                              TweenVars vars = {});
    std::shared_ptr<Tween> from(const void* target, double duration, std::vector<TweenProperty> properties,
                                TweenVars vars = {});
    // A zero-length step that makes the call when the playhead passes it.
    std::shared_ptr<Tween> call(std::function<void()> callback);
    // An empty step: the next one begins `seconds` later.
    void appendDelay(double seconds);
    // Takes an animation made elsewhere (and not yet run) into the timeline.
    void append(const std::shared_ptr<Animation>& step);
    void insert(const std::shared_ptr<Animation>& step, double position);

    const std::vector<std::shared_ptr<Animation>>& steps() const { return _steps; }
    void kill() override;

private:
    friend class Animation;

    std::shared_ptr<Tween> appendTween(const void* target, double duration,
                                       std::vector<TweenProperty> properties, TweenVars vars,
                                       Tween::Kind kind);
    void renderCycle(double time, Render mode) override;
    void renderStep(Animation& step, double time, Render mode);
    void cycleEntered(double entryTime) override;
    void rewind() override;

    std::vector<std::shared_ptr<Animation>> _steps;
    double _end = 0;
    double _childTime = 0;
};

}  // namespace platform

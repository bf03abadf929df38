#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Animation.h"
#include "platform/tween/TweenProperty.h"

namespace platform {

// Moves numeric properties of one target. A "to" tween reads where they are
// when it first runs and takes them to the given values; a "from" tween sets
// the given values at once and takes them back to where they were. A tween
// with no properties is a delayed call: it only gives notices.
//
// The target is only an identity (for taking over, killing and asking
// whether it is tweening); the properties hold the means to reach it, so
// the target must outlive the tween, or be its owner.
class Tween : public Animation {
public:
    enum class Kind { To, From };

    Tween(std::weak_ptr<TweenRoot> root, const void* target, double duration,
          std::vector<TweenProperty> properties, TweenVars vars, Kind kind);

    const void* target() const { return _target; }
    bool animates(std::string_view name) const;
    std::size_t numProperties() const { return _channels.size(); }

private:
    friend class TweenRoot;
    friend class Tweener;

    // Right after making: a "from" tween shows its start values, even paused
    // or delayed; a zero-length tween with no delay is done at once.
    void showAtOnce();

    struct Channel {
        TweenProperty property;
        // Start, the values passed through, end.
        std::vector<double> points;
    };

    void init() override;
    void starting() override;
    void renderCycle(double time, Render mode) override;
    // Gives up the properties that a newer tween of the target now drives;
    // true when any went.
    bool yieldTo(const Tween& newer);
    static std::vector<double> pointsFrom(double start, const TweenProperty& property, double end);

    const void* _target;
    Kind _kind;
    Ease _ease;
    std::vector<Channel> _channels;
};

}  // namespace platform

#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Sprite.h"

namespace dromly {

// The boss of a boss level running off after its first win: it shrinks and
// runs up out of sight, then the view releases itself. It sends nothing.
class BossEscapingView : public platform::Sprite {
public:
    static inline const std::string RUNNING_CLIP = "dy_boss_running";
    static constexpr double ESCAPE_SECONDS = 3;
    static constexpr float ESCAPE_SCALE = 0.4f;

    BossEscapingView() = default;

    // Without the running clip the view releases itself at once.
    void playAnimation();

    // None before `playAnimation` and after the escape.
    const platform::GAFClipPtr& runner() const { return _runner; }

    void dispose() override;

private:
    void escaped();

    platform::GAFClipPtr _runner;
};

using BossEscapingViewPtr = std::shared_ptr<BossEscapingView>;

}  // namespace dromly

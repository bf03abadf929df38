#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ui/LinearProgress.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// The player's experience level on its star and the points gathered, with a
// meter of the way to the next level. The meter moves, and tells the points
// still missing, only in the web build. Shown only where a screen's switch
// asks for it.
class ExperienceBar : public platform::Sprite {
public:
    ExperienceBar();

    const platform::TextField& levelText() const { return *_txtLevel; }
    const platform::TextField& pointsText() const { return *_txtPoints; }
    const LinearProgress& progress() const { return *_xpProgress; }

    // Where the player stands between the floor of the current level and the
    // threshold of the next, held in [0, 1]; none where the table gives no
    // such step.
    static std::optional<double> progressOfLevel(int32_t xpLevel, int32_t points);
    // "tooltip_xpPoints" with the points still missing; empty without a step.
    static std::string missingPointsText();

    void dispose() override;

private:
    void onUserData(platform::Event& event);
    void refresh();

    LinearProgressPtr _xpProgress;
    std::shared_ptr<platform::TextField> _txtLevel;
    std::shared_ptr<platform::TextField> _txtPoints;
};

}  // namespace dromly

#pragma once

#include <memory>

#include "platform/anim/GAFClip.h"
#include "single/view/panels/LevelStartPanel.h"

namespace dromly {

class ThermometerEGL;

// The start panel of a position of the end-game loop: the position's pool
// level with the loop's thresholds, the loop's picture and its thermometer.
// Opened by "levelStarPanelEgl" (its input's level number is replaced).
class LevelStartPanelEgl : public LevelStartPanel {
public:
    static inline const std::string TITLE_KEY = "panel_levelStart_level_egl";

    LevelStartPanelEgl() = default;

    // The loop's flag is cleared first, so that only a play sets it again.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    platform::GAFClip* loopPicture() const { return _loopPicture.get(); }
    ThermometerEGL* thermometer() const { return _thermometer.get(); }

protected:
    void prepareData() override;
    void updateContent() override;
    void gotoGameScreen() override;
    // The friends' strip stays hidden: nothing to keep clear of but the
    // stage's edges.
    void onPlaced() override;

private:
    std::shared_ptr<platform::GAFClip> _loopPicture;
    std::shared_ptr<ThermometerEGL> _thermometer;
};

}  // namespace dromly

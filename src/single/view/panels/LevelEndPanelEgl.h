#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/tween/Tween.h"
#include "single/view/panels/LevelEndPanel.h"

namespace dromly {

class ThermometerEGL;

// The result of a position of the end-game loop. It hands the result to the
// loop as it builds, shows the loop's picture and the thermometer moving on,
// and keeps its buttons shut for a moment (longer after a won gift box, whose
// reward panel the thermometer opens). Opened by "levelEndPanelEgl" with the
// level-end summary.
class LevelEndPanelEgl : public LevelEndPanel {
public:
    static inline const std::string COMPLETE_TITLE_KEY = "panel_levelComplete_level_egl";
    static inline const std::string FAILED_TITLE_KEY = "panel_levelFailed_level_egl";
    static constexpr double BUTTON_FADE_TIME = 0.5;
    static constexpr float BUTTON_FADE_FROM = 0.5f;

    LevelEndPanelEgl() = default;

    // A won gift box the thermometer has not yet handed to the reward panel
    // is handed out here: the server has paid it already.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    int32_t playedPosition() const { return _playedPosition; }
    bool giftWon() const { return _gift; }
    platform::GAFClip* loopPicture() const { return _loopPicture.get(); }
    ThermometerEGL* thermometer() const { return _thermometer.get(); }

protected:
    void prepareData() override;
    void updateContent() override;
    void onTryAgain() override;
    // The friends' strip stays hidden: nothing to keep clear of but the
    // stage's edges.
    void onPlaced() override;

private:
    void showButtons();
    void claimUnopenedGift();

    int32_t _playedPosition = 0;
    bool _gift = false;
    bool _giftClaimed = false;
    std::shared_ptr<platform::GAFClip> _loopPicture;
    std::shared_ptr<ThermometerEGL> _thermometer;
    std::shared_ptr<platform::Tween> _buttonsDelay;
};

}  // namespace dromly

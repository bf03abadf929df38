#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class DisplayObject;
}  // namespace platform

namespace dromly {

class Button;

// The column of buttons at the left edge of the level map, on an icy board:
// the shown buttons stand from the top without gaps. The story button opens
// the picture story, online or not.
class ButtonsBar : public platform::Sprite {
public:
    static inline bool ENABLE_GIFTS = true;
    static inline bool ENABLE_STORY = true;
    // Also lets the daily bonus pop up by itself.
    static inline bool ENABLE_DAILY_BONUS = true;
    static inline bool ENABLE_MORE_GAMES = true;

    // The pitch of the stacked buttons, and the board's margins.
    static constexpr float BUTTON_HEIGHT = 140;
    static constexpr float BAR_OFFSET_LEFT = 4;
    static constexpr float BAR_OFFSET_TOP = 30;
    static constexpr float BAR_OFFSET_BOTTOM = 20;

    // Builds the buttons whose switches are on, and lays them out.
    ButtonsBar();

    // Places the shown buttons and fits the board under them.
    void updateButtons();

    Button* storyButton() const { return _storyButton.get(); }
    platform::DisplayObject* background() const { return _background.get(); }

    void dispose() override;

private:
    void createBackground();
    void createStoryButton();
    void onStory();

    std::shared_ptr<platform::DisplayObject> _background;
    std::shared_ptr<Button> _storyButton;
};

}  // namespace dromly

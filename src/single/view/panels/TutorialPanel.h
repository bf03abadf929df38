#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/Panel.h"
#include "platform/clock/ScheduledCall.h"
#include "platform/display/Point.h"
#include "platform/display/RenderTexture.h"

namespace platform {
class GAFClip;
class MovieClip;
class Scale9Image;
class Stage;
class TouchEvent;
}  // namespace platform

namespace dromly {

class Button;
class TutorialScreen;

// The tutorial overlay: the stage darkened but for the step's bubbles, a
// text panel with the tutorial penguin, an arrow and a skip button. A click
// step closes on any touch; a forced step lets touches through its touch
// bubbles only, so the player taps exactly what the step shows.
class TutorialPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "TutorialPanel";
    static inline const std::string OPEN_SOUND = "tutorialPanel";
    static inline const std::string SUPPORT_TEXTURE = "panels/tutorialPanel";
    static inline const std::string HEAD_TEXTURE = "panels/tutorialHead";
    static inline const std::string CLOSE_ICON_PREFIX = "panels/closeTutorial";
    static inline const std::string ARROW_TEXTURE = "panels/tutorialArrow";
    static inline const std::string SKIP_TEXTURE = "panels/skipTutorialButton";
    static inline const std::string ELLIPSE_TEXTURE = "panels/tutorialBubbleEllipse";
    static inline const std::string ROUND_RECT_TEXTURE = "panels/tutorialBubbleRoundRect";
    static inline const std::string CHARACTER_CLIP = "dy_tutorial";
    static inline const std::string CHARACTER_BUNDLE = "game_characters";
    static inline double DEFAULT_RECT_RADIUS = 8;
    // Frames per second of the close icon's animation.
    static inline int32_t DEFAULT_CLOSE_ICON_FPS = 2;
    // Seconds between replays of the character; 0 plays it once.
    static inline double CHARACTER_ANIMATION_DELAY = 10;
    static inline platform::Point DEFAULT_PANEL_OFFSETS{10, 10};
    static constexpr float SUPPORT_WIDTH = 399;
    static constexpr float SUPPORT_HEIGHT = 159.6f;
    // The support grows to hold a tall text with this much room.
    static constexpr float TEXT_ROOM = 40;
    static constexpr float CLOSE_ICON_DROP = 70;
    static constexpr float RIM_BLUR = 0.5f;

    // Missing size of a panel record from the support's layout.
    static void fillSupportSize(platform::Value& panel);
    // The support's height for a text of that height.
    static float supportHeightFor(float textHeight, float supportHeight);

    // A stage point lies in a touch bubble.
    bool isInBubble(const platform::Point& point) const;
    TutorialScreen* screen() const { return _screen.get(); }
    platform::DisplayObject* textPanel() const { return _textPanel.get(); }
    platform::DisplayObject* arrow() const { return _arrow.get(); }
    Button* skipButton() const { return _skipButton.get(); }
    platform::GAFClip* character() const { return _character.get(); }
    const platform::Value& preparedRecord() const { return _record; }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void createScreen();
    void prepareBubbles();
    void cutBubble(const platform::Value& bubble);
    void createTextPanel();
    void createCharacter();
    void replayCharacter();
    void createCloseIcon();
    void placeTextPanel();
    void createArrow();
    void createSkipButton();
    void onTouch(platform::TouchEvent& event);
    static void requestClose();

    platform::Value _record;
    platform::RenderTexturePtr _texture;
    std::shared_ptr<TutorialScreen> _screen;
    std::shared_ptr<platform::Sprite> _textPanel;
    std::shared_ptr<platform::Scale9Image> _support;
    std::shared_ptr<platform::GAFClip> _character;
    std::shared_ptr<platform::MovieClip> _closeIcon;
    std::shared_ptr<platform::Image> _arrow;
    std::shared_ptr<Button> _skipButton;
    platform::ScheduledCall _replay;
    // The stage whose juggler plays the close icon: the overlay may be
    // disposed while the game itself is torn down, when the locator no
    // longer reaches a stage.
    std::weak_ptr<platform::Stage> _iconStage;
};

}  // namespace dromly

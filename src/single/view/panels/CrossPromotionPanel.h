#pragma once

#include <memory>
#include <string>

#include "core/ui/Panel.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

namespace dromly {

class Button;

// One of the maker's other games from a cross-promotion slot: its picture in
// a frame that takes the player to its store page, and arrows through the
// slot's games when it has several.
class CrossPromotionPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "CrossPromotionPanel";
    static inline const std::string FRAME_TEXTURE = "panels/pictureFrame";
    static inline const std::string ARROW_TEXTURE = "lobbyArrow";
    static inline const std::string PLAY_TEXTURE = "panels/playButton";
    // A play button under the picture; the picture itself plays either way.
    static inline bool ENABLE_PLAY_BUTTON = false;

    CrossPromotionPanel();
    ~CrossPromotionPanel() override;

    void dispose() override;

    // The slot named by the input; "" without one.
    std::string slot() const;
    // The title and subtitle texts of a slot.
    static std::string titleKey(const std::string& slot);
    static std::string subtitleKey(const std::string& slot);

    // The game shown: goes to its store page and closes.
    void play();
    // The previous (-1) or next (+1) game of the slot.
    void step(int direction);

    platform::TextField* txtSubtitle() const { return _txtSubtitle.get(); }
    platform::Sprite* pictureFrame() const { return _framed.get(); }
    platform::Image* picture() const { return _picture.get(); }
    Button* leftArrow() const { return _leftArrow.get(); }
    Button* rightArrow() const { return _rightArrow.get(); }
    Button* playButton() const { return _playButton.get(); }
    const std::string& gameName() const { return _gameName; }

protected:
    void createChildren() override;

private:
    void createSubtitle();
    void createPicture();
    void createArrows();
    void createPlayButton();
    std::shared_ptr<Button> createArrow(int direction);
    void onPictureTouch(platform::Event& event);

    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<platform::Sprite> _framed;
    std::shared_ptr<platform::Image> _picture;
    std::shared_ptr<Button> _leftArrow;
    std::shared_ptr<Button> _rightArrow;
    std::shared_ptr<Button> _playButton;
    std::string _gameName;
};

}  // namespace dromly

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Panel.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform

namespace dromly {

class Button;

// Asks the player to rate the game in the store, for a coin bonus given
// once per platform. Every way out reports the answer first.
class RatePanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "RatePanel";
    static inline const std::string PICTURE_TEXTURE = "panels/levelCompletePicture";
    static inline const std::string STAR_TEXTURE = "panels/ratingStar";
    static inline const std::string RATE_TEXTURE = "panels/playButton";
    static inline const int STARS = 5;

    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    bool agreedToRate() const { return _agreedToRate; }
    Button* rateButton() const { return _rateButton.get(); }
    platform::TextField* txtBody() const { return _txtBody.get(); }

protected:
    void createChildren() override;

private:
    void createStars();
    void rate();

    bool _agreedToRate = false;
    bool _reported = false;
    std::shared_ptr<platform::TextField> _txtBody;
    std::shared_ptr<platform::Image> _picture;
    std::shared_ptr<platform::Sprite> _stars;
    std::shared_ptr<Button> _rateButton;
};

}  // namespace dromly

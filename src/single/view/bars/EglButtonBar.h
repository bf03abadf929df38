#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// The end-game loop's button on the map: the set's current position on the
// badge, the time left to the set's deadline under it, and a bobbing arrow
// asking for attention. A tap opens the loop's start panel (or, without a
// whole life, the no-lives alert; offline, the loop's offline notice).
class EglButtonBar : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "EglButtonBar";
    static inline const std::string BUTTON_TEXTURE = "eglButton";
    static inline const std::string ARROW_TEXTURE = "panels/tutorialArrow";
    static inline const std::string TUTORIAL_ORIGIN = "eglButtonBar";
    static constexpr float ARROW_BOB = 10;
    static constexpr double ARROW_BOB_TIME = 0.5;

    EglButtonBar();

    // The position on the badge; the tutorial flag and the arrow as the
    // loop's settings ask.
    void updateButton();
    void onTap();
    void dispose() override;

    bool tutorial() const { return _tutorial; }
    Button* eglButton() const { return _button.get(); }
    platform::TextField* txtTimer() const { return _txtTimer.get(); }
    platform::Image* arrow() const { return _arrow.get(); }
    bool arrowShown() const { return _arrow && _arrow->visible(); }

private:
    void setupListeners(bool add);
    void onTimeUpdate(platform::Event& event);
    void refreshTimer();
    void showArrow();
    void hideArrow();

    ButtonPtr _button;
    std::shared_ptr<platform::TextField> _txtTimer;
    platform::ImagePtr _arrow;
    float _arrowY = 0;
    bool _tutorial = false;
    bool _listening = false;
};

}  // namespace dromly

#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;

// The map's price tag while a deal runs: its countdown under the button,
// a tap opening the deals panel. Hidden while no deal runs.
class SpecialSaleBar : public platform::Sprite {
public:
    SpecialSaleBar();

    Button* button() const { return _button.get(); }
    const std::string& timerText() const;

    void dispose() override;

private:
    void onSaleUpdated(platform::Event& event);
    void onSaleTick(platform::Event& event);
    void onTap();

    std::shared_ptr<Button> _button;
    std::shared_ptr<platform::TextField> _txtTimer;
};

}  // namespace dromly

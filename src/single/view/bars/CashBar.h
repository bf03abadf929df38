#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;

// The player's cash over its holder, with a button to the cash shop. Shown
// only where a screen's switch asks for it.
class CashBar : public platform::Sprite {
public:
    static constexpr unsigned BALANCE_COLOR = 0x40210A;
    static constexpr unsigned DEBT_COLOR = 0xFF0000;

    CashBar();

    const platform::TextField& cashText() const { return *_txtCash; }
    Button* addCashButton() const { return _addCashButton.get(); }

    void dispose() override;

private:
    void refresh();
    void onUserData(platform::Event& event);
    void onAddCash();

    std::shared_ptr<platform::TextField> _txtCash;
    std::shared_ptr<Button> _addCashButton;
};

}  // namespace dromly

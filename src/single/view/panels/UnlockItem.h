#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

class Button;

// One of the four friend slots of a map lock: solved (a friend, or the
// currency, filled it) or still open with the price of filling it. A
// successful buy solves it and sends "change" on the slot itself.
class UnlockItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "UnlockItem";

    UnlockItem();

    bool solved() const { return _solved; }
    void setSolved(bool solved);
    int32_t cost() const { return _cost; }
    void setCost(int32_t cost);

    Button* buyButton() const { return _buyButton.get(); }
    Button* inviteButton() const { return _inviteButton.get(); }
    const platform::TextField& costText() const { return *_txtCost; }

private:
    void buy();
    void invite();

    bool _solved = false;
    int32_t _cost = 0;
    platform::ImagePtr _support;
    platform::ImagePtr _lockedPuff;
    platform::ImagePtr _unlockedPuff;
    platform::ImagePtr _belt;
    platform::ImagePtr _checkBox;
    platform::ImagePtr _checkMark;
    std::shared_ptr<Button> _inviteButton;
    std::shared_ptr<Button> _buyButton;
    std::shared_ptr<platform::TextField> _txtCost;
};

}  // namespace dromly

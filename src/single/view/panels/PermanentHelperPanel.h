#pragma once

#include <memory>
#include <string>

#include "core/ui/Panel.h"
#include "platform/display/TextField.h"

namespace dromly {

class Button;
class HelperVO;

// Sells a permanent booster: its picture in a box, its name and what it does,
// the price and a buy button, locked while the player's experience level is
// below the booster's. It has a frame of its own.
class PermanentHelperPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "PermanentHelperPanel";

    Button* buyButton() const { return _buyButton.get(); }
    const platform::TextField& costText() const { return *_txtCost; }

protected:
    void createChildren() override;

private:
    void createFrame();
    void createBoosterBox();
    void createPrice();
    void createButtons();
    bool locked() const;
    void buy();

    std::shared_ptr<HelperVO> _helper;
    std::shared_ptr<platform::TextField> _txtCost;
    std::shared_ptr<Button> _buyButton;
};

}  // namespace dromly

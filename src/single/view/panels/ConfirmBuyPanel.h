#pragma once

#include <memory>
#include <string>

#include "core/ui/Panel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace dromly {

class Button;
class HelperVO;

// Asks before a booster is used or bought: a booster the player owns is
// offered as a gift from the stock, with the count owned; one not owned shows
// its price and the player's balance. The button hands the booster back to
// the opener's callback, which does the using or the buying.
class ConfirmBuyPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "ConfirmBuyPanel";

    bool useMode() const { return _useMode; }
    Button* purchaseButton() const { return _purchaseButton.get(); }
    const platform::TextField& costText() const { return *_txtCost; }
    platform::Image* giftSymbol() const { return _giftSymbol.get(); }
    platform::Image* currencySymbol() const { return _currencySymbol.get(); }
    platform::Sprite* balance() const { return _balance.get(); }

    void close(CloseCallback onClose = nullptr) override;

protected:
    void createChildren() override;

private:
    void createDescription();
    void createIcon();
    void createPurchaseButton();
    void createBalance();
    void showMode();
    void confirm();

    std::shared_ptr<HelperVO> _helper;
    std::string _name;
    bool _useMode = false;
    bool _closing = false;
    std::shared_ptr<Button> _purchaseButton;
    std::shared_ptr<platform::TextField> _txtCost;
    platform::ImagePtr _giftSymbol;
    platform::ImagePtr _currencySymbol;
    std::shared_ptr<platform::Sprite> _balance;
};

}  // namespace dromly

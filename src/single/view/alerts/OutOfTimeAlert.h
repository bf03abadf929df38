#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// The end of a level played against the clock: the extra seconds for their
// price, or the end with "endTimeOut". No countdown and no video: the clock
// has already run out. With too few coins the no-coins alert opens above it
// and the buy button comes back a moment later.
class OutOfTimeAlert : public GameAlert {
public:
    static inline const std::string BOOSTER = "extraTime";
    static constexpr double REENABLE_SECONDS = 0.5;

    OutOfTimeAlert() : GameAlert("OutOfTimeAlert") {}

    // None when the catalogue has no extra time to sell.
    Button* buyTimeButton() const { return _buyTimeButton.get(); }
    Button* endGameButton() const { return _endGameButton.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }
    platform::TextField* txtBalance() const { return _txtBalance.get(); }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void createBuyButton(bool cash);
    void onBuyTime();
    void onEndGame();

    bool _done = false;
    ButtonPtr _buyTimeButton;
    ButtonPtr _endGameButton;
    std::shared_ptr<platform::TextField> _txtCost;
    std::shared_ptr<platform::TextField> _txtBalance;
    std::shared_ptr<platform::Tween> _reenable;
};

}  // namespace dromly

#pragma once

#include <memory>

#include "core/ui/Button.h"
#include "platform/display/TextField.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// Offers the booster that defuses the bomb about to blow, for its price, or
// ends the level with "endBlow". With too few coins the no-coins alert
// opens above it and this one stays.
class MovesBlowAlert : public GameAlert {
public:
    static inline const std::string BOOSTER = "neutralizeBomb";

    MovesBlowAlert() : GameAlert("MovesBlowAlert") {}

    Button* neutralizeButton() const { return _neutralizeButton.get(); }
    Button* endGameButton() const { return _endGameButton.get(); }
    platform::TextField* txtBalance() const { return _txtBalance.get(); }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void neutralize();

    ButtonPtr _neutralizeButton;
    ButtonPtr _endGameButton;
    std::shared_ptr<platform::TextField> _txtBalance;
};

}  // namespace dromly

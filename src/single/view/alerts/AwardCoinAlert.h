#pragma once

#include "core/ui/Button.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Tells the player that coins were given to them: two puffs around a coin,
// and the amount in the message. Opened with {amount}. The award that would
// open it, for time spent in the game, is not given in this game.
class AwardCoinAlert : public SystemAlert {
public:
    static inline const std::string SUPPORT = "panels/alertBack";

    AwardCoinAlert() : SystemAlert("AwardCoinAlert") {}

    Button* okButton() const { return _okButton.get(); }

protected:
    void createChildren() override;

private:
    ButtonPtr _okButton;
};

}  // namespace dromly

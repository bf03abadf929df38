#pragma once

#include "core/ui/Button.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// Offers a shuffle of the board for its price, or leaves the level with
// "endExit".
class NoPossibleMovesAlert : public GameAlert {
public:
    static inline const std::string BOOSTER = "shuffle";

    NoPossibleMovesAlert() : GameAlert("NoPossibleMovesAlert") {}

    Button* shuffleButton() const { return _shuffleButton.get(); }
    Button* endGameButton() const { return _endGameButton.get(); }

protected:
    void createChildren() override;

private:
    ButtonPtr _shuffleButton;
    ButtonPtr _endGameButton;
};

}  // namespace dromly

/*
 * Offers to buy the booster with the player's balance in view, or to end the level with END_BLOW.
 * Both ways out go through GameAlert, but the purchase resumes the level only if useHelper accepts
 * it.
 */
#include "single/view/alerts/MovesBlowAlert.h"

#include <string>

#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void MovesBlowAlert::createChildren() {
    createFrame();
    setIcon("panels/shockedPuff");
    _title = lang("alert_movesBlow_title");
    _message = lang("alert_movesBlow_body");
    auto helper = Context::helpersModel().getHelper(BOOSTER);
    // Balance and price share this flag, so both show the same currency. Without a catalogue entry
    // it is false and coins are shown.
    const bool cash = helper && helper->currency() == "cash";
    _txtBalance = addBalance(cash);
    _neutralizeButton = addButton("panels/playOnButton", lang("button_neutralize"), key("neutralizeButton"),
                                  [this] { neutralize(); });
    addPrice(*_neutralizeButton, BOOSTER, cash);
    _endGameButton = addButton("panels/cancelButton", lang("button_endGame"), key("endGameButton"),
                               [this] { closeAndEnd(GameModel::END_BLOW); });
    SystemAlert::createChildren();
}

void MovesBlowAlert::neutralize() {
    // On a refused purchase nothing closes and the level isn't resumed, so the player can try
    // again or end the game.
    if (Context::helpersModel().useHelper(BOOSTER))
        closeAndResume();
}

void MovesBlowAlert::dispose() {
    // The loop goes over the members' addresses, so reset empties the members themselves and a
    // second dispose finds nothing to do.
    for (auto* button : {&_neutralizeButton, &_endGameButton}) {
        if (*button)
            (*button)->dispose();
        button->reset();
    }
    SystemAlert::dispose();
}

}  // namespace dromly

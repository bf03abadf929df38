#include "single/view/alerts/NoPossibleMovesAlert.h"

#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"

namespace dromly {

void NoPossibleMovesAlert::createChildren() {
    createFrame();
    _title = lang("alert_noPossibleMoves_title");
    _message = lang("alert_noPossibleMoves_body");
    _shuffleButton = addButton("panels/playOnButton", lang("button_shuffle"), key("shuffleButton"), [this] {
        // The level goes on whether or not the shuffle was paid for; a
        // refused payment opens the no-coins alert over it.
        Context::helpersModel().useHelper(BOOSTER);
        closeAndResume();
    });
    addPrice(*_shuffleButton, BOOSTER, UserModel::LOCKS_CURRENCY == "cash");
    _endGameButton = addButton("panels/cancelButton", lang("button_endGame"), key("endGameButton"),
                               [this] { closeAndEnd(GameModel::END_EXIT); });
    SystemAlert::createChildren();
}

}  // namespace dromly

#include "single/view/alerts/MovesBlowAlert.h"

#include <string>

#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void MovesBlowAlert::createChildren() {
    createFrame();
    setIcon("panels/shockedPuff");
    _title = lang("alert_movesBlow_title");
    _message = lang("alert_movesBlow_body");
    auto helper = Context::helpersModel().getHelper(BOOSTER);
    const bool cash = helper && helper->currency() == "cash";
    createBalance(cash);
    _neutralizeButton = addButton("panels/playOnButton", lang("button_neutralize"), key("neutralizeButton"),
                                  [this] { neutralize(); });
    addPrice(*_neutralizeButton, BOOSTER, cash);
    _endGameButton = addButton("panels/cancelButton", lang("button_endGame"), key("endGameButton"),
                               [this] { closeAndEnd(GameModel::END_BLOW); });
    SystemAlert::createChildren();
}

// What the player holds, written once as the alert opens.
void MovesBlowAlert::createBalance(bool cash) {
    PanelParts::image(*this, "bars/livesBar", key("currencyBar"), layoutName());
    UserModel& user = Context::userModel();
    _txtBalance =
        PanelParts::text(*this, key("txtBalance"), std::to_string(cash ? user.cash() : user.coins()));
    PanelParts::image(*this, cash ? "bars/cash" : "bars/coin",
                      key(cash ? "cashBalanceSymbol" : "coinsBalanceSymbol"), layoutName());
}

void MovesBlowAlert::neutralize() {
    if (Context::helpersModel().useHelper(BOOSTER))
        closeAndResume();
}

void MovesBlowAlert::dispose() {
    for (auto* button : {&_neutralizeButton, &_endGameButton}) {
        if (*button)
            (*button)->dispose();
        button->reset();
    }
    SystemAlert::dispose();
}

}  // namespace dromly

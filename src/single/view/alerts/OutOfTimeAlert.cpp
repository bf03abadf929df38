#include "single/view/alerts/OutOfTimeAlert.h"

#include <string>

#include "core/utils/LogUtil.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"

namespace dromly {

void OutOfTimeAlert::createChildren() {
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_outOfTime_title");
    _message = lang("alert_outOfTime_body");
    auto helper = Context::helpersModel().getHelper(BOOSTER);
    const bool cash = helper && helper->currency() == "cash";
    _txtBalance = addBalance(cash);
    if (helper) {
        createBuyButton(cash);
    } else {
        LogUtil::log("OutOfTimeAlert", "the catalogue has no", BOOSTER, "to offer");
    }
    _endGameButton = addButton("panels/cancelButton", lang("button_endGame"), key("endGameButton"),
                               [this] { onEndGame(); });
    SystemAlert::createChildren();
}

void OutOfTimeAlert::createBuyButton(bool cash) {
    _buyTimeButton = addButton("panels/playOnButton", lang("button_buyTime"), key("buyTimeButton"),
                               [this] { onBuyTime(); });
    _txtCost = addPrice(*_buyTimeButton, BOOSTER, cash);
}

// The seconds are added by the time bar as the booster is announced; the
// level runs again once the alert has gone.
void OutOfTimeAlert::onBuyTime() {
    if (_done)
        return;
    _buyTimeButton->setIsEnabled(false);
    if (Context::helpersModel().useHelper(BOOSTER)) {
        _done = true;
        closeAndResume();
        return;
    }
    // The no-coins alert is open above this one; the offer stands again
    // once it has had a moment to arrive.
    const platform::LifetimeRef alive = lifetime();
    _reenable = Context::tweener().delayedCall(
        REENABLE_SECONDS,
        [this, alive] {
            if (alive.alive() && !_done && _buyTimeButton)
                _buyTimeButton->setIsEnabled(true);
        },
        this, lifetime());
}

void OutOfTimeAlert::onEndGame() {
    if (_done)
        return;
    _done = true;
    _endGameButton->setIsEnabled(false);
    closeAndEnd(GameModel::END_TIMEOUT);
}

void OutOfTimeAlert::dispose() {
    if (_reenable)
        _reenable->kill();
    _reenable.reset();
    for (auto* button : {&_buyTimeButton, &_endGameButton}) {
        if (*button)
            (*button)->dispose();
        button->reset();
    }
    SystemAlert::dispose();
}

}  // namespace dromly

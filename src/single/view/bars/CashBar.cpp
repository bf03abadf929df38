/*
 * Shows the player's cash amount and keeps it in step with the user model. The constructor builds
 * the pictures, text and add button, subscribes to USER_DATA_CHANGE on the shared dispatcher, then
 * fills the text through refresh, which the event handler runs again. A tap on the add button
 * dispatches a request for the currency panel, or opens the offline alert.
 */
#include "single/view/bars/CashBar.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "CashBar";

}  // namespace

CashBar::CashBar() {
    PanelParts::image(*this, "bars/cashBar", LAYOUT_KEY + ".cashBar", LAYOUT_KEY);
    PanelParts::image(*this, "bars/cash", LAYOUT_KEY + ".cashSymbol", LAYOUT_KEY);
    _txtCash = PanelParts::text(*this, LAYOUT_KEY + ".txtCash", "");
    _txtCash->setTouchable(false);
    _addCashButton = PanelParts::button(
        *this, "bars/addButton", "", LAYOUT_KEY + ".addCashButton", [this] { onAddCash(); }, LAYOUT_KEY);
    if (_addCashButton)
        Context::popUpManager().assignToolTip(Context::langManager().getLang("tooltip_addCash"),
                                              _addCashButton);
    Context::dispatcher()->addEventListener(UserEvent::USER_DATA_CHANGE, this, &CashBar::onUserData);
    refresh();
}

void CashBar::dispose() {
    // The listener was registered with a raw this, so it comes off before the base class tears the
    // sprite down. The dispatcher can be null here, and then there is nothing to remove.
    if (auto* bus = Context::dispatcher())
        bus->removeEventListener(UserEvent::USER_DATA_CHANGE, this, &CashBar::onUserData);
    platform::Sprite::dispose();
}

void CashBar::refresh() {
    const int32_t cash = Context::userModel().cash();
    _txtCash->setText(StringUtil::wholeNumberWithSeparators(cash));
    // Zero counts as a balance: 0 takes BALANCE_COLOR, -1 takes DEBT_COLOR.
    _txtCash->setColor(cash >= 0 ? BALANCE_COLOR : DEBT_COLOR);
}

void CashBar::onUserData(platform::Event&) {
    refresh();
}

void CashBar::onAddCash() {
    // Either condition alone ends the tap at the alert, so the panel event needs a player who is
    // both identified and online.
    if (Context::isUnidentified() || !Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    OpenPanelEvent open(OpenPanelEvent::ADD_CURRENCY_PANEL,
                        {{"initObj", {{"currency", UserModel::CASH_CURRENCY}}}});
    Context::dispatcher()->dispatchEvent(open);
}

}  // namespace dromly

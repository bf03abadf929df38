/*
 * Tells the player which currency is short and leads to its shop, holding the level while it is
 * open. The currency is settled first, because the texts, the button label and the shop event all
 * follow from it. createChildren pauses the game and the close override resumes it, so each way
 * out has to pass through close.
 */
#include "single/view/alerts/NoCurrencyAlert.h"

#include <utility>

#include "core/utils/ObjectUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

std::string NoCurrencyAlert::currencyOf(const platform::Value& input) {
    const platform::Value& named = input.is_string() ? input : ObjectUtil::member(input, "currency");
    // "cash" and {currency: "cash"} give CASH; "gems" or {currency: 5} give COINS.
    return named.is_string() && named.get<std::string>() == CASH ? CASH : COINS;
}

void NoCurrencyAlert::createChildren() {
    _currency = currencyOf(initObj);
    const bool cash = _currency == CASH;
    createFrame();
    _title = lang(cash ? "alert_noCash_title" : "alert_noCoins_title");
    _message = lang(cash ? "alert_noCash_body" : "alert_noCoins_body");
    _addCurrencyButton = addButton("panels/okButton", lang(cash ? "button_addCash" : "button_addCoins"),
                                   key("addCurrencyButton"), [this] { addCurrency(); });
    _cancelButton =
        addButton("panels/cancelButton", lang("button_cancel"), key("cancelButton"), [this] { close(); });
    SystemAlert::createChildren();
    Context::gameModel().pauseGame();
}

void NoCurrencyAlert::addCurrency() {
    // The close resumes the level before the shop event goes out.
    close();
    OpenPanelEvent shop(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", _currency}}}});
    Context::dispatcher()->dispatchEvent(shop);
}

void NoCurrencyAlert::close(CloseCallback onClose) {
    // The flag lets one resume answer the one pause: a second close would otherwise resume a level
    // that something else has paused since.
    if (!_resumed && Context::hasInstance()) {
        _resumed = true;
        Context::gameModel().resumeGame();
    }
    SystemAlert::close(std::move(onClose));
}

}  // namespace dromly

/*
 * Shows one slot of a map lock and sells it. The constructor creates the parts of both looks and
 * starts with the open one; the solved flag then decides which parts are visible. The owner sets
 * the price and the state from outside, while a purchase made on the slot's own button changes the
 * state here and announces it with an event.
 */
#include "single/view/panels/UnlockItem.h"

#include <vector>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/UserModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return UnlockItem::LAYOUT_KEY + "." + part;
}

// The symbol of the currency the locks are paid in, inside the button.
void addCurrencySymbol(Button& button) {
    // One flag picks both the picture and its layout entry, so the symbol always stands at the
    // point meant for it.
    const bool cash = UserModel::LOCKS_CURRENCY == UserModel::CASH_CURRENCY;
    platform::TexturePtr symbol =
        PanelParts::texture(cash ? "bars/cash" : "bars/coin", UnlockItem::LAYOUT_KEY);
    if (symbol)
        Button::addIcon(button, std::move(symbol), "alignNone",
                        LayoutManager::askPoint(key(cash ? "cashSymbol" : "coinSymbol")));
}

}  // namespace

UnlockItem::UnlockItem() {
    LangManager& lang = Context::langManager();
    _support = PanelParts::image(*this, "panels/currencyItem", key("support"), LAYOUT_KEY);
    _lockedPuff = PanelParts::image(*this, "panels/lockedItem", key("lockedPuff"), LAYOUT_KEY);
    _inviteButton = PanelParts::button(
        *this, "panels/inviteFriendButton", lang.getLang("button_inviteFriend"), key("inviteButton"),
        [this] { invite(); }, LAYOUT_KEY);
    if (_inviteButton)
        _inviteButton->setVisible(false);  // no friend is ever asked from here
    _buyButton = PanelParts::button(
        *this, "panels/buyFriendButton", lang.getLang("button_buyFriend"), key("buyButton"),
        [this] { buy(); }, LAYOUT_KEY);
    if (_buyButton)
        addCurrencySymbol(*_buyButton);
    _txtCost = PanelParts::text(*this, key("txtCost"), "");
    // The price must not take touches itself.
    _txtCost->setTouchable(false);
    _unlockedPuff = PanelParts::image(*this, "panels/unlockedItem", key("unlockedPuff"), LAYOUT_KEY);
    _belt = PanelParts::image(*this, "panels/bonusStar", key("belt"), LAYOUT_KEY);
    _checkBox = PanelParts::image(*this, "panels/currencyItemCheckBox", key("checkBox"), LAYOUT_KEY);
    _checkMark = PanelParts::image(*this, "panels/checkedBox", key("checkMark"), LAYOUT_KEY);
    // Hides the parts of the solved look, which have just been created.
    setSolved(false);
}

// Switches the look only and sends no event, so the owner can set the state without being called
// back. Images and the buy button may be null and are then skipped; if the new skin is missing,
// the support keeps its old one.
void UnlockItem::setSolved(bool solved) {
    _solved = solved;
    if (_support)
        if (platform::TexturePtr skin =
                PanelParts::texture(solved ? "panels/currencyItemActive" : "panels/currencyItem", LAYOUT_KEY))
            _support->setTexture(std::move(skin));
    for (const platform::ImagePtr& part : {_unlockedPuff, _belt, _checkBox, _checkMark})
        if (part)
            part->setVisible(solved);
    if (_lockedPuff)
        _lockedPuff->setVisible(!solved);
    if (_buyButton)
        _buyButton->setVisible(!solved);
    _txtCost->setVisible(!solved);
}

// Stores the price together with its text, so the buy button charges the number on show.
void UnlockItem::setCost(int32_t cost) {
    _cost = cost;
    _txtCost->setText(std::to_string(cost));
}

// The slot is solved before the event goes out, so a listener already finds the new state. A
// refused purchase changes nothing on the slot and opens the alert instead.
void UnlockItem::buy() {
    if (Context::userModel().buyValue(_cost)) {
        setSolved(true);
        dispatchEventWith(platform::Event::CHANGE);
        return;
    }
    // The locks are paid in their own currency, so the player is sent to buy that.
    OpenAlertEvent noCurrency(OpenAlertEvent::NO_CURRENCY_ALERT, {{"initObj", UserModel::LOCKS_CURRENCY}});
    Context::dispatcher()->dispatchEvent(noCurrency);
}

// With friends left to invite it opens the panel for choosing them; otherwise it passes an empty
// list of names straight to the call.
void UnlockItem::invite() {
    if (!Context::friendsModel().invitableFriends().empty()) {
        OpenPanelEvent open(OpenPanelEvent::INVITE_FRIENDS_PANEL);
        Context::dispatcher()->dispatchEvent(open);
        return;
    }
    std::vector<std::string> none;
    Context::callsMap().inviteFriends(none);
}

}  // namespace dromly

/*
 * Shows one booster with its picture, price and buy button, and carries out the purchase. The
 * booster's record is settled first, and the frame, picture, price and button state are all read
 * from it. A tap on the buy button checks level, ownership and balance in turn; it then either
 * dispatches the alert for missing currency and leaves the panel open, or takes the price from the
 * user model, adds the booster to the helpers model and closes.
 */
#include "single/view/panels/PermanentHelperPanel.h"

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Gives the full layout key of a part: "support" becomes "PermanentHelperPanel.support".
std::string key(const std::string& part) {
    return PermanentHelperPanel::LAYOUT_KEY + "." + part;
}

}  // namespace

void PermanentHelperPanel::createChildren() {
    // The catalogue's record when it has the booster, so the stock is current.
    _helper = GenericVO::makeShared<HelperVO>(initObj);
    // A name the catalogue does not know keeps the record built from the input, so the steps below
    // can use the helper without a null check. This has to be settled before they run.
    if (HelpersModel::HelperPtr known = Context::helpersModel().getHelper(_helper->name()))
        _helper = known;
    createFrame();
    createBoosterBox();
    createPrice();
    createButtons();
    announceContentReady();
}

void PermanentHelperPanel::createFrame() {
    LangManager& lang = Context::langManager();
    _support = PanelParts::slicedImage(*this, "panels/panelBack", key("support"), LAYOUT_KEY);
    PanelParts::text(*this, key("txtTitle"), lang.getLang("panel_permanentBoosters_title"));
    PanelParts::text(*this, key("txtHelper"), lang.getLang("helper_" + _helper->name()));
    // A booster the texts do not describe shows no description rather than its key.
    const std::string description = "helper_" + _helper->name() + "_descr";
    PanelParts::text(*this, key("txtDescription"), lang.hasKey(description) ? lang.getLang(description) : "");
}

void PermanentHelperPanel::createBoosterBox() {
    platform::ImagePtr box =
        PanelParts::image(*this, "panels/permanentHelperBox", key("helperBox"), LAYOUT_KEY);
    platform::TexturePtr picture = PanelParts::texture("helpers/" + _helper->name(), LAYOUT_KEY);
    // The box supplies the area and the texture the content, so without either one there is no
    // icon, and the rest of the panel is still built.
    if (!box || !picture)
        return;
    auto icon = std::make_shared<platform::Image>(std::move(picture));
    icon->setTouchable(false);
    // The bounds are taken in the panel's coordinates because the icon is added to the panel, not
    // to the box. A small picture is enlarged to fill the area, adjusted by the layout's factor,
    // or by 1 where the layout gives none.
    PanelParts::fitInto(*icon, box->getBounds(this), true, PanelParts::number(key("helperBox.fit"), 1));
    addChild(icon);
}

void PermanentHelperPanel::createPrice() {
    _txtCost = PanelParts::text(*this, key("txtCost"), std::to_string(_helper->cost()));
    const bool coins = _helper->currency() == UserModel::COINS_CURRENCY;
    PanelParts::image(*this, coins ? "bars/coin" : "bars/cash", key(coins ? "coinSymbol" : "cashSymbol"),
                      LAYOUT_KEY);
}

void PermanentHelperPanel::createButtons() {
    LangManager& lang = Context::langManager();
    _closeButton = PanelParts::button(
        *this, "panels/closeButton", "", key("closeButton"), [this] { close(); }, LAYOUT_KEY);
    const bool isLocked = locked();
    _buyButton = PanelParts::button(
        *this, "panels/buyButton", lang.getLang(isLocked ? "button_locked" : "button_buy"), key("buyButton"),
        [this] { buy(); }, LAYOUT_KEY);
    // Everything after this applies to a locked booster only; an unlocked one keeps its button
    // enabled and gets no tooltip.
    if (!_buyButton || !isLocked)
        return;
    _buyButton->setIsEnabled(false);
    if (!Context::isMobile())
        Context::popUpManager().assignToolTip(lang.getLang("tooltip_unlockHelper", _helper->minLevel()),
                                              _buyButton);
}

bool PermanentHelperPanel::locked() const {
    // Reaching the required level is enough: with a minimum of 12, level 11 is locked and level 12
    // is not.
    return _helper->minLevel() > Context::userModel().xpLevel();
}

void PermanentHelperPanel::buy() {
    // A booster already held is not sold again, so a repeated call after a purchase does not
    // charge twice once the stock shows it.
    if (locked() || _helper->amount() > 0)
        return;
    UserModel& user = Context::userModel();
    const std::string& currency = _helper->currency() == UserModel::CASH_CURRENCY ? UserModel::CASH_CURRENCY
                                                                                  : UserModel::COINS_CURRENCY;
    const int32_t balance = currency == UserModel::CASH_CURRENCY ? user.cash() : user.coins();
    // A balance equal to the cost suffices: a price of 50 passes with 50 and raises the alert with
    // 49. Nothing has been debited at this point.
    if (_helper->cost() > balance) {
        OpenAlertEvent noCurrency(OpenAlertEvent::NO_CURRENCY_ALERT, {{"initObj", {{"currency", currency}}}});
        Context::dispatcher()->dispatchEvent(noCurrency);
        return;
    }
    // Only the device's copy: the purchase call carries the price to the
    // server, which debits it from its own catalogue.
    if (currency == UserModel::CASH_CURRENCY)
        user.alterCash(-_helper->cost(), true);
    else
        user.alterCoins(-_helper->cost(), true);
    Context::helpersModel().addPermanentHelper(_helper->name());
    close();
}

}  // namespace dromly

/*
 * Shows one booster, named by the first entry of the opener's "params", either for use or for
 * purchase. createChildren() looks the booster up, fixes the mode from the amount owned, builds
 * the parts for both modes and lets showMode() pick which are visible. Pressing the button closes
 * the panel and then hands the same params to initCallback. The game is paused once the panel is
 * built and resumed by close().
 */
#include "single/view/panels/ConfirmBuyPanel.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return ConfirmBuyPanel::LAYOUT_KEY + "." + part;
}

// Anything but an array becomes an empty array, so createChildren() can test empty() before
// indexing and the callback in confirm() receives an array in every case.
platform::Value paramsOf(const platform::Value& initObj) {
    const platform::Value& params = ObjectUtil::member(initObj, "params");
    return params.is_array() ? params : platform::Value::array();
}

}  // namespace

void ConfirmBuyPanel::createChildren() {
    const platform::Value params = paramsOf(initObj);
    // A missing or non-string first entry gives an empty name, which then goes through the same
    // lookup as any other and is reported below if no booster matches.
    _name = !params.empty() && params[0].is_string() ? params[0].get<std::string>() : std::string();
    _helper = Context::helpersModel().getHelper(_name);
    createCommonChildren(LAYOUT_KEY);
    if (!_helper) {
        LogUtil::log(LAYOUT_KEY, "no booster of the catalogue named", "'" + _name + "'");
        announceContentReady();
        close();
        return;
    }
    // Nothing in this game keeps a booster from being used again in a level,
    // so owning one is enough to use it.
    _useMode = _helper->amount() > 0;
    createDescription();
    createIcon();
    createPurchaseButton();
    createBalance();
    // Comes after the create methods because it sets the text and visibility of the parts they
    // made, the balance included.
    showMode();
    announceContentReady();
    Context::gameModel().pauseGame();
}

void ConfirmBuyPanel::createDescription() {
    PanelParts::slicedImage(*this, "panels/giftsHolder", key("descriptionHolder"), LAYOUT_KEY);
    LangManager& lang = Context::langManager();
    // For a booster named "x" the text key is "helper_x_descr"; its name, used in the title, is
    // under "helper_x". A description that has no entry is left blank.
    const std::string description = "helper_" + _name + "_descr";
    PanelParts::text(*this, key("txtDescription"), lang.hasKey(description) ? lang.getLang(description) : "");
}

// The booster's small picture, or its large one where it has none, fitted to
// the holder's window.
void ConfirmBuyPanel::createIcon() {
    platform::ImagePtr holder =
        PanelParts::image(*this, "panels/passedFriendMyself", key("iconHolder"), LAYOUT_KEY);
    if (holder) {
        holder->setPivotX(float(PanelParts::number(key("iconHolder.pivot.x"), 0)));
        holder->setPivotY(float(PanelParts::number(key("iconHolder.pivot.y"), 0)));
    }
    AssetsManager& assets = Context::assetsManager();
    platform::TexturePtr picture = assets.getTexture("helpers/" + _name);
    // The large picture is looked up only when the small one is missing. If neither exists the
    // panel goes without an icon and stays usable.
    if (!picture)
        picture = PanelParts::texture("helpers/" + _name + "Large", LAYOUT_KEY);
    if (!picture)
        return;
    auto icon = std::make_shared<platform::Image>(std::move(picture));
    icon->setTouchable(false);
    PanelParts::fitInto(*icon, LayoutManager::askRectangle(key("icon")), true);
    addChild(icon);
}

void ConfirmBuyPanel::createPurchaseButton() {
    _purchaseButton = PanelParts::button(
        *this, "panels/playOnButton", Context::langManager().getLang("button_buyMoves"),
        key("purchaseButton"), [this] { confirm(); }, LAYOUT_KEY);
    // Any currency other than cash is treated as coins. createBalance() makes the same test, so
    // the price symbol and the balance shown agree.
    const bool cash = _helper->currency() == UserModel::CASH_CURRENCY;
    _currencySymbol = PanelParts::image(*this, cash ? "bars/cash" : "bars/coin",
                                        key(cash ? "cashSymbol" : "coinSymbol"), LAYOUT_KEY);
    // The gift and currency symbols are both created whatever the mode; showMode() hides one of
    // them.
    _giftSymbol = PanelParts::image(*this, "gift", key("giftSymbol"), LAYOUT_KEY);
    _txtCost = PanelParts::text(*this, key("txtCost"), "");
    if (!_purchaseButton)
        return;
    // A symbol whose image could not be made is null here and is skipped.
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(_currencySymbol), platform::DisplayObjectPtr(_giftSymbol),
          platform::DisplayObjectPtr(_txtCost)})
        if (part)
            PanelParts::carryInto(*_purchaseButton, part);
}

void ConfirmBuyPanel::createBalance() {
    // The bar, the amount and its symbol share one sprite, so showMode() can hide or show them
    // with a single call.
    _balance = std::make_shared<platform::Sprite>();
    _balance->setTouchable(false);
    addChild(_balance);
    PanelParts::image(*_balance, "bars/livesBar", key("currencyBar"), LAYOUT_KEY);
    const bool cash = _helper->currency() == UserModel::CASH_CURRENCY;
    const UserModel& user = Context::userModel();
    PanelParts::text(*_balance, key("txtBalance"), PanelParts::digits(cash ? user.cash() : user.coins()));
    PanelParts::image(*_balance, cash ? "bars/cash" : "bars/coin",
                      key(cash ? "cashBalanceSymbol" : "coinsBalanceSymbol"), LAYOUT_KEY);
}

void ConfirmBuyPanel::showMode() {
    LangManager& lang = Context::langManager();
    const std::string boosterName = lang.getLang("helper_" + _name);
    if (_giftSymbol)
        _giftSymbol->setVisible(_useMode);
    if (_currencySymbol)
        _currencySymbol->setVisible(!_useMode);
    _balance->setVisible(!_useMode);
    // The same text field serves both modes: with 3 owned it reads "3", and with none owned it
    // shows the cost.
    _txtCost->setText(_useMode ? std::to_string(_helper->amount()) : PanelParts::digits(_helper->cost()));
    if (txtTitle())
        txtTitle()->setText(lang.getLang(
            _useMode ? "panel_confirmBuy_title_use" : "panel_confirmBuy_title_buy", boosterName));
}

// The opener uses or buys the booster: the panel charges and grants nothing.
void ConfirmBuyPanel::confirm() {
    // The callback and params are copied into locals before close(), so the call below does not
    // depend on the panel's members after closing. Calling back last also means the game has been
    // resumed by the time the opener acts.
    InitCallback callback = initCallback;
    const platform::Value params = paramsOf(initObj);
    close();
    if (callback)
        callback(params);
}

void ConfirmBuyPanel::close(CloseCallback onClose) {
    // Lets the first call through only, so the game is not resumed again by a later one.
    if (_closing)
        return;
    _closing = true;
    Context::gameModel().resumeGame();
    Panel::close(std::move(onClose));
}

}  // namespace dromly

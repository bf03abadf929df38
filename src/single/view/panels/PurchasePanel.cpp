/*
 * Offers a package of one booster for coins, or for watching a video where a placement exists and
 * an ad is ready. Creation reads the booster's name from the input, and its record supplies the
 * quantity and the price. Either successful route writes its outcome into the input object and
 * then closes the panel, and that same object is handed to the caller's callback. Closing and
 * disposal both lead to the callback, with flags keeping it to a single call.
 */
#include "single/view/panels/PurchasePanel.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/ObjectUtil.h"
#include "single/Context.h"
#include "single/model/AdMediationModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return PurchasePanel::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& textKey) {
    return Context::langManager().getLang(textKey);
}

}  // namespace

PurchasePanel::PurchasePanel() {
    // Set in the constructor so that the list is in place before the common children are created.
    commonElements["decorations"] = platform::Value::array({"puff1", "puff2"});
}

// An empty result means that no video is offered: the four in-game boosters listed here get one,
// and any other name is its own placement.
std::string PurchasePanel::placementOf(const std::string& helper) {
    for (const std::string* bar : {&HelpersModel::HAMMER_IN_GAME, &HelpersModel::ROW_BOMB_IN_GAME,
                                   &HelpersModel::COLUMN_BOMB_IN_GAME, &HelpersModel::COLOR_BOMB_IN_GAME})
        if (helper == *bar)
            return "";
    return helper;
}

void PurchasePanel::createChildren() {
    const platform::Value& name = ObjectUtil::member(initObj, "helper");
    _helper = name.is_string() ? name.get<std::string>() : "";
    _placement = placementOf(_helper);
    // May be null for a name the model does not know; the quantity then reads "x0" and the price
    // 0.
    const HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(_helper);
    createCommonChildren(LAYOUT_KEY, lang("panel_purchaseItem_title"));
    _txtBody = PanelParts::text(*this, key("txtBody"), lang("helper_" + _helper));
    _boosterSupport = PanelParts::image(*this, "panels/unlockedBoosterBg", key("boosterSupport"), LAYOUT_KEY);
    createPicture();
    _txtQuantity =
        PanelParts::text(*this, key("txtQuantity"), "x" + std::to_string(helper ? helper->inPackage() : 0));
    createBuyButton(helper ? helper->cost() : 0);
    createCoinsBar();
    createVideoButton();
    announceContentReady();
}

// Boosters without a large picture sell on their text alone.
void PurchasePanel::createPicture() {
    // Asks the assets manager directly instead of going through the panel parts, which would log a
    // missing texture, because going without a large picture is an ordinary case here.
    platform::TexturePtr large = Context::assetsManager().getTexture("helpers/" + _helper + "Large");
    if (!large)
        return;
    _picture = std::make_shared<platform::Image>(large);
    PanelParts::fitInto(*_picture, LayoutManager::askRectangle(key("picture")), true);
    _picture->setTouchable(false);
    addChild(_picture);
}

void PurchasePanel::createBuyButton(int32_t cost) {
    _buyButton = PanelParts::button(
        *this, "panels/playOnButton", "", key("buyButton"), [this] { onBuy(); }, LAYOUT_KEY);
    _buyButton->setSound(BUY_SOUND);
    _txtCost = PanelParts::text(*this, key("txtCost"), PanelParts::digits(cost));
    // The cost is first laid out in the panel's coordinates and then moved into the button, as is
    // the coin below. Both must be inside before the video button is paired, as pairing can move
    // the buy button and they have to go with it.
    PanelParts::carryInto(*_buyButton, _txtCost);
    _coinSymbol = PanelParts::image(*this, "bars/coin", key("coinSymbol"), LAYOUT_KEY);
    if (_coinSymbol)
        PanelParts::carryInto(*_buyButton, _coinSymbol);
}

void PurchasePanel::createCoinsBar() {
    _coinsBar = std::make_shared<CoinsBar>();
    _coinsBar->readonlyAddCoinsButton();
    _coinsBar->shiftLayoutAndText();
    LayoutManager::apply(_coinsBar.get(), key("coinsBar"));
    addChild(_coinsBar);
}

void PurchasePanel::createVideoButton() {
    _rewardedAdButton = PanelParts::button(
        *this, "rewardedAdButton", lang("button_free"), key("rewardedAdButton"), [this] { onRewardedAd(); },
        LAYOUT_KEY);
    AdMediationModel& ads = Context::adMediationModel();
    // Visibility is decided before the pairing, which places the buy button according to whether
    // the video button shows.
    _rewardedAdButton->setVisible(!_placement.empty() && ads.getItem(_placement) && ads.isReady());
    PanelParts::pairButtons(*_buyButton, *_rewardedAdButton, *this, key("buyButton"));
}

void PurchasePanel::replaceSounds() {
    sounds = std::vector<std::string>{APPEAR_SOUND, PopUpManager::PANEL_CLOSE_SOUND};
}

// Too few coins: the model has opened the no-coins alert, and the panel
// waits behind it.
void PurchasePanel::onBuy() {
    if (!Context::helpersModel().buyHelperPackage(_helper))
        return;
    initObj["isSuccess"] = true;
    close();
}

// A video closed before its end gives nothing, and the panel stays without
// its video button.
void PurchasePanel::onRewardedAd() {
    // The video can outlast the panel, so the callback checks this reference before it touches any
    // member.
    const platform::LifetimeRef alive = lifetime();
    Context::adMediationModel().showAdsAndGetAward(_placement, [this, alive] {
        if (!alive.alive())
            return;
        // Written before closing, since closing passes the input object to the caller.
        initObj["isAds"] = true;
        close();
    });
    _rewardedAdButton->setVisible(false);
}

void PurchasePanel::close(CloseCallback onClose) {
    // Keeps a second close from running the base close again. The buttons are disabled below so
    // that no further purchase starts while the panel is going away.
    if (_closing)
        return;
    _closing = true;
    for (Button* button : {_buyButton.get(), _closeButton.get()})
        if (button)
            button->setIsEnabled(false);
    Panel::close(std::move(onClose));
    callBack();
}

// Once, whichever way the panel goes: the pop-up manager may close it
// without asking it.
void PurchasePanel::callBack() {
    if (_calledBack)
        return;
    // Set before the call, so a callback that closes or disposes of the panel does not bring about
    // a second one.
    _calledBack = true;
    if (initCallback)
        initCallback(initObj);
}

void PurchasePanel::dispose() {
    if (disposed())
        return;
    // Covers a panel disposed of without being closed; after a normal close it does nothing. It
    // runs before the members are released, so the caller still finds the panel whole.
    callBack();
    _txtBody.reset();
    _boosterSupport.reset();
    _picture.reset();
    _txtQuantity.reset();
    _buyButton.reset();
    _txtCost.reset();
    _coinSymbol.reset();
    _coinsBar.reset();
    _rewardedAdButton.reset();
    Panel::dispose();
}

}  // namespace dromly

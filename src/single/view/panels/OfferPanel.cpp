/*
 * Builds the parts of a sales panel and guards the purchase behind its buy button. Derived panels
 * set the product, call the building steps they need and switch the listening on. A press of the
 * button asks the store, starts an optional countdown and locks both buttons. After that the
 * answer comes through the shared event bus: a failure unlocks the panel here, while a success is
 * passed to the derived panel. The countdown gives back only the way out.
 */
#include "single/view/panels/OfferPanel.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/ui/Button.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/ProductEvent.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

OfferPanel::OfferPanel(std::string layoutKey) : _layoutKey(std::move(layoutKey)) {
    commonElements["decorations"] = platform::Value::array({"puff1", "puff2"});
}

OfferPanel::~OfferPanel() = default;

// --- Building ----------------------------------------------------------------------------------

void OfferPanel::createHolder() {
    _holder = PanelParts::slicedImage(*this, HOLDER_TEXTURE, key("holder"), _layoutKey);
}

std::shared_ptr<platform::TextField> OfferPanel::createText(const std::string& part,
                                                            const std::string& text) {
    return PanelParts::text(*this, key(part), text);
}

void OfferPanel::createAward(const std::string& currencyTexture, const std::string& livesTexture) {
    // The product is read throughout this step, so without one no part of the award is made and
    // the getters for those parts return null.
    if (!_product)
        return;
    LangManager& lang = Context::langManager();
    const platform::Value& award = _product->award();
    const int32_t cash = ValueConvert::toInt32(ObjectUtil::member(award, "cash"));
    // Cash wins over coins: an award of 50 cash and 1000 coins shows 50. Coins count only when
    // cash is 0, and the label below uses the same test, so that text and amount agree.
    const int32_t amount = cash != 0 ? cash : ValueConvert::toInt32(ObjectUtil::member(award, "coins"));
    _currencyIcon = PanelParts::image(*this, currencyTexture, key("currencyIcon"), _layoutKey);
    _lblCurrency =
        createText("lblCurrency", lang.getLang(cash != 0 ? "panel_sale_cash" : "panel_sale_coins"));
    _txtCurrency = createText("txtCurrency", PanelParts::digits(amount));
    _plusSign = PanelParts::image(*this, PLUS_TEXTURE, key("plusSign"), _layoutKey);
    _livesIcon = PanelParts::image(*this, livesTexture, key("livesIcon"), _layoutKey);
    _lblLives = createText("lblLives", lang.getLang("panel_sale_lives"));
    _txtLives = createText("txtLives", lang.getLang(_product->locale()));
    // A picture whose texture is missing is null here and is passed over.
    for (auto* picture : {_currencyIcon.get(), _plusSign.get(), _livesIcon.get()})
        if (picture)
            picture->setTouchable(false);
}

void OfferPanel::createOldCost(const std::string& text) {
    // Made before the line, which takes its place and size from the letters of this text.
    _txtOldCost = createText("txtOldCost", text);
    _crossedLine = PanelParts::image(*this, CROSSED_LINE_TEXTURE, key("crossedLine"), _layoutKey);
    if (_crossedLine)
        PanelParts::strikeThrough(*_crossedLine, *_txtOldCost);
}

void OfferPanel::createBuyButton() {
    _buyButton = PanelParts::button(
        *this, BUY_TEXTURE, _product ? _product->priceDisplay() : "", key("buyButton"), [this] { buy(); },
        _layoutKey);
    // An offer without a product keeps its button, with no price on it and switched off.
    _buyButton->setIsEnabled(_product != nullptr);
}

// --- Buying ------------------------------------------------------------------------------------

void OfferPanel::buy() {
    if (!_product)
        return;
    // Checked before anything is locked, so an offline player can close the panel or try again at
    // once.
    if (!Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    askStore();
    startPaymentTimer();
    enableBuying(false);
}

// On a phone the device's store sells; in the browser the page does.
void OfferPanel::askStore() {
    if (Context::isMobile())
        Context::productsModel().purchaseProduct(_product->id());
    else
        Context::callsMap().purchaseProduct(_product->id());
}

// Replaces any earlier countdown with a new one. A time of 0 or less gives no timer, and the close
// button then waits for a failed payment.
void OfferPanel::startPaymentTimer() {
    if (_paymentTimeout)
        _paymentTimeout->reset();
    // The player may leave; nothing else is bought before the store answers.
    _paymentTimeout = PanelParts::timeout(
        paymentTimeout(),
        [this] {
            // Only the close button returns: the buy button stays off and buying() stays true,
            // since the purchase is still unanswered.
            if (_closeButton)
                _closeButton->setIsEnabled(true);
        },
        lifetime());
}

void OfferPanel::enableBuying(bool enabled) {
    _buying = !enabled;
    if (_closeButton)
        _closeButton->setIsEnabled(enabled);
    // Needs a product as well, so that unlocking never switches on a button with nothing to sell.
    if (_buyButton)
        _buyButton->setIsEnabled(enabled && _product);
}

void OfferPanel::listen(bool add) {
    // Repeated calls change nothing, so the handlers are neither added twice nor removed twice.
    if (add == _listening)
        return;
    _listening = add;
    // At the end of a run the bus may be gone before the panel.
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (!bus)
        return;
    if (add) {
        bus->addEventListener(ProductEvent::PAYMENT_SUCCESS, this, &OfferPanel::onSuccess);
        bus->addEventListener(ProductEvent::PAYMENT_FAILED, this, &OfferPanel::onPaymentFailed);
    } else {
        bus->removeEventListener(ProductEvent::PAYMENT_SUCCESS, this, &OfferPanel::onSuccess);
        bus->removeEventListener(ProductEvent::PAYMENT_FAILED, this, &OfferPanel::onPaymentFailed);
    }
}

// Neither stops the countdown nor unlocks the buttons; what follows a success is up to the derived
// panel.
void OfferPanel::onSuccess(ProductEvent& event) {
    onPaymentSuccess(event);
}

void OfferPanel::onPaymentFailed(platform::Event&) {
    // Ended before the unlocking, as the wait it limits is over. It is null when no countdown was
    // set.
    if (_paymentTimeout)
        _paymentTimeout->reset();
    enableBuying(true);
}

void OfferPanel::dispose() {
    if (disposed())
        return;
    // The handlers leave the bus before the parts are released, so no later payment event reaches
    // a disposed panel.
    listen(false);
    if (_paymentTimeout)
        _paymentTimeout->reset();
    _paymentTimeout.reset();
    _buyButton.reset();
    _holder.reset();
    _currencyIcon.reset();
    _lblCurrency.reset();
    _txtCurrency.reset();
    _livesIcon.reset();
    _lblLives.reset();
    _txtLives.reset();
    _plusSign.reset();
    _txtOldCost.reset();
    _crossedLine.reset();
    Panel::dispose();
}

}  // namespace dromly

/*
 * Builds one row of the coins shop from a product record and keeps its look and its buy button in
 * step. The constructor does all the building: backing and picture, the discount parts if the
 * price is cut, the amount, the price and the button, with setActive last because it works on the
 * finished button. A tap on the button sends the product's id over the shared dispatcher. The
 * row's state lives in its alpha as well as in _active, since setBuyEnabled decides by the alpha.
 */
#include "single/view/panels/CurrencyItem.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/ProductEvent.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// The last, biggest pile of coins is drawn larger than its box allows;
// shrunk a little more and nudged towards the box's middle it stays clear
// of the row's edge.
constexpr int BIG_ICON_INDEX = 5;
constexpr float BIG_ICON_SCALE = 0.8f;
constexpr float BIG_ICON_SHIFT = 5;

}  // namespace

CurrencyItem::CurrencyItem(int index, ProductsModel::Product product, std::string currency,
                           std::optional<std::string> sale)
    : _index(index), _productVO(std::move(product)), _currency(std::move(currency)), _sale(std::move(sale)) {
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, key("support"), LAYOUT_KEY);
    createIcon();
    // Any cut other than zero counts as a discount. This has to run before the cost text below,
    // which looks at _txtOldCost to learn whether an old price is on the row.
    if (_productVO->priceCut() != 0) {
        createBonus();
        createOldPrice();
    }
    createAmount();
    // With no old price the cost is centred on the backing: a backing at y 10 and 60 high with a
    // text 20 high gives 10 + (60 - 20) / 2 = 30. With one, the cost stays where PanelParts::text
    // put it.
    if (!PRICES_ON_BUTTON) {
        _txtCost = PanelParts::text(*this, key("txtCost"), _productVO->priceDisplay());
        if (!_txtOldCost && _support)
            _txtCost->setY(_support->y() + (_support->height() - _txtCost->height()) / 2);
    }
    createBuyButton();
    setActive(_productVO->active());
}

std::string CurrencyItem::key(const std::string& part) const {
    return LAYOUT_KEY + "." + part;
}

std::string CurrencyItem::iconTexture(const std::string& currency, int index) {
    // Whatever is not exactly "coins" gets the cash pictures. Texture names count from 1, so
    // "cash" with index 0 gives "icons/cash1".
    return "icons/" + std::string(currency == COINS ? COINS : CASH) + std::to_string(index + 1);
}

void CurrencyItem::createIcon() {
    platform::TexturePtr picture = PanelParts::texture(iconTexture(_currency, _index), LAYOUT_KEY);
    // A missing texture is not fatal: the row is built without a picture and icon() stays null.
    if (!picture)
        return;
    _icon = std::make_shared<platform::Image>(picture);
    PanelParts::fitInto(*_icon, LayoutManager::askRectangle(key("icon")), false);
    // The shift is added to the position that fitInto left, so these lines must follow the fit.
    if (_index == BIG_ICON_INDEX) {
        _icon->setScale(BIG_ICON_SCALE);
        _icon->setX(_icon->x() + BIG_ICON_SHIFT);
        _icon->setY(_icon->y() + BIG_ICON_SHIFT);
    }
    _icon->setTouchable(false);
    addChild(_icon);
}

// A sale dresses the tab in its own colours, under keys of its own.
void CurrencyItem::createBonus() {
    // A sale called "spring" gives the suffix "_spring", so the layout key is
    // "CurrencyItem.bonusTab_spring" and the texture "panels/springBonusTab". The same suffix
    // picks the layout of the text and its translation.
    const std::string suffix = _sale ? "_" + *_sale : "";
    const std::string texture = _sale ? "panels/" + *_sale + "BonusTab" : BONUS_TAB_TEXTURE;
    _bonusTab = PanelParts::image(*this, texture, key("bonusTab" + suffix), LAYOUT_KEY);
    if (_bonusTab)
        _bonusTab->setTouchable(false);
    _txtBonus = PanelParts::text(
        *this, key("txtBonus" + suffix),
        Context::langManager().getLang("panel_addCoins_bonusTab" + suffix, _productVO->priceCut()));
}

// The old price in whole units, the line struck exactly across its text.
void CurrencyItem::createOldPrice() {
    _txtOldCost =
        PanelParts::text(*this, key("txtOldCost"),
                         StringUtil::roundCurrency(_productVO->cutOffPriceDisplay(), _productVO->currency()));
    _crossedLine = PanelParts::image(*this, CROSSED_LINE_TEXTURE, key("crossedLine"), LAYOUT_KEY);
    if (_crossedLine)
        PanelParts::strikeThrough(*_crossedLine, *_txtOldCost);
}

void CurrencyItem::createAmount() {
    const platform::Value& award = _productVO->award();
    const int32_t amount =
        ValueConvert::toInt32(ObjectUtil::member(award, _currency == COINS ? "coins" : "cash"));
    _txtCurrency = PanelParts::text(*this, key("txtCurrency"), PanelParts::digits(amount));
}

void CurrencyItem::createBuyButton() {
    const std::string label =
        PRICES_ON_BUTTON ? _productVO->priceDisplay() : Context::langManager().getLang("button_buy");
    _buyButton = PanelParts::button(
        *this, BUY_TEXTURE, label, key("buyButton"), [this] { requestBuy(); }, LAYOUT_KEY);
}

void CurrencyItem::requestBuy() {
    ProductEvent request(ProductEvent::REQUEST_PRODUCT_BUY, {{"productId", _productVO->id()}});
    Context::dispatcher()->dispatchEvent(request);
}

void CurrencyItem::setActive(bool active) {
    _active = active;
    // The alpha has to change before the button does. In the other order a faded row made active
    // again would still read 0.6 in setBuyEnabled, and its button would stay disabled.
    setAlpha(active ? 1.0f : INACTIVE_ALPHA);
    setBuyEnabled(active);
}

// The faded look is what tells a row that cannot be bought: a button is
// never enabled on it, whoever asks.
void CurrencyItem::setBuyEnabled(bool enabled) {
    // The exact comparison works because setActive writes 1.0f itself; any other alpha, even one
    // slightly below, keeps the button disabled.
    if (_buyButton)
        _buyButton->setIsEnabled(enabled && alpha() == 1.0f);
}

bool CurrencyItem::buyEnabled() const {
    return _buyButton && _buyButton->isEnabled();
}

void CurrencyItem::dispose() {
    if (disposed())
        return;
    removeChildren(0, -1, true);
    _support.reset();
    _icon.reset();
    _bonusTab.reset();
    _txtBonus.reset();
    _txtOldCost.reset();
    _crossedLine.reset();
    _txtCurrency.reset();
    _txtCost.reset();
    _buyButton.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

/*
 * Binds a product's record keys to its members and derives the amounts and currency from the
 * displayed price text. The setters for the price text and the price cut only store their value,
 * so updatePrice has to run after them for the derived members to agree. It overwrites the price,
 * the currency members and the computed old price together.
 */
#include "single/model/vos/ProductVO.h"

#include <cmath>

#include "core/utils/MathUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

const GenericVO::Fields& ProductVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("id", &ProductVO::_id)
                                    .add("platformId", &ProductVO::_platformId)
                                    .add("price", &ProductVO::_price)
                                    .add("priceCut", &ProductVO::_priceCut)
                                    .add("priceDisplay", &ProductVO::_priceDisplay)
                                    .add("defaultPriceDisplay", &ProductVO::_defaultPriceDisplay)
                                    .add("cutOffPrice", &ProductVO::_cutOffPrice)
                                    .add("cutOffPriceDisplay", &ProductVO::_cutOffPriceDisplay)
                                    .add("currency", &ProductVO::_currency)
                                    .add("currencyCode", &ProductVO::_currencyCode)
                                    .add("isCurrencyBeforePrice", &ProductVO::_isCurrencyBeforePrice)
                                    .add("originalCurrency", &ProductVO::_originalCurrency)
                                    .add("specialSale", &ProductVO::_specialSale)
                                    .add("originalAward", &ProductVO::_originalAward)
                                    .add("type", &ProductVO::_type)
                                    .add("award", &ProductVO::_award)
                                    .add("skuDetails", &ProductVO::_skuDetails)
                                    .add("campaignId", &ProductVO::_campaignId)
                                    .add("locale", &ProductVO::_locale)
                                    .add("tag", &ProductVO::_tag)
                                    .add("active", &ProductVO::_active)
                                    .add("owned", &ProductVO::_owned)
                                    .add("originalPrice", &ProductVO::_originalPrice);
    return table;
}

void ProductVO::updatePrice() {
    // Without a price text the derived members keep what they already had, including values filled
    // from a record.
    if (_priceDisplay.empty())
        return;
    const double amount = StringUtil::extractAmount(_priceDisplay);
    // A text without a number ("free") sells at no amount rather than NaN.
    _price = std::isnan(amount) ? 0 : amount;
    // The order matters from here on: the code is looked up from the currency just extracted, and
    // the old price needs the new price, currency and currency position.
    _currency = StringUtil::extractCurrency(_priceDisplay);
    _currencyCode = StringUtil::getCurrencyCode(_currency);
    _isCurrencyBeforePrice = StringUtil::isCurrencyBeforeAmount(_priceDisplay);
    // The cut is a percentage added on top of the current price: a price of 10 with a cut of 25
    // gives 12.5. Dividing by 100.0 keeps the fraction, which whole-number division would drop.
    _cutOffPrice = MathUtil::roundNumber(_price * (1 + _priceCut / 100.0), 2, MathUtil::ROUND_FLOOR);
    const std::string cutOff = ValueConvert::numberText(_cutOffPrice);
    // Puts the currency on the same side as in the price text, with no space added. This replaces
    // a text given to setCutOffPriceDisplay, while a default price text still wins in the getter.
    _cutOffPriceDisplay = _isCurrencyBeforePrice ? _currency + cutOff : cutOff + _currency;
}

}  // namespace dromly

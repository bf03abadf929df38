#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// A product of the store catalogue: what it gives, and its prices as the
// catalogue and then the device's store write them.
class ProductVO : public GenericVO {
public:
    // Products of this type are the deals offered after a coins purchase.
    static inline const std::string SPECIAL_SALE_TYPE = "dealsPanel";

    // The product id, sent as the package id of a payment.
    const std::string& id() const { return _id; }
    void setId(std::string id) { _id = std::move(id); }
    // The store's product id; none means the store is never asked for it.
    const std::string& platformId() const { return _platformId; }
    void setPlatformId(std::string platformId) { _platformId = std::move(platformId); }
    double price() const { return _price; }
    int32_t priceCut() const { return _priceCut; }
    void setPriceCut(int32_t priceCut) { _priceCut = priceCut; }
    // The text of the buy buttons: the catalogue's, then the store's own.
    const std::string& priceDisplay() const { return _priceDisplay; }
    void setPriceDisplay(std::string priceDisplay) { _priceDisplay = std::move(priceDisplay); }
    const std::string& defaultPriceDisplay() const { return _defaultPriceDisplay; }
    void setDefaultPriceDisplay(std::string text) { _defaultPriceDisplay = std::move(text); }
    double cutOffPrice() const { return _cutOffPrice; }
    // The old, crossed-out price; a text set by hand wins over the computed one.
    const std::string& cutOffPriceDisplay() const {
        return _defaultPriceDisplay.empty() ? _cutOffPriceDisplay : _defaultPriceDisplay;
    }
    void setCutOffPriceDisplay(std::string text) { _cutOffPriceDisplay = std::move(text); }
    const std::string& currency() const { return _currency; }
    const std::string& currencyCode() const { return _currencyCode; }
    bool isCurrencyBeforePrice() const { return _isCurrencyBeforePrice; }
    const std::string& originalCurrency() const { return _originalCurrency; }
    void setOriginalCurrency(std::string currency) { _originalCurrency = std::move(currency); }
    const std::string& specialSale() const { return _specialSale; }
    void setSpecialSale(std::string specialSale) { _specialSale = std::move(specialSale); }
    int32_t originalAward() const { return _originalAward; }
    void setOriginalAward(int32_t award) { _originalAward = award; }
    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }
    const platform::Value& award() const { return _award; }
    void setAward(platform::Value award) { _award = std::move(award); }
    const std::string& skuDetails() const { return _skuDetails; }
    void setSkuDetails(std::string details) { _skuDetails = std::move(details); }
    const std::optional<std::string>& campaignId() const { return _campaignId; }
    const std::string& locale() const { return _locale; }
    void setLocale(std::string locale) { _locale = std::move(locale); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool active() const { return _active; }
    void setActive(bool active) { _active = active; }
    bool owned() const { return _owned; }
    void setOwned(bool owned) { _owned = owned; }
    double originalPrice() const { return _originalPrice; }
    void setOriginalPrice(double price) { _originalPrice = price; }

    // Derives the amount, the currency and the old price from the price
    // text; a product without one keeps them empty.
    void updatePrice();

    const Fields& fieldTable() const override;

private:
    std::string _id;
    std::string _platformId;
    double _price = 0;
    int32_t _priceCut = 0;
    std::string _priceDisplay;
    std::string _defaultPriceDisplay;
    double _cutOffPrice = 0;
    std::string _cutOffPriceDisplay;
    std::string _currency;
    std::string _currencyCode;
    bool _isCurrencyBeforePrice = false;
    std::string _originalCurrency;
    std::string _specialSale;
    int32_t _originalAward = 0;
    std::string _type;
    platform::Value _award = platform::Value::object();
    std::string _skuDetails;
    std::optional<std::string> _campaignId;
    std::string _locale;
    std::string _tag;
    bool _active = false;
    bool _owned = false;
    double _originalPrice = 0;
};

}  // namespace dromly

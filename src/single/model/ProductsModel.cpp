#include "single/model/ProductsModel.h"

#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/ProductEvent.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"

namespace dromly {

using platform::Value;

namespace {

std::string textOf(const Value& entry, const char* key) {
    const Value& value = ObjectUtil::member(entry, key);
    return value.is_null() ? std::string() : ValueConvert::textForm(value);
}

int32_t wholeAward(const Value& award, const char* key) {
    return ValueConvert::toInt32(ObjectUtil::member(award, key));
}

}  // namespace

ProductsModel::ProductsModel() {
    if (auto* bus = Context::dispatcher()) {
        bus->addEventListener(ProductEvent::PAYMENT_SUCCESS, this, &ProductsModel::onPaymentSuccess);
        bus->addEventListener(ProductEvent::PAYMENT_FAILED, this, &ProductsModel::onPaymentFailed);
    }
}

ProductsModel::~ProductsModel() {
    if (auto* bus = Context::dispatcher()) {
        bus->removeEventListener(ProductEvent::PAYMENT_SUCCESS, this, &ProductsModel::onPaymentSuccess);
        bus->removeEventListener(ProductEvent::PAYMENT_FAILED, this, &ProductsModel::onPaymentFailed);
    }
}

// --- Catalogue ---------------------------------------------------------------------------------

void ProductsModel::loadProducts(const Value& data) {
    // The store's prices were applied to the catalogue in hand; a newer
    // catalogue would show prices the store never confirmed.
    if (_productsLoaded)
        return;
    _products.clear();
    _sales.clear();
    for (const std::string& type :
         {COINS_PANEL_TYPE, CASH_PANEL_TYPE, LIVES_PANEL_TYPE, SPECIAL_OFFER_TYPE, DEALS_PANEL_TYPE})
        appendPanel(type, ObjectUtil::member(data, type.c_str()));
    setOriginalAwards();
}

void ProductsModel::appendPanel(const std::string& type, const Value& panel) {
    if (!panel.is_object())
        return;
    for (const Value& entry : ObjectUtil::member(panel, "packages")) {
        if (entry.is_object())
            _products.push_back(makeProduct(type, entry));
        else
            LogUtil::log("ProductsModel", "a package that is not a record is left out:", entry.dump());
    }
    const Value& sale = ObjectUtil::member(panel, "sale");
    if (sale.is_string())
        _sales[type] = sale.get<std::string>();
}

ProductsModel::Product ProductsModel::makeProduct(const std::string& type, const Value& entry) const {
    auto product = std::make_shared<ProductVO>();
    product->setId(textOf(entry, "id"));
    product->setPlatformId(textOf(entry, "platformId"));
    const Value& award = ObjectUtil::member(entry, "award");
    product->setAward(award.is_object() ? award : Value::object());
    product->setPriceCut(ValueConvert::toInt32(ObjectUtil::member(entry, "priceCut")));
    product->setTag(textOf(entry, "tag"));
    product->setSpecialSale(textOf(entry, "specialSale"));
    product->setType(type);
    const std::string price = textOf(entry, "price");
    product->setPriceDisplay(price);
    if (!price.empty()) {
        const double amount = StringUtil::extractAmount(price);
        product->setOriginalPrice(std::isnan(amount) ? 0 : amount);
        product->setOriginalCurrency(StringUtil::extractCurrency(price));
    }
    const std::string locale = textOf(entry, "locale");
    product->setLocale(locale.empty() ? "product_" + product->id() : locale);
    // On a phone only what the device's store returns can be bought.
    product->setActive(!Context::isMobile());
    product->setOwned(false);
    product->updatePrice();
    return product;
}

// The amount a deal's coins are compared with: the coins of the package that
// offers it, else its own coins before the discount.
void ProductsModel::setOriginalAwards() {
    for (const Product& deal : ofType(DEALS_PANEL_TYPE)) {
        const Product trigger = getProductById(textOf(deal->award(), "trigger"));
        if (trigger) {
            deal->setOriginalAward(wholeAward(trigger->award(), "coins"));
            continue;
        }
        const double coins = ValueConvert::toNumber(ObjectUtil::member(deal->award(), "coins"));
        const double share = deal->priceCut() / 100.0;
        deal->setOriginalAward(share == 0 ? 0 : ValueConvert::toInt32(std::round(coins / share)));
    }
}

// --- Look-ups ----------------------------------------------------------------------------------

ProductsModel::Product ProductsModel::getProductById(const std::string& id) const {
    return firstWhere([&id](const ProductVO& product) { return product.id() == id; });
}

ProductsModel::Product ProductsModel::getProductByPlatformId(const std::string& platformId) const {
    return firstWhere([&platformId](const ProductVO& product) { return product.platformId() == platformId; });
}

ProductsModel::Product ProductsModel::getDealByTrigger(const std::string& productId) const {
    return firstWhere(
        [&productId](const ProductVO& product) { return textOf(product.award(), "trigger") == productId; });
}

ProductsModel::Product ProductsModel::firstWhere(const std::function<bool(const ProductVO&)>& matches) const {
    for (const Product& product : _products)
        if (matches(*product))
            return product;
    return nullptr;
}

bool ProductsModel::hasActiveProducts(const std::string& type) const {
    return firstWhere([&type](const ProductVO& product) {
               return product.type() == type && product.active();
           }) != nullptr;
}

std::optional<std::string> ProductsModel::getSale(const std::string& type) const {
    auto it = _sales.find(type);
    if (it == _sales.end())
        return std::nullopt;
    return it->second;
}

std::vector<ProductsModel::Product> ProductsModel::ofType(const std::string& type) const {
    std::vector<Product> found;
    for (const Product& product : _products)
        if (product->type() == type)
            found.push_back(product);
    return found;
}

// --- Crediting ---------------------------------------------------------------------------------

void ProductsModel::onPaymentSuccess(platform::Event& event) {
    const auto* payment = dynamic_cast<const ProductEvent*>(&event);
    if (!payment || !payment->productId())
        return;
    const Product product = getProductById(*payment->productId());
    if (!product) {
        LogUtil::log("ProductsModel",
                     "a payment of a product not in the catalogue credits nothing:", *payment->productId());
        return;
    }
    credit(*product);
}

void ProductsModel::onPaymentFailed(platform::Event&) {}

// The server credited the purchase when it verified it: the device only
// follows, with no server write of its own.
void ProductsModel::credit(ProductVO& product) {
    StatsController& stats = Context::statsController();
    const Value& award = product.award();
    if (const int32_t coins = wholeAward(award, "coins"); coins != 0) {
        Context::userModel().alterCoins(coins, true);
        stats.setStatsData("buyAfterCoinsPurchase", true);
        stats.awardStat("coins", coins, "purchase", "soft", false);
    }
    if (const int32_t cash = wholeAward(award, "cash"); cash != 0) {
        Context::userModel().alterCash(cash, true);
        stats.setStatsData("buyAfterCashPurchase", true);
        stats.awardStat("cash", cash, "purchase", "hard", false);
    }
    if (ValueConvert::truthy(ObjectUtil::member(award, "lives")))
        Context::livesModel().getLives();
    stats.sendStatsEvents();
    if (product.type() == SPECIAL_OFFER_TYPE && getSale(SPECIAL_OFFER_TYPE) == SALE_NEW_BUYER_DEAL)
        product.setActive(false);
    SetupMap::IS_BUYER = true;
}

}  // namespace dromly

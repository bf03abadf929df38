/*
 * Builds the catalogue of packages from game data, matches it with what the device's store sells,
 * and takes a purchase from the request to the credited award. On a phone loadProducts starts the
 * billing service, whose answers all arrive in onBillingEvent: set-up leads to the price query, on
 * Android by way of the purchases already owned. A completed purchase goes to the server through
 * verify, and only an accepted one is finished with the store and announced as PAYMENT_SUCCESS,
 * which this class hears itself in order to credit the award. Failed attempts are announced as
 * PAYMENT_FAILED, so that a waiting panel is released. The flags for set-up, loaded prices and the
 * purchase waiting for its consumption decide what each answer may do.
 */
#include "single/model/ProductsModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "platform/codec/JsonText.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/AdsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"

namespace dromly {

using platform::Billing;
using platform::BillingEvent;
using platform::StorePurchase;
using platform::Value;

namespace {

// A null reads as an empty string, so callers can test with empty() and not meet the text form of
// null.
std::string textOf(const Value& entry, const char* key) {
    const Value& value = ObjectUtil::member(entry, key);
    return value.is_null() ? std::string() : ValueConvert::textForm(value);
}

int32_t wholeAward(const Value& award, const char* key) {
    return ValueConvert::toInt32(ObjectUtil::member(award, key));
}

}  // namespace

// The model listens to its own payment events: onProductVerified sends PAYMENT_SUCCESS over the
// bus, and the credit happens in the listener registered here.
ProductsModel::ProductsModel() {
    if (auto* bus = Context::dispatcher()) {
        bus->addEventListener(ProductEvent::PAYMENT_SUCCESS, this, &ProductsModel::onPaymentSuccess);
        bus->addEventListener(ProductEvent::PAYMENT_FAILED, this, &ProductsModel::onPaymentFailed);
    }
}

ProductsModel::~ProductsModel() {
    _billingConnection.disconnect();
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
    // Until the store has answered, a newer catalogue replaces the older one completely, so
    // nothing of the old packages or sales may remain.
    _products.clear();
    _sales.clear();
    for (const std::string& type :
         {COINS_PANEL_TYPE, CASH_PANEL_TYPE, LIVES_PANEL_TYPE, SPECIAL_OFFER_TYPE, DEALS_PANEL_TYPE})
        appendPanel(type, ObjectUtil::member(data, type.c_str()));
    // Runs after all panels are in, because a deal's trigger is looked up by id and may stand in
    // another panel.
    setOriginalAwards();
    if (Context::isMobile() && !_paymentsServiceReady)
        startPaymentsProvider();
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
    // A panel without a sale text gets no entry, which getSale reports as no value and not as an
    // empty string.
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
        // A price text without a readable amount gives NaN; 0 is stored instead so that NaN does
        // not spread into later sums.
        const double amount = StringUtil::extractAmount(price);
        product->setOriginalPrice(std::isnan(amount) ? 0 : amount);
        product->setOriginalCurrency(StringUtil::extractCurrency(price));
    }
    const std::string locale = textOf(entry, "locale");
    // A package without a locale key gets one from its id: "coins1" becomes "product_coins1".
    product->setLocale(locale.empty() ? "product_" + product->id() : locale);
    // On a phone only what the device's store returns can be bought.
    product->setActive(!Context::isMobile());
    product->setOwned(false);
    // Called once the price, the price cut and the award are all set; applyStoreProducts calls it
    // again after putting in the store's price.
    product->updatePrice();
    return product;
}

// The amount a deal's coins are compared with: the coins of the package that
// offers it, else its own coins before the discount.
void ProductsModel::setOriginalAwards() {
    for (const Product& deal : ofType(DEALS_PANEL_TYPE)) {
        // A deal without a known trigger gets a null here and falls through to the calculation
        // from its own coins.
        const Product trigger = getProductById(textOf(deal->award(), "trigger"));
        if (trigger) {
            deal->setOriginalAward(wholeAward(trigger->award(), "coins"));
            continue;
        }
        const double coins = ValueConvert::toNumber(ObjectUtil::member(deal->award(), "coins"));
        const double share = deal->priceCut() / 100.0;
        // A price cut of 0 would divide by zero, so the original award is then 0.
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

// Searches in catalogue order, which is the order of the panels in loadProducts. With a duplicate
// id or store id the first package wins and the later one cannot be reached by that look-up.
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
    // Events of another class, or without a product id, are ignored.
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
    // Zero awards are skipped, so a package with only coins sets no cash flag and sends no cash
    // statistic. One package may carry several kinds of award, and each is handled.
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
    // Lives are not added here but read again from the server, which already holds the purchased
    // ones. The call is asynchronous, so the new count comes later than the coins.
    if (ValueConvert::truthy(ObjectUtil::member(award, "lives")))
        Context::livesModel().getLives();
    stats.sendStatsEvents();
    // The new buyer's deal is withdrawn once bought. Without a sale getSale gives no value, which
    // never equals the constant, so other special offers stay active.
    if (product.type() == SPECIAL_OFFER_TYPE && getSale(SPECIAL_OFFER_TYPE) == SALE_NEW_BUYER_DEAL)
        product.setActive(false);
    SetupMap::IS_BUYER = true;
}

// --- Billing service ---------------------------------------------------------------------------

namespace {

// The answers of the billing service that only the Android flow hears.
bool androidOnly(const std::string& type) {
    return type == Billing::GET_PURCHASES_COMPLETE || type == Billing::GET_PURCHASES_FAILED ||
           type == Billing::CONSUME_SUCCESS || type == Billing::CONSUME_FAILED;
}

std::string currentPlatform() {
    return ViewUtil::getPlatform(Context::isMobile());
}

// The order id a store purchase was signed under: iOS names it the
// transaction id, Google Play writes it into the purchase's JSON text.
std::string androidOrderId(const StorePurchase& purchase) {
    auto parsed = platform::JsonText::parse(purchase.originalJson);
    if (!parsed || !parsed.value().is_object()) {
        LogUtil::log("ProductsModel", "a purchase whose JSON text cannot be read:", purchase.productId);
        return "";
    }
    return textOf(parsed.value(), "orderId");
}

}  // namespace

// The pointer is borrowed from the platform services and must not be deleted. It is null without a
// Context, as can happen during shutdown, so code that may run then has to check it.
platform::Billing* ProductsModel::billing() const {
    if (!Context::hasInstance())
        return nullptr;
    return Context::platformServices().billing.get();
}

// Judged by the platform recorded when the service was started, not by asking the device again.
// Before that start it is false.
bool ProductsModel::isAndroid() const {
    return _billingPlatform == ViewUtil::ANDROID_SYSTEM;
}

void ProductsModel::startPaymentsProvider() {
    const std::string platformCode = currentPlatform();
    if (platformCode == ViewUtil::IOS_SYSTEM)
        startIOSBilling();
    else if (platformCode == ViewUtil::ANDROID_SYSTEM)
        startAndroidBilling();
    else if (platformCode == ViewUtil::AMAZON_SYSTEM)
        startAmazonIAP();
}

// False while the service is ready or being set up, or where the device has
// none. The service's answers are heard once, however often a new catalogue
// starts it again after a failed set-up.
bool ProductsModel::subscribeBilling(const std::string& platformCode) {
    Billing* service = billing();
    if (_paymentsServiceReady || _settingUp || !service || !service->exists())
        return false;
    // Recorded before the set-up begins, because hears and the handlers choose the Android or iOS
    // path by it.
    _billingPlatform = platformCode;
    // An existing connection is kept; a second one would handle each answer twice, and so verify
    // one purchase twice.
    if (!_billingConnection.connected())
        _billingConnection = service->events().add(
            [this](const BillingEvent& event) { onBillingEvent(event); }, _lifetime.ref());
    // Set before the caller runs setup(), so that an answer arriving within that call can clear
    // the flag and have it stay cleared.
    _settingUp = true;
    return true;
}

void ProductsModel::startIOSBilling() {
    if (subscribeBilling(ViewUtil::IOS_SYSTEM))
        billing()->setup();
}

void ProductsModel::startAndroidBilling() {
    if (!subscribeBilling(ViewUtil::ANDROID_SYSTEM))
        return;
    // The key is the application's own; it is handed to the service and
    // never written anywhere else.
    const Value& key = Context::configValue("ANDROID_PUBLIC_KEY");
    // The missing key is only logged; the set-up still goes ahead with an empty one, and its
    // outcome comes back as an ordinary billing event.
    if (!key.is_string() || key.get<std::string>().empty())
        LogUtil::log("ProductsModel", "the game data's CONFIG has no ANDROID_PUBLIC_KEY for the store");
    billing()->setup(key.is_string() ? key.get<std::string>() : "");
}

void ProductsModel::startAmazonIAP() {
    if (_paymentsServiceReady)
        return;
    // This path has no set-up step and no billing events: the service counts as ready at once, and
    // the inventory follows two seconds later if the application is online. The lifetime reference
    // ties the delayed call to this model.
    _billingPlatform = ViewUtil::AMAZON_SYSTEM;
    _paymentsServiceReady = true;
    if (Context::isOnline())
        _amazonInventory = Context::clock().callLater(
            2000, [this] { loadAmazonInventory(); }, _lifetime.ref());
}

// This game sells nothing through the Amazon store: no product becomes active.
void ProductsModel::loadAmazonInventory() {
    LogUtil::log("ProductsModel", "the Amazon store sells no products of this game");
}

void ProductsModel::loadMobileProducts() {
    // Before the set-up has succeeded there is no service to ask. On Android and iOS
    // onSetupSuccess makes the first query itself.
    if (!_paymentsServiceReady)
        return;
    if (_billingPlatform == ViewUtil::IOS_SYSTEM)
        loadIOSProducts();
    else if (_billingPlatform == ViewUtil::ANDROID_SYSTEM)
        loadPlayerInventory();
    else if (_billingPlatform == ViewUtil::AMAZON_SYSTEM)
        loadAmazonInventory();
}

// On iOS the answers about owned purchases and consumption are dropped here, so the branches for
// them in onBillingEvent run in the Android flow alone.
bool ProductsModel::hears(const std::string& type) const {
    return isAndroid() || !androidOnly(type);
}

void ProductsModel::onBillingEvent(const BillingEvent& event) {
    const std::string& type = event.type;
    if (!hears(type))
        return;
    if (type == Billing::SETUP_SUCCESS) {
        onSetupSuccess();
    } else if (type == Billing::SETUP_FAILURE) {
        // Silent: the next catalogue starts the service again.
        _settingUp = false;
        LogUtil::log("ProductsModel", "the billing service could not be set up:", event.message);
    } else if (type == Billing::PRODUCTS_LOADED) {
        isAndroid() ? onAndroidProductsLoaded(event) : onIOSProductsLoaded(event);
    } else if (type == Billing::PRODUCTS_FAILED) {
        onProductsFailed(event);
    } else if (type == Billing::GET_PURCHASES_COMPLETE || type == Billing::GET_PURCHASES_FAILED) {
        // A failed query is treated like a finished one: the list is rebuilt from whatever the
        // event carries and the price query still follows, so that the shop can open without
        // knowing what is owned.
        _purchases.clear();
        for (const StorePurchase& owned : event.purchases)
            _purchases.push_back(owned.productId);
        loadPlayerInventory();
    } else if (type == Billing::PURCHASES_UPDATED) {
        onPurchasesUpdated(event);
    } else if (type == Billing::PURCHASE_FAILED) {
        onPurchaseFailed(event);
    } else if (type == Billing::CONSUME_SUCCESS) {
        onConsumeSuccess(event);
    } else if (type == Billing::CONSUME_FAILED) {
        onConsumeFailed(event);
    }
}

void ProductsModel::onSetupSuccess() {
    // Cleared on success as well as on failure; from here on _paymentsServiceReady is what keeps
    // subscribeBilling from starting again.
    _settingUp = false;
    _paymentsServiceReady = true;
    // Android asks for the owned purchases first, because onAndroidProductsLoaded marks products
    // as owned from that list. iOS has no such step and goes straight to the prices.
    if (isAndroid())
        loadAndroidPurchases();
    else
        loadIOSProducts();
}

// Packages without a store id are left out of the query, so on a phone they stay inactive.
std::vector<std::string> ProductsModel::storeIds() const {
    std::vector<std::string> ids;
    for (const Product& product : _products)
        if (!product->platformId().empty())
            ids.push_back(product->platformId());
    return ids;
}

void ProductsModel::loadIOSProducts() {
    _productsPending = true;
    billing()->queryProducts(storeIds());
}

void ProductsModel::loadAndroidPurchases() {
    billing()->queryPurchases();
}

void ProductsModel::loadPlayerInventory() {
    // Once prices are loaded, a further query serves only a purchase waiting for its consumption,
    // so the catalogue is not shown as pending again.
    if (!_productsLoaded)
        _productsPending = true;
    billing()->queryProducts(storeIds());
}

int ProductsModel::applyStoreProducts(const BillingEvent& event) {
    // Everything is switched off first, so a product the store no longer returns cannot stay on
    // sale from an earlier answer.
    for (const Product& product : _products)
        product->setActive(false);
    // Counts the store's entries that have a package here. With three entries of which one is
    // unknown the result is 2, and the unknown one changes nothing.
    int matched = 0;
    for (const platform::StoreProduct& sold : event.products) {
        const Product product = sold.id.empty() ? nullptr : getProductByPlatformId(sold.id);
        if (!product)
            continue;
        ++matched;
        product->setActive(true);
        product->setPriceDisplay(sold.priceText);
        // Only the Android flow keeps the store's details as JSON text with the product.
        if (isAndroid()) {
            product->setSkuDetails(platform::JsonText::write({{"productId", sold.id},
                                                              {"type", sold.type},
                                                              {"price", sold.priceText},
                                                              {"title", sold.title},
                                                              {"description", sold.description}}));
        }
        product->updatePrice();
    }
    return matched;
}

void ProductsModel::onIOSProductsLoaded(const BillingEvent& event) {
    // The number of matches is not looked at: on iOS even an answer without a match counts as
    // loaded, and loadProducts then ignores newer catalogues. Android treats that case
    // differently.
    applyStoreProducts(event);
    _productsLoaded = true;
    _productsPending = false;
    ProductEvent loaded(ProductEvent::PRODUCTS_LOADED);
    Context::dispatcher()->dispatchEvent(loaded);
}

void ProductsModel::onAndroidProductsLoaded(const BillingEvent& event) {
    if (_productsLoaded) {
        // The prices stand; this answer only lets a purchase waiting for its
        // consumption go ahead.
        if (!_pendingPurchase.empty()) {
            // The waiting id is taken out before the request is made, so the next price answer
            // finds it empty and does not buy a second time.
            const std::string storeId = std::exchange(_pendingPurchase, {});
            requestPurchase(storeId);
        }
        return;
    }
    const int matched = applyStoreProducts(event);
    // An owned product has an unconsumed purchase. The flag makes purchaseProduct consume that one
    // before it asks for a new one.
    for (const Product& product : _products) {
        if (product->active() &&
            std::find(_purchases.begin(), _purchases.end(), product->platformId()) != _purchases.end())
            product->setOwned(true);
    }
    _productsPending = false;
    // With no match the loaded flag stays false and no event goes out, so loadProducts still
    // accepts the next catalogue.
    if (matched == 0) {
        LogUtil::log("ProductsModel", "the store sells none of the catalogue's products; asking again later");
        return;
    }
    _productsLoaded = true;
    ProductEvent loaded(ProductEvent::PRODUCTS_LOADED);
    Context::dispatcher()->dispatchEvent(loaded);
}

void ProductsModel::onProductsFailed(const BillingEvent& event) {
    // Opens loadProducts to a new catalogue again, even if prices had been loaded before.
    _productsLoaded = false;
    _productsPending = false;
    LogUtil::logRemotely({{"type", isAndroid() ? "IAB Products Failed" : "StoreKit Products Failed"},
                          {"errorData", errorData(event)}});
    // Google Play's flow shows the alert before it tells the panels.
    if (isAndroid())
        openAlert({{"type", "simpleError"}, {"error", "alert_serverError_products"}});
    ProductEvent failed(ProductEvent::PRODUCTS_FAILED);
    Context::dispatcher()->dispatchEvent(failed);
    if (!isAndroid())
        openAlert({{"type", "simpleError"}, {"error", "alert_serverError_products"}});
    // A purchase that waited for this answer will not be made: its panel
    // must not wait for ever.
    if (!_pendingPurchase.empty()) {
        _pendingPurchase.clear();
        sendPaymentFailed();
    }
}

// Last but one step of buying an owned product: the consumption clears the flag, the price query
// below is answered by onAndroidProductsLoaded, and that requests the waiting purchase.
void ProductsModel::onConsumeSuccess(const BillingEvent& event) {
    for (const StorePurchase& consumed : event.purchases)
        if (const Product product = getProductByPlatformId(consumed.productId))
            product->setOwned(false);
    loadPlayerInventory();
}

void ProductsModel::onConsumeFailed(const BillingEvent& event) {
    LogUtil::logRemotely(
        {{"type", "IAB Consume Error"}, {"code", CONSUME_FAILED}, {"errorData", errorData(event)}});
    // The attempt ends here: a later price answer must not buy it unasked.
    _pendingPurchase.clear();
    openPurchaseAlert(CONSUME_FAILED);
    sendPaymentFailed();
}

// Only what names the failure goes to the remote log: the service's event
// also carries receipts, signatures and purchase tokens.
Value ProductsModel::errorData(const BillingEvent& event) {
    return {{"type", event.type}, {"code", event.errorCode}, {"message", event.message}};
}

// --- Purchases ---------------------------------------------------------------------------------

void ProductsModel::purchaseProduct(const std::string& id) {
    const Product product = getProductById(id);
    // Every way out of this method that asks the store for nothing sends PAYMENT_FAILED, since the
    // panel that called is waiting for one of the two payment events.
    if (!product || product->platformId().empty() || !billing()) {
        LogUtil::log("ProductsModel", "no store product to buy for", id);
        sendPaymentFailed();
        return;
    }
    const std::string platformCode = currentPlatform();
    if (platformCode == ViewUtil::IOS_SYSTEM) {
        requestPurchase(product->platformId());
    } else if (platformCode == ViewUtil::ANDROID_SYSTEM) {
        // The id is stored before the consumption is requested, because the success answer leads
        // to the code that reads it. A failed consumption clears it again.
        if (product->owned()) {
            // Google Play sells a product again only once its last purchase
            // is consumed; the purchase follows the consumption.
            _pendingPurchase = product->platformId();
            billing()->consumePurchase(product->platformId());
            return;
        }
        // Buying another product drops one that still waits for its consumption; otherwise a later
        // price answer would buy that one too.
        _pendingPurchase.clear();
        requestPurchase(product->platformId());
    } else {
        // No store of this platform sells the game's products; the panel
        // that asked must not wait for an answer that never comes.
        LogUtil::log("ProductsModel", "no store sells products on", platformCode);
        sendPaymentFailed();
    }
}

void ProductsModel::requestPurchase(const std::string& storeId) {
    // A request the store turns down at once brings no event of its own.
    if (!billing()->purchase(storeId, 1)) {
        LogUtil::log("ProductsModel", "the store refused the purchase request for", storeId);
        sendPaymentFailed();
    }
}

void ProductsModel::onPurchasesUpdated(const BillingEvent& event) {
    for (const StorePurchase& purchase : event.purchases) {
        const std::string& state = purchase.state;
        // These purchases are still under way. They are neither finished nor reported, and a later
        // update brings their final state.
        if (state == Billing::PURCHASING || state == Billing::DEFERRED)
            continue;
        // A paid purchase is not finished here. It stays open until the server has accepted it, so
        // that a lost reply does not lose the purchase.
        if (state == Billing::PURCHASED) {
            verify(purchase);
            continue;
        }
        // The remaining states need no verification and are closed with the store at once. A
        // cancelled purchase releases the panel without an alert, a failed one shows the alert as
        // well.
        finish(purchase);
        if (state == Billing::CANCELLED) {
            sendPaymentFailed();
        } else if (state == Billing::FAILED) {
            openPurchaseAlert(isAndroid() ? ANDROID_TRANSACTION_FAILED : IOS_TRANSACTION_FAILED);
            sendPaymentFailed();
        }
    }
}

void ProductsModel::onPurchaseFailed(const BillingEvent& event) {
    // The code is text, so it is compared with strings.
    const std::string& code = event.errorCode;
    if (code == "7") {
        // An unfinished purchase of the product is still open: iOS delivers
        // it again by itself, Google Play refuses the new one.
        if (isAndroid())
            sendPaymentFailed();
        return;
    }
    // For these two codes nothing is finished. For others the first purchase is closed if the
    // event carries one. The panel is told in both cases.
    if (code != "1" && code != "-1005" && !event.purchases.empty())
        finish(event.purchases.front());
    sendPaymentFailed();
}

void ProductsModel::verify(const StorePurchase& purchase) {
    const Product product = getProductByPlatformId(purchase.productId);
    if (!product) {
        // Nothing to verify it with; left open, the store may refund it.
        LogUtil::log("ProductsModel",
                     "a purchase of a product not in the catalogue is left open:", purchase.productId);
        return;
    }
    const bool android = isAndroid();
    // On Android the receipt is the purchase's JSON text, sent unchanged together with its
    // signature, because the signature covers exactly that text. iOS sends its receipt and an
    // empty signature.
    const Value paymentData = {{"orderId", android ? androidOrderId(purchase) : purchase.transactionId},
                               {"receipt", android ? purchase.originalJson : purchase.receipt},
                               {"signature", android ? purchase.signature : ""}};
    // The reply may come after this model is gone, so both handlers check the reference before
    // they touch `this`.
    platform::LifetimeRef alive = _lifetime.ref();
    Context::callsMap().verifyPayment(*product, paymentData, _billingPlatform,
                                      {[this, alive](const Value& reply) {
                                          if (alive.alive())
                                              onProductVerified(reply);
                                      }},
                                      {[this, alive] {
                                          if (alive.alive())
                                              onVerificationFailed();
                                      }});
    // The store may deliver an open purchase again within the run.
    const bool listed = std::any_of(
        _ppPurchases.begin(), _ppPurchases.end(),
        [&purchase](const StorePurchase& p) { return p.transactionId == purchase.transactionId; });
    // One entry per transaction is enough: finishingPPP removes a single entry, so a duplicate
    // would remain after the purchase is finished.
    if (!listed)
        _ppPurchases.push_back(purchase);
}

void ProductsModel::onProductVerified(const Value& reply) {
    const Value& status = ObjectUtil::member(reply, "transactionStatus");
    // A reply without a numeric status says nothing about the payment, so it is handled like no
    // reply: the purchase stays open and the panel hears of a failure.
    if (!status.is_number()) {
        onVerificationFailed();
        return;
    }
    const std::string orderId = textOf(reply, "orderId");
    const std::string packageId = textOf(reply, "packageId");
    const int transactionStatus = ValueConvert::toInt32(status);
    if (transactionStatus != ACCEPTED) {
        onVerificationRefused(transactionStatus, orderId, packageId);
        return;
    }
    // The purchase is closed with the store first, then the award is announced.
    finishingPPP(orderId);
    const Product product = getProductById(packageId);
    // The product just bought is owned until it is consumed, so the next purchase of it goes
    // through consumePurchase.
    if (isAndroid()) {
        if (product)
            product->setOwned(true);
        loadPlayerInventory();
    }
    // onPaymentSuccess credits the award from this event. It is sent even when the package is
    // unknown here; the listener then logs it and credits nothing.
    ProductEvent success(ProductEvent::PAYMENT_SUCCESS, {{"productId", packageId}});
    Context::dispatcher()->dispatchEvent(success);
    if (product)
        Context::adsModel().trackPurchase(*product, reply);
    // credit sets this as well, but only for a product found in the catalogue. Here it also covers
    // a paid package the catalogue does not hold.
    SetupMap::IS_BUYER = true;
}

void ProductsModel::onVerificationRefused(int status, const std::string& orderId,
                                          const std::string& packageId) {
    LogUtil::log("ProductsModel", "paymentVerification", packageId, status);
    // The status is added to a base code, so the log and the alert tell refusals apart: a status
    // of 3 is reported as the base plus 3.
    LogUtil::logRemotely({{"type", "Payment Verification Error"},
                          {"status", status},
                          {"code", VERIFICATION_REFUSED + status}});
    // With any other status the purchase is left unfinished and stays in _ppPurchases.
    if (status == VERIFIED_BEFORE) {
        // The server paid this order already (the reply of that payment was
        // lost); its coins come with the next start-up reply. Left open, the
        // store would deliver it again at every launch.
        finishingPPP(orderId);
        if (const Product product = getProductById(packageId); product && isAndroid())
            product->setOwned(true);
    }
    // Unlike the other failures, this one names the package and the status, since the server's
    // reply contained both.
    sendPaymentFailed(packageId, std::to_string(status));
    openPurchaseAlert(VERIFICATION_REFUSED + status);
}

// The payment may have gone through although no usable answer came, so the purchase is not
// finished and can be verified when the store delivers it again.
void ProductsModel::onVerificationFailed() {
    LogUtil::logRemotely(
        {{"type", "Payment Verification Error - Network failure"}, {"code", VERIFICATION_UNANSWERED}});
    sendPaymentFailed();
    openPurchaseAlert(VERIFICATION_UNANSWERED);
}

void ProductsModel::finishingPPP(const std::string& orderId) {
    auto pending = std::find_if(_ppPurchases.begin(), _ppPurchases.end(), [&orderId](const StorePurchase& p) {
        // An empty order id matches nothing; without this test it would match a purchase whose
        // transaction id or receipt is empty and close the wrong one.
        return !orderId.empty() && (p.transactionId == orderId || p.receipt == orderId);
    });
    if (pending == _ppPurchases.end())
        return;
    // Copied before the erase, which destroys the element the iterator points to. Removing it
    // first also means a repeated reply for the same order finds nothing to finish.
    const StorePurchase purchase = *pending;
    _ppPurchases.erase(pending);
    finish(purchase);
}

void ProductsModel::finish(const StorePurchase& purchase) {
    // Without a service the call does nothing and the purchase stays open with the store.
    if (Billing* service = billing())
        service->finishPurchase(purchase);
}

void ProductsModel::sendPaymentFailed(const std::optional<std::string>& productId,
                                      const std::optional<std::string>& failureCode) {
    // The keys are present only when given, so a listener can tell a failure without a product
    // from one that names it.
    Value data = Value::object();
    if (productId)
        data["productId"] = *productId;
    if (failureCode)
        data["failureCode"] = *failureCode;
    ProductEvent failed(ProductEvent::PAYMENT_FAILED, data);
    Context::dispatcher()->dispatchEvent(failed);
}

// Nobody sees an alert while the application is away; the events still go out.
void ProductsModel::openAlert(const Value& initObj) {
    if (!Context::nativeRoot().renderingRuns())
        return;
    OpenAlertEvent alert(OpenAlertEvent::SERVER_ERROR_ALERT, {{"initObj", initObj}});
    Context::dispatcher()->dispatchEvent(alert);
}

// The code travels as a parameter of the alert's text, so that the player can quote it.
void ProductsModel::openPurchaseAlert(int code) {
    openAlert({{"type", "simpleError"}, {"error", "alert_serverError_purchase"}, {"errorParams", {code}}});
}

}  // namespace dromly

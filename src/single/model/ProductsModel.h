#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/ScheduledCall.h"
#include "platform/native/Billing.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/SignalConnection.h"
#include "platform/value/Value.h"
#include "single/model/vos/ProductVO.h"

namespace platform {
class Event;
}

namespace dromly {

// The store: the catalogue of the start-up reply (the packages of every shop
// panel, the special offer and the deals), their prices, the purchases
// through the device's billing service with every receipt verified by the
// game server, and the crediting of a purchase the server has verified.
// Panels ask `purchaseProduct` and hear the outcome only as "paymentSuccess"
// or "paymentFailed" on the bus.
class ProductsModel {
public:
    static inline const std::string COINS_PANEL_TYPE = "coinsPanel";
    static inline const std::string CASH_PANEL_TYPE = "cashPanel";
    static inline const std::string LIVES_PANEL_TYPE = "livesPanel";
    static inline const std::string SPECIAL_OFFER_TYPE = "specialOffer";
    static inline const std::string DEALS_PANEL_TYPE = "dealsPanel";

    static inline const std::string SALE_VALENTINES = "valentines";
    static inline const std::string SALE_THANKSGIVING = "thanksgiving";
    static inline const std::string SALE_SPRING = "spring";
    static inline const std::string SALE_GENERAL = "general";
    static inline const std::string SALE_PATRICK = "patrick";
    static inline const std::string SALE_HALLOWEEN = "halloween";
    static inline const std::string SALE_XMAS = "xmas";
    static inline const std::string SALE_EASTER = "easter";
    // A special offer that sells once per run.
    static inline const std::string SALE_NEW_BUYER_DEAL = "newBuyerDeal";

    // A coins purchase may start a deal.
    static inline bool DEAL_ENABLED = true;

    using Product = std::shared_ptr<ProductVO>;

    // Subscribes its crediting now, so that it runs before any panel's own
    // "paymentSuccess" handler and the panels see the new balance.
    ProductsModel();
    ~ProductsModel();
    ProductsModel(const ProductsModel&) = delete;
    ProductsModel& operator=(const ProductsModel&) = delete;

    // Builds the catalogue from the start-up reply's "products"; ignored once
    // the store's prices were applied.
    void loadProducts(const platform::Value& data);

    Product getProductById(const std::string& id) const;
    Product getProductByPlatformId(const std::string& platformId) const;
    // The deal that the purchase of that product offers.
    Product getDealByTrigger(const std::string& productId) const;
    // A product of that panel type is on sale now.
    bool hasActiveProducts(const std::string& type) const;
    // The sale name of a panel type, if it has one.
    std::optional<std::string> getSale(const std::string& type) const;

    const std::vector<Product>& products() const { return _products; }
    std::vector<Product> coinsProducts() const { return ofType(COINS_PANEL_TYPE); }
    std::vector<Product> cashProducts() const { return ofType(CASH_PANEL_TYPE); }
    std::vector<Product> livesProducts() const { return ofType(LIVES_PANEL_TYPE); }
    std::vector<Product> specialOfferProducts() const { return ofType(SPECIAL_OFFER_TYPE); }

    bool paymentsServiceReady() const { return _paymentsServiceReady; }
    bool productsLoaded() const { return _productsLoaded; }
    bool productsPending() const { return _productsPending; }

    // Sets up the billing service of the platform ("iOS", "Android" or
    // "Amazon"); any other platform has none.
    void startPaymentsProvider();
    // Asks the store for its prices again; nothing while the service is not ready.
    void loadMobileProducts();
    // Starts a store purchase of the catalogue product with that id.
    void purchaseProduct(const std::string& id);

    // The failure codes the purchase alert shows.
    static constexpr int IOS_TRANSACTION_FAILED = 7001;
    static constexpr int ANDROID_TRANSACTION_FAILED = 7002;
    static constexpr int CONSUME_FAILED = 8001;
    static constexpr int VERIFICATION_REFUSED = 9000;
    static constexpr int VERIFICATION_UNANSWERED = 9001;
    static constexpr int ACCEPTED = 800;
    // The server paid this order before (an earlier run, another device).
    static constexpr int VERIFIED_BEFORE = 802;

private:
    // Billing service.
    platform::Billing* billing() const;
    bool subscribeBilling(const std::string& platformCode);
    void startIOSBilling();
    void startAndroidBilling();
    void startAmazonIAP();
    void loadAmazonInventory();
    void onBillingEvent(const platform::BillingEvent& event);
    bool hears(const std::string& type) const;
    void onSetupSuccess();
    void loadIOSProducts();
    void loadAndroidPurchases();
    void loadPlayerInventory();
    std::vector<std::string> storeIds() const;
    void onIOSProductsLoaded(const platform::BillingEvent& event);
    void onAndroidProductsLoaded(const platform::BillingEvent& event);
    // Every product inactive, then those the store sells active at its price;
    // how many matched.
    int applyStoreProducts(const platform::BillingEvent& event);
    void onProductsFailed(const platform::BillingEvent& event);
    void onConsumeSuccess(const platform::BillingEvent& event);
    void onConsumeFailed(const platform::BillingEvent& event);
    void requestPurchase(const std::string& storeId);
    // Purchases.
    void onPurchasesUpdated(const platform::BillingEvent& event);
    void onPurchaseFailed(const platform::BillingEvent& event);
    void verify(const platform::StorePurchase& purchase);
    void onProductVerified(const platform::Value& reply);
    void onVerificationRefused(int status, const std::string& orderId, const std::string& packageId);
    void onVerificationFailed();
    void finishingPPP(const std::string& orderId);
    void finish(const platform::StorePurchase& purchase);
    bool isAndroid() const;
    void sendPaymentFailed(const std::optional<std::string>& productId = std::nullopt,
                           const std::optional<std::string>& failureCode = std::nullopt);
    void openAlert(const platform::Value& initObj);
    void openPurchaseAlert(int code);
    static platform::Value errorData(const platform::BillingEvent& event);

    void appendPanel(const std::string& type, const platform::Value& panel);
    Product makeProduct(const std::string& type, const platform::Value& entry) const;
    void setOriginalAwards();
    std::vector<Product> ofType(const std::string& type) const;
    Product firstWhere(const std::function<bool(const ProductVO&)>& matches) const;
    void onPaymentSuccess(platform::Event& event);
    void onPaymentFailed(platform::Event& event);
    void credit(ProductVO& product);

    std::vector<Product> _products;
    std::map<std::string, std::string> _sales;
    bool _paymentsServiceReady = false;
    bool _productsLoaded = false;
    bool _productsPending = false;
    bool _settingUp = false;
    // The platform whose service was started: "iOS", "Android" or "Amazon".
    std::string _billingPlatform;
    // The store id to buy once its earlier purchase is consumed (Android).
    std::string _pendingPurchase;
    // The purchases the store reported owned at set-up (Android).
    std::vector<std::string> _purchases;
    // Sent for verification and not finished yet.
    std::vector<platform::StorePurchase> _ppPurchases;
    platform::SignalConnection _billingConnection;
    platform::ScheduledCall _amazonInventory;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

#pragma once

#include <string>
#include <vector>

#include "platform/signal/Signal.h"

namespace platform {

struct StoreProduct {
    std::string id;
    std::string type;
    std::string title;
    std::string description;
    double price = 0;       // the store's number (not every store gives one)
    std::string priceText;  // the localised price, e.g. "€0.99"
};

struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    std::string state;
    std::string originalJson;  // the purchase as the store signed it
    std::string signature;
    int quantity = 1;
};

// Every answer of the billing service, named as the service names it.
struct BillingEvent {
    std::string type;
    std::vector<StoreProduct> products;
    std::vector<StorePurchase> purchases;
    std::string errorCode;
    std::string message;
};

// In-app billing: set-up, product and purchase queries, purchases, and the
// finishing and consuming of transactions. Every answer arrives as an event.
class Billing {
public:
    static constexpr const char* SETUP_SUCCESS = "inappbilling:setup:success";
    static constexpr const char* SETUP_FAILURE = "inappbilling:setup:failure";
    static constexpr const char* PRODUCTS_LOADED = "inappbilling:products:loaded";
    static constexpr const char* PRODUCTS_FAILED = "inappbilling:products:failed";
    static constexpr const char* GET_PURCHASES_COMPLETE = "get:purchases:complete";
    static constexpr const char* GET_PURCHASES_FAILED = "get:purchases:failed";
    static constexpr const char* PURCHASES_UPDATED = "purchases:updated";
    static constexpr const char* PURCHASE_FAILED = "purchase:failed";
    static constexpr const char* FINISH_SUCCESS = "inappbilling:finish:success";
    static constexpr const char* FINISH_FAILED = "inappbilling:finish:failed";
    static constexpr const char* CONSUME_SUCCESS = "inappbilling:consume:success";
    static constexpr const char* CONSUME_FAILED = "inappbilling:consume:failed";

    static constexpr const char* PURCHASING = "transaction:purchasing";
    static constexpr const char* DEFERRED = "transaction:deferred";
    static constexpr const char* PURCHASED = "transaction:purchased";
    static constexpr const char* CANCELLED = "transaction:cancelled";
    static constexpr const char* FAILED = "transaction:failed";
    static constexpr const char* RESTORED = "transaction:restored";

    virtual ~Billing() = default;

    virtual bool exists() const = 0;
    // `publicKey` is the application's key where the store signs with one.
    virtual void setup(const std::string& publicKey = "") = 0;
    virtual void queryProducts(const std::vector<std::string>& productIds) = 0;
    virtual void queryPurchases() = 0;
    virtual bool purchase(const std::string& productId, int quantity = 1) = 0;
    virtual void finishPurchase(const StorePurchase& purchase) = 0;
    virtual void consumePurchase(const std::string& productId) = 0;
    virtual void restorePurchases() = 0;

    Signal<const BillingEvent&>& events() { return _events; }

private:
    Signal<const BillingEvent&> _events;
};

}  // namespace platform

/*
 * Reports the steps of a store purchase, from the request to buy through loading the products to
 * the payment's outcome. The event type tells which step it is, while the product id and failure
 * code add detail when the sender supplies them.
 */
#pragma once

#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Store purchases.
class ProductEvent : public GenericEvent {
public:
    static inline const std::string REQUEST_PRODUCT_BUY = "requestProductBuy";
    static inline const std::string PRODUCTS_LOADED = "productsLoaded";
    static inline const std::string PRODUCTS_FAILED = "productsFailed";
    static inline const std::string PAYMENT_SUCCESS = "paymentSuccess";
    static inline const std::string PAYMENT_FAILED = "paymentFailed";
    static inline const std::string SPECIAL_SALE_UPDATED = "specialSaleUpdated";

    explicit ProductEvent(std::string type, const platform::Value& data = nullptr);

    // Returns the optional by reference, so it is valid only as long as the event.
    const std::optional<std::string>& productId() const { return _productId; }
    const std::optional<std::string>& failureCode() const { return _failureCode; }

protected:
    const Fields& fieldTable() const override;

private:
    std::optional<std::string> _productId;
    // Unset until filled, which lets a reader tell "no code given" from a code that is an empty
    // string.
    std::optional<std::string> _failureCode;
};

}  // namespace dromly

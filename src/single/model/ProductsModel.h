#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/model/vos/ProductVO.h"

namespace platform {
class Event;
}

namespace dromly {

// The store: the catalogue of the start-up reply (the packages of every shop
// panel, the special offer and the deals), their prices, and the crediting
// of a purchase the server has verified.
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

private:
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
};

}  // namespace dromly

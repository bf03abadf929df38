#pragma once

#include <set>
#include <string>

namespace dromly {

// The store catalogue: the packages of every shop panel, the special offer
// and the deals, with their prices from the device's store.
class ProductsModel {
public:
    ProductsModel() = default;
    ProductsModel(const ProductsModel&) = delete;
    ProductsModel& operator=(const ProductsModel&) = delete;

    // A product of that panel type ("specialOffer", ...) is on sale now.
    bool hasActiveProducts(const std::string& type) const { return _activeTypes.contains(type); }

private:
    // The panel types with a product on sale; none until the start-up
    // reply's catalogue is loaded.
    std::set<std::string> _activeTypes;
};

}  // namespace dromly

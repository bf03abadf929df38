/*
 * Builds store events from two optional strings, the product id and the failure code.
 */
#include "single/events/ProductEvent.h"

#include <utility>

namespace dromly {

ProductEvent::ProductEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& ProductEvent::fieldTable() const {
    // The key texts are the contract with whoever builds the data object; renaming a member is
    // free, renaming a key is not.
    static const Fields table =
        Fields().add("productId", &ProductEvent::_productId).add("failureCode", &ProductEvent::_failureCode);
    return table;
}

}  // namespace dromly

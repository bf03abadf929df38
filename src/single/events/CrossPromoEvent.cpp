/*
 * Hands type and data to GenericEvent without reading them.
 */
#include "single/events/CrossPromoEvent.h"

#include <utility>

namespace dromly {

CrossPromoEvent::CrossPromoEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {}

}  // namespace dromly

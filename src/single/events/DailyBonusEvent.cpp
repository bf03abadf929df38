/*
 * Hands type and data to GenericEvent without reading them.
 */
#include "single/events/DailyBonusEvent.h"

#include <utility>

namespace dromly {

DailyBonusEvent::DailyBonusEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {}

}  // namespace dromly

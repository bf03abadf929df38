/*
 * Passes type, data and bubbling flag on to GenericEvent, unchanged.
 */
#include "single/events/AdsEvent.h"

#include <utility>

namespace dromly {

AdsEvent::AdsEvent(std::string type, const platform::Value& data, bool bubbles)
    : GenericEvent(std::move(type), data, bubbles) {}

}  // namespace dromly

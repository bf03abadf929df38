/*
 * Forwards to the base; no payload fields are declared or filled here.
 */
#include "core/events/AlertEvent.h"

#include <utility>

namespace dromly {

AlertEvent::AlertEvent(std::string type, const platform::Value& data, bool bubbles)
    : GenericEvent(std::move(type), data, bubbles) {}

}  // namespace dromly

/*
 * Forwards type and data to GenericEvent; the type alone carries the message.
 */
#include "single/events/SlotsEvent.h"

#include <utility>

namespace dromly {

SlotsEvent::SlotsEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {}

}  // namespace dromly

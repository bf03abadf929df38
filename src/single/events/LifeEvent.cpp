/*
 * Forwards type and data to GenericEvent; having no members of its own, the class calls no fill.
 */
#include "single/events/LifeEvent.h"

#include <utility>

namespace dromly {

LifeEvent::LifeEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {}

}  // namespace dromly

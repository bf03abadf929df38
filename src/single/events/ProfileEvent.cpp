/*
 * Builds profile events, which carry a single number, the cooldown, read from the data object.
 */
#include "single/events/ProfileEvent.h"

#include <utility>

namespace dromly {

ProfileEvent::ProfileEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& ProfileEvent::fieldTable() const {
    // One table serves both event types, so the key is "cooldown" for ticks and sale ticks alike.
    static const Fields table = Fields().add("cooldown", &ProfileEvent::_cooldown);
    return table;
}

}  // namespace dromly

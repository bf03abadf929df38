/*
 * Builds user events and binds the time and user keys to their members.
 */
#include "single/events/UserEvent.h"

#include <utility>

namespace dromly {

UserEvent::UserEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& UserEvent::fieldTable() const {
    // The "user" key is bound to the same member that setUser assigns.
    static const Fields table = Fields().add("time", &UserEvent::_time).add("user", &UserEvent::_user);
    return table;
}

}  // namespace dromly

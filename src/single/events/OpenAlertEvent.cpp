/*
 * Builds alert events on top of the pop-up base and triggers the filling that the base leaves to
 * its concrete classes.
 */
#include "single/events/OpenAlertEvent.h"

#include <utility>

namespace dromly {

OpenAlertEvent::OpenAlertEvent(std::string type, const platform::Value& data)
    : OpenPopUpEvent(std::move(type), data) {
    // There is no fieldTable override here, so the table in force is the inherited one from
    // OpenPopUpEvent.
    fill(data);
}

}  // namespace dromly

/*
 * Passes the type and data to GenericEvent and adds no fields.
 */
#include "single/events/AppleSignInManagerEvent.h"

#include <utility>

namespace dromly {

AppleSignInManagerEvent::AppleSignInManagerEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {}

}  // namespace dromly

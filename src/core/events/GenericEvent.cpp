/*
 * Supplies payload events with an empty default field table.
 */
#include "core/events/GenericEvent.h"

#include <utility>

namespace dromly {

// A virtual fieldTable() call here would miss the subclass's table, so data stays unread.
GenericEvent::GenericEvent(std::string type, const platform::Value&, bool bubbles)
    : platform::Event(std::move(type), bubbles) {}

const GenericEvent::Fields& GenericEvent::fieldTable() const {
    static const Fields none;
    return none;
}

}  // namespace dromly

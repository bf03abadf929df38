/*
 * Builds helper events whose two typed members, helper and dragonRow, are taken from the data
 * object by key.
 */
#include "single/events/HelperEvent.h"

#include <utility>

namespace dromly {

HelperEvent::HelperEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    // Called from this body rather than the base constructor, because only here does the virtual
    // fieldTable resolve to this class and are the member defaults already set.
    fill(data);
}

const GenericEvent::Fields& HelperEvent::fieldTable() const {
    static const Fields table =
        Fields().add("helper", &HelperEvent::_helper).add("dragonRow", &HelperEvent::_dragonRow);
    return table;
}

}  // namespace dromly

/*
 * Builds panel events, extending the pop-up fields with the lockBackground flag.
 */
#include "single/events/OpenPanelEvent.h"

#include <utility>

namespace dromly {

OpenPanelEvent::OpenPanelEvent(std::string type, const platform::Value& data)
    : OpenPopUpEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& OpenPanelEvent::fieldTable() const {
    // Starts from a copy of the base table, since a fresh Fields() would lose initObj, offset,
    // centerOnScreen and fitToScreen for panels. The base table itself stays unchanged.
    static const Fields table =
        Fields(OpenPopUpEvent::fieldTable()).add("lockBackground", &OpenPanelEvent::_lockBackground);
    return table;
}

}  // namespace dromly

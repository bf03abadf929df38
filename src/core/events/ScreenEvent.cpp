/*
 * Builds screen events, copying four payload fields by name from a plain data object.
 */
#include "core/events/ScreenEvent.h"

#include <utility>

namespace dromly {

ScreenEvent::ScreenEvent(std::string type, const platform::Value& data, bool bubbles)
    : GenericEvent(std::move(type), data, bubbles) {
    // The fields hold their defaults by now, so values from data are not overwritten.
    fill(data);
}

// Built on the first call, then shared between events.
const GenericEvent::Fields& ScreenEvent::fieldTable() const {
    static const Fields table = Fields()
                                    .add("screenName", &ScreenEvent::_screenName)
                                    .add("initObj", &ScreenEvent::_initObj)
                                    .add("vBoundsCode", &ScreenEvent::_vBoundsCode)
                                    .add("hBoundsCode", &ScreenEvent::_hBoundsCode);
    return table;
}

}  // namespace dromly

#include "single/events/OpenAlertEvent.h"

#include <utility>

namespace dromly {

OpenAlertEvent::OpenAlertEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& OpenAlertEvent::fieldTable() const {
    static const Fields table = Fields()
                                    .add("initObj", &OpenAlertEvent::_initObj)
                                    .add("offset", &OpenAlertEvent::_offset)
                                    .add("centerOnScreen", &OpenAlertEvent::_centerOnScreen)
                                    .add("fitToScreen", &OpenAlertEvent::_fitToScreen);
    return table;
}

}  // namespace dromly

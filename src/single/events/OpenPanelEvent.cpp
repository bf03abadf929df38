#include "single/events/OpenPanelEvent.h"

#include <utility>

namespace dromly {

OpenPanelEvent::OpenPanelEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& OpenPanelEvent::fieldTable() const {
    static const Fields table = Fields()
                                    .add("initObj", &OpenPanelEvent::_initObj)
                                    .add("offset", &OpenPanelEvent::_offset)
                                    .add("centerOnScreen", &OpenPanelEvent::_centerOnScreen)
                                    .add("fitToScreen", &OpenPanelEvent::_fitToScreen)
                                    .add("lockBackground", &OpenPanelEvent::_lockBackground);
    return table;
}

}  // namespace dromly

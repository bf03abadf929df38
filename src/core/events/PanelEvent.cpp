/*
 * Builds panel events whose single payload field is the panel.
 */
#include "core/events/PanelEvent.h"

#include <utility>

namespace dromly {

PanelEvent::PanelEvent(std::string type, const platform::Value& data, bool bubbles)
    : GenericEvent(std::move(type), data, bubbles) {
    // Must run after _panel is initialised, or its default would replace the value.
    fill(data);
}

const GenericEvent::Fields& PanelEvent::fieldTable() const {
    static const Fields table = Fields().add("panel", &PanelEvent::_panel);
    return table;
}

}  // namespace dromly

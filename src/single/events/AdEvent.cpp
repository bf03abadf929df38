/*
 * Fills the trigger and its parameter from the event data, through a table of names and members.
 */
#include "single/events/AdEvent.h"

#include <utility>

namespace dromly {

AdEvent::AdEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& AdEvent::fieldTable() const {
    static const Fields table = Fields().add("trigger", &AdEvent::_trigger).add("param", &AdEvent::_param);
    return table;
}

}  // namespace dromly

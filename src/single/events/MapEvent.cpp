/*
 * Builds map events, binding three data keys to members of different kinds: a flag, a free-form
 * value and a number.
 */
#include "single/events/MapEvent.h"

#include <utility>

namespace dromly {

MapEvent::MapEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& MapEvent::fieldTable() const {
    // A function-local static is built once, on the first call, and then shared by every MapEvent.
    static const Fields table = Fields()
                                    .add("instantFlatten", &MapEvent::_instantFlatten)
                                    .add("levelPoint", &MapEvent::_levelPoint)
                                    .add("levelNo", &MapEvent::_levelNo);
    return table;
}

}  // namespace dromly

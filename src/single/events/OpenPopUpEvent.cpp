/*
 * Holds what alerts and panels share: the table of common fields and the adapter that lets a
 * callback without parameters be stored as one that takes the input.
 */
#include "single/events/OpenPopUpEvent.h"

#include <utility>

namespace dromly {

// Does not fill: at this point a derived class's members and its fieldTable override are not yet
// in effect.
OpenPopUpEvent::OpenPopUpEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {}

void OpenPopUpEvent::setCallback(std::function<void()> callback) {
    // An empty function must stay empty. Wrapped in the lambda, it would make callback() test as
    // set and then throw std::bad_function_call when invoked.
    if (!callback)
        _callback = nullptr;
    else
        _callback = [callback = std::move(callback)](const platform::Value&) { callback(); };
}

const GenericEvent::Fields& OpenPopUpEvent::fieldTable() const {
    // These members are private, so a subclass cannot list them itself and extends a copy of this
    // table instead.
    static const Fields table = Fields()
                                    .add("initObj", &OpenPopUpEvent::_initObj)
                                    .add("offset", &OpenPopUpEvent::_offset)
                                    .add("centerOnScreen", &OpenPopUpEvent::_centerOnScreen)
                                    .add("fitToScreen", &OpenPopUpEvent::_fitToScreen);
    return table;
}

}  // namespace dromly

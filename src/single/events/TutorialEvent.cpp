/*
 * Builds tutorial events from a trigger, its accompanying value and a tutorial id.
 */
#include "single/events/TutorialEvent.h"

#include <utility>

namespace dromly {

TutorialEvent::TutorialEvent(std::string type, const platform::Value& data)
    : GenericEvent(std::move(type), data) {
    fill(data);
}

const GenericEvent::Fields& TutorialEvent::fieldTable() const {
    // The two names are read as optional strings, while triggerValue stays a generic value, so its
    // type may differ from trigger to trigger.
    static const Fields table = Fields()
                                    .add("trigger", &TutorialEvent::_trigger)
                                    .add("triggerValue", &TutorialEvent::_triggerValue)
                                    .add("tutorialId", &TutorialEvent::_tutorialId);
    return table;
}

}  // namespace dromly

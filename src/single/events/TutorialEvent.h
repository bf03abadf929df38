/*
 * Asks for a tutorial to be triggered or closed. The constructor fills the details from the data
 * object, and a listener reads them back through accessors that return references into the event.
 */
#pragma once

#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Tutorial triggers.
class TutorialEvent : public GenericEvent {
public:
    static inline const std::string TRIGGER_TUTORIAL = "triggerTutorial";
    static inline const std::string CLOSE_TUTORIAL = "closeTutorial";

    explicit TutorialEvent(std::string type, const platform::Value& data = nullptr);

    const std::optional<std::string>& trigger() const { return _trigger; }
    // Has no fixed type, so check what it holds before converting it.
    const platform::Value& triggerValue() const { return _triggerValue; }
    const std::optional<std::string>& tutorialId() const { return _tutorialId; }

protected:
    const Fields& fieldTable() const override;

private:
    std::optional<std::string> _trigger;
    platform::Value _triggerValue;
    // Separate from the trigger: either one can be set without the other.
    std::optional<std::string> _tutorialId;
};

}  // namespace dromly

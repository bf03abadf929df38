/*
 * Declares an event for clock updates that has no fields beyond the generic type and data.
 */
#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The daily bonus clock.
class DailyBonusEvent : public GenericEvent {
public:
    static inline const std::string CURRENT_TIME_UPDATE = "currentTimeUpdate";

    explicit DailyBonusEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly

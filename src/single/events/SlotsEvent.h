#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The daily bonus slot machine; the spin types are dispatched on the machine itself.
class SlotsEvent : public GenericEvent {
public:
    static inline const std::string SPIN_STARTED = "spinStarted";
    static inline const std::string SPIN_ENDED = "spinEnded";
    static inline const std::string DAILY_BONUS_CLOSED = "dailyBonusClosed";

    explicit SlotsEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly

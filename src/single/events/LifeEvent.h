#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Changes of the number of lives and the ticks of the lives timer.
class LifeEvent : public GenericEvent {
public:
    static inline const std::string LIVES_CHANGE = "livesChange";
    static inline const std::string LIVES_TICK = "livesTick";

    explicit LifeEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly

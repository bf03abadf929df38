/*
 * Carries a countdown value from the profile side to its listeners under one of two event types.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The profile model's one-second ticks and the special sale countdown.
class ProfileEvent : public GenericEvent {
public:
    // The class prefix is part of the text and keeps this tick apart from
    // HelperEvent::COOLDOWN_TICK, whose text is plain "coolDownTick".
    static inline const std::string TICK = "ProfileEvent::coolDownTick";
    static inline const std::string SALE_COOLDOWN_TICK = "ProfileEvent::saleCoolDownTick";

    explicit ProfileEvent(std::string type, const platform::Value& data = nullptr);

    int32_t cooldown() const { return _cooldown; }

protected:
    const Fields& fieldTable() const override;

private:
    int32_t _cooldown = 0;
};

}  // namespace dromly

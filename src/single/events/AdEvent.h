/*
 * Declares an event that carries an optional trigger name and a free-form parameter, read from its
 * data at construction and read-only afterwards.
 */
#pragma once

#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// One advert trigger ("AppLaunch", "LevelAttempt", ...) for the adverts model.
class AdEvent : public GenericEvent {
public:
    static inline const std::string TRIGGER_AD = "triggerAd";

    explicit AdEvent(std::string type, const platform::Value& data = nullptr);

    // Empty when no trigger was filled in, so check before use.
    const std::optional<std::string>& trigger() const { return _trigger; }
    const platform::Value& param() const { return _param; }

protected:
    const Fields& fieldTable() const override;

private:
    std::optional<std::string> _trigger;
    platform::Value _param;
};

}  // namespace dromly

/*
 * Carries helper notifications as a type string plus two read-only values. The constructor passes
 * the data object to the inherited fill, which sets the private members through the table that
 * fieldTable returns, and the accessors then read them. Nothing here changes the values after
 * construction.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Boosters and gifts.
class HelperEvent : public GenericEvent {
public:
    static inline const std::string HELPERS_DATA_CHANGE = "helpersDataChange";
    static inline const std::string HELPER_DATA_CHANGE = "helperDataChange";
    static inline const std::string MESSAGES_CHANGE = "messagesChange";
    static inline const std::string ACTIVATE_HELPER = "activateHelper";
    static inline const std::string USE_HELPER = "useHelper";
    static inline const std::string HELPER_USED = "helperUsed";
    // The text has a capital D and no prefix, which keeps it distinct from ProfileEvent::TICK,
    // "ProfileEvent::coolDownTick".
    static inline const std::string COOLDOWN_TICK = "coolDownTick";

    explicit HelperEvent(std::string type, const platform::Value& data = nullptr);

    const std::optional<std::string>& helper() const { return _helper; }
    int32_t dragonRow() const { return _dragonRow; }

protected:
    const Fields& fieldTable() const override;

private:
    // Unset is a different state from an empty string, so callers must test the optional before
    // dereferencing it.
    std::optional<std::string> _helper;
    int32_t _dragonRow = 0;
};

}  // namespace dromly

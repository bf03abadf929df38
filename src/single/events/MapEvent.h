/*
 * Describes what happens on the level map through an event type and three optional details. The
 * constructor fills the details from the data object by key name, and listeners read them through
 * const accessors. A given type need not use all three details.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The level map.
class MapEvent : public GenericEvent {
public:
    static inline const std::string BUILD_HOUSE_PREPARE_EVENT = "buildHousePrepareEvent";
    static inline const std::string PLAY_RIG_COLLAPSE_EVENT = "playRigCollapseEvent";
    static inline const std::string BUILD_HOUSE_EVENT = "buildHouseEvent";
    static inline const std::string BUILD_HOUSE_COMPLETE = "buildHouseCompleteEvent";
    static inline const std::string UPDATE_FLATTEN = "updateFlatten";
    // The text does not follow the constant's name, so use the constant rather than spelling the
    // string by hand.
    static inline const std::string PAUSE_MAP = "MapEvent::disposeMap";
    static inline const std::string MAP_LATEST_VISIBLE_LEVEL = "mapLatestVisibleLevel";
    static inline const std::string MAP_TOP_BOUNDARY = "mapTopBoundary";

    explicit MapEvent(std::string type, const platform::Value& data = nullptr);

    bool instantFlatten() const { return _instantFlatten; }
    // Returns a reference into the event; copy the value if it has to outlive the event.
    const platform::Value& levelPoint() const { return _levelPoint; }
    int32_t levelNo() const { return _levelNo; }

protected:
    const Fields& fieldTable() const override;

private:
    bool _instantFlatten = false;
    platform::Value _levelPoint;
    // Starts at 0, so a reader cannot tell an explicit level 0 from a number that was left out.
    int32_t _levelNo = 0;
};

}  // namespace dromly

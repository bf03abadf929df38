/*
 * Defines four music and sound requests as event types; the type alone carries the request.
 */
#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Music and sound switches.
class SoundEvent : public GenericEvent {
public:
    static inline const std::string TOGGLE_MUSIC = "toggleMusic";
    static inline const std::string TOGGLE_SOUNDS = "toggleSounds";
    static inline const std::string PAUSE_SOUNDS = "pauseSounds";
    static inline const std::string UN_PAUSE_SOUNDS = "unPauseSounds";

    // Data is accepted as in the sibling events, but no field here keeps it.
    explicit SoundEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);
};

}  // namespace dromly

#pragma once

#include <memory>
#include <string>

#include "platform/audio/SoundChannel.h"

namespace platform {

// A playable sound. A sound whose data could not be read stays usable: it
// reports the failure and gives no channel when played.
class Sound {
public:
    virtual ~Sound() = default;

    virtual bool failed() const = 0;
    // Why loading failed; empty when it did not.
    virtual const std::string& error() const = 0;
    // Length of one repetition in ms; 0 for a failed sound.
    virtual double length() const = 0;

    // Starts at `startMs` into the sound and plays `loops` repetitions (below 1
    // counts as 1); the repetitions after the first play the whole sound.
    // Null when nothing could start (failed sound, offset past the end, no free
    // channel).
    virtual std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1) = 0;
};

}  // namespace platform

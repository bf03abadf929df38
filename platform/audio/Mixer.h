#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Sound.h"

namespace platform {

// The sound facility: makes sounds, holds the global volume and delivers the
// channels' end notices. The frame loop calls update() once per frame with the
// time elapsed; nothing is delivered between two updates.
class Mixer {
public:
    virtual ~Mixer() = default;

    // The real mixer when a sound device opens; otherwise silence that keeps
    // time like the device would (a dummy device, or the null mixer driven by
    // update). Never fails.
    static std::unique_ptr<Mixer> open();

    // WAV, OGG or MP3, told apart by content. A file that cannot be read gives
    // a failed sound, never null.
    virtual std::shared_ptr<Sound> loadSound(const std::string& path) = 0;
    virtual std::shared_ptr<Sound> loadSound(std::vector<std::uint8_t> bytes) = 0;

    // Global volume over every channel, 0 to 1.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;

    virtual void update(double elapsedMs) = 0;

    // False for the null mixer: nothing is heard and time is what update says.
    virtual bool audible() const = 0;
};

}  // namespace platform

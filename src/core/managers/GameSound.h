#pragma once

#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace dromly {

// What the sounds manager keeps of one registered sound and of its latest
// playback.
struct GameSound {
    std::string id;
    // Complete address of a streamed sound; empty for one from a package.
    std::string path;
    std::shared_ptr<platform::Sound> sound;
    // The latest playback; none while the sound is stopped.
    std::shared_ptr<platform::SoundChannel> channel;
    // Registered volume, 0 (silent) to 1 (full).
    double volume = 1;
    bool muted = false;
    // Repetitions left in the current playback.
    double loops = 1;
    // Play range of the current playback, in ms; an end of -1 means none.
    double start = 0;
    double end = -1;
    // Where a pause left the sound, in ms.
    double position = 1;
    // A synchronised sound that is playing is not started a second time.
    bool synchronized = true;
    // Volume taken off at every timer step while fading.
    double fading = 0;
};

}  // namespace dromly

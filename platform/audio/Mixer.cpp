#include "platform/audio/Mixer.h"

#include <iostream>

#include "platform/audio/NullMixer.h"
#include "platform/audio/SdlMixer.h"

namespace platform {

std::unique_ptr<Mixer> Mixer::open() {
    if (auto mixer = SdlMixer::open())
        return mixer;
    std::cerr << "audio: playing silence\n";
    // The dummy driver still decodes and keeps real time, so lengths, positions
    // and end notices stay as with a device.
    if (auto mixer = SdlMixer::open("dummy"))
        return mixer;
    return std::make_unique<NullMixer>();
}

}  // namespace platform

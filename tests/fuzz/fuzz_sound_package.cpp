// Feeds arbitrary bytes to the sound package reader and every sound it
// defines to the silent mixer, which reads the sound's length from its
// header. A package is either read or refused with a reason; every sound
// made from it is either failed or of a finite, positive length, and a
// short one plays its two rounds to the end on virtual time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/NullMixer.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundPackage.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundPackage package(std::vector<std::uint8_t>(data, data + size));
    if (package.failed()) {
        if (package.error().empty() || !package.names().empty())
            std::abort();
        return 0;
    }
    NullMixer mixer;
    for (const std::string& name : package.names()) {
        auto sound = package.makeSound(name, mixer);
        if (!sound)
            std::abort();
        if (sound->failed())
            continue;
        if (!(sound->length() > 0) || !std::isfinite(sound->length()))
            std::abort();
        // Headers may claim hours; only short sounds are played through.
        if (sound->length() > 60000)
            continue;
        auto channel = sound->play(0, 2);
        mixer.update(sound->length() * 2 + 1);
        if (channel && channel->playing())
            std::abort();
    }
    return 0;
}

#pragma once

#include "platform/audio/Sound.h"
#include "platform/signal/Lifetime.h"

struct Mix_Chunk;

namespace platform {

class SdlMixer;

// A sound decoded whole into an SDL_mixer chunk in the device's format.
class SdlSound : public Sound {
public:
    // Takes the chunk; a null chunk makes a failed sound with that error.
    SdlSound(SdlMixer& mixer, Mix_Chunk* chunk, std::string error);
    ~SdlSound() override;

    bool failed() const override { return _chunk == nullptr; }
    const std::string& error() const override { return _error; }
    double length() const override;
    std::shared_ptr<SoundChannel> play(double startMs, int loops) override;

private:
    SdlMixer& _mixer;
    LifetimeRef _mixerAlive;
    Mix_Chunk* _chunk;
    std::string _error;
};

}  // namespace platform

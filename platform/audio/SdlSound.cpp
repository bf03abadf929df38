#include "platform/audio/SdlSound.h"

#include <SDL_mixer.h>

#include "platform/audio/SdlMixer.h"

namespace platform {

SdlSound::SdlSound(SdlMixer& mixer, Mix_Chunk* chunk, std::string error)
    : _mixer(mixer), _mixerAlive(mixer.alive()), _chunk(chunk), _error(std::move(error)) {}

SdlSound::~SdlSound() {
    if (_chunk == nullptr)
        return;
    // Playbacks of this sound stop quietly first, so none is left on freed samples.
    if (_mixerAlive.alive())
        _mixer.stopAll(_chunk);
    Mix_FreeChunk(_chunk);
}

double SdlSound::length() const {
    if (_chunk == nullptr || !_mixerAlive.alive())
        return 0;
    return _chunk->alen / _mixer.bytesPerMs();
}

std::shared_ptr<SoundChannel> SdlSound::play(double startMs, int loops) {
    if (_chunk == nullptr || !_mixerAlive.alive())
        return nullptr;
    return _mixer.start(_chunk, startMs, loops);
}

}  // namespace platform

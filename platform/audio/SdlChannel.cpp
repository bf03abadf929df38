/*
 * Follows one playback through its parts: partDone() moves from the head to the whole sound and at
 * last to finish(), which sends the notice, while stop() ends it silently. Whichever ending comes
 * first sets _over, and the other then does nothing.
 */
#include "platform/audio/SdlChannel.h"

#include <SDL_mixer.h>

#include "platform/audio/SdlMixer.h"

namespace platform {

SdlChannel::SdlChannel(SdlMixer& mixer, int index, std::uint32_t generation, const Start& start)
    : _mixer(mixer), _mixerAlive(mixer.alive()), _index(index), _generation(generation), _start(start) {}

SdlChannel::~SdlChannel() {
    if (_start.head)
        Mix_FreeChunk(_start.head);
}

double SdlChannel::position() const {
    if (_over || !_mixerAlive.alive())
        return 0;
    // The modulo drops finished repetitions: a start at byte 3000 of 10000 with 9000 played gives
    // 2000.
    std::uint64_t bytes = (_start.startBytes + _mixer.bytesPlayed(_index)) % _start.whole->alen;
    return bytes / _mixer.bytesPerMs();
}

void SdlChannel::setVolume(double volume) {
    _volume = volume;
    if (!_over && _mixerAlive.alive())
        _mixer.applyVolume(_index, volume);
}

void SdlChannel::stop() {
    if (_over)
        return;
    _over = true;
    if (!_mixerAlive.alive())
        return;
    _mixer.halt(*this);
    _mixer.release(*this);
}

void SdlChannel::partDone() {
    if (_over)
        return;
    if (_start.head != nullptr && _start.loopsAfterHead > 0) {
        int loops = _start.loopsAfterHead;
        _start.loopsAfterHead = 0;
        if (_mixer.playPart(_index, _start.whole, loops - 1, _generation))
            return;
    }
    finish();
}

void SdlChannel::finish() {
    _over = true;
    // The slot is freed before the notice, so the end handler can already start another sound on
    // it.
    _mixer.release(*this);
    notifyEnd();
}

}  // namespace platform

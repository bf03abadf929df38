#pragma once

#include <cstdint>

#include "platform/audio/SoundChannel.h"
#include "platform/signal/Lifetime.h"

struct Mix_Chunk;

namespace platform {

class SdlMixer;

// A playback on one SDL_mixer channel. A playback that starts inside the
// sound plays a view of the rest of it first, then the remaining repetitions
// of the whole sound.
class SdlChannel : public SoundChannel {
public:
    struct Start {
        Mix_Chunk* whole;
        Mix_Chunk* head;  // owned; null when the playback starts at 0
        std::uint32_t startBytes;
        int loopsAfterHead;
    };

    // `generation` is that of the part the mixer has just started.
    SdlChannel(SdlMixer& mixer, int index, std::uint32_t generation, const Start& start);
    ~SdlChannel() override;

    double position() const override;
    double volume() const override { return _volume; }
    void setVolume(double volume) override;
    void stop() override;
    bool playing() const override { return !_over; }

    int index() const { return _index; }
    std::uint32_t generation() const { return _generation; }
    const Mix_Chunk* whole() const { return _start.whole; }

    // Called by the mixer when SDL_mixer reports this playback's current part
    // done: plays the next part, or ends and sends the notice.
    void partDone();

private:
    void finish();

    SdlMixer& _mixer;
    LifetimeRef _mixerAlive;
    int _index;
    std::uint32_t _generation;
    Start _start;
    double _volume = 1;
    bool _over = false;
};

}  // namespace platform

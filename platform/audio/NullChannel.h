#pragma once

#include "platform/audio/SoundChannel.h"

namespace platform {

// A channel that plays nothing and keeps virtual time: it moves on only when
// its mixer is updated.
class NullChannel : public SoundChannel {
public:
    NullChannel(double lengthMs, double startMs, int loops);

    double position() const override;
    double volume() const override { return _volume; }
    void setVolume(double volume) override { _volume = volume; }
    void stop() override { _over = true; }
    bool playing() const override { return !_over; }

    // Moves the playback on; true when this step finished its last repetition.
    bool advance(double elapsedMs);
    void end() { notifyEnd(); }

private:
    double _length;
    double _start;
    double _duration;  // of the whole playback, every repetition
    double _elapsed = 0;
    double _volume = 1;
    bool _over = false;
};

}  // namespace platform

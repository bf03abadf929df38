#pragma once

#include <functional>

namespace platform {

// One playback of a sound. The owner follows it for its position and volume
// and learns from the end notice when its last repetition is over; a channel
// that was stopped never sends the notice.
class SoundChannel {
public:
    using EndHandler = std::function<void()>;

    virtual ~SoundChannel() = default;

    // Offset into the sound of what plays now, in ms; 0 once the channel is over.
    virtual double position() const = 0;
    // 0 (silent) to 1 (full), before the mixer's global volume.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;

    // One handler; setting another (or an empty one) replaces it. It runs from
    // the mixer's update, on the caller's thread, never from the audio thread.
    void setEndHandler(EndHandler handler) { _endHandler = std::move(handler); }

protected:
    // Takes the handler out before calling it, so a handler that drops the
    // channel or sets a new handler is safe.
    void notifyEnd() {
        auto handler = std::move(_endHandler);
        _endHandler = nullptr;
        if (handler)
            handler();
    }

private:
    EndHandler _endHandler;
};

}  // namespace platform

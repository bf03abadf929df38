#pragma once

#include <functional>

#include "platform/audio/Sound.h"

namespace platform {

class NullChannel;

// A sound of the null mixer: known only by its length.
class NullSound : public Sound {
public:
    // Hands a new playback to the mixer; false once the mixer is gone.
    using Starter = std::function<bool(const std::shared_ptr<NullChannel>&)>;

    // A length of 0 or less, or an error text, makes a failed sound.
    NullSound(double lengthMs, std::string error, Starter starter);

    bool failed() const override { return !_error.empty(); }
    const std::string& error() const override { return _error; }
    double length() const override { return _length; }
    std::shared_ptr<SoundChannel> play(double startMs, int loops) override;

private:
    double _length;
    std::string _error;
    Starter _starter;
};

}  // namespace platform

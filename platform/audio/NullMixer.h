#pragma once

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/signal/Lifetime.h"

namespace platform {

class NullChannel;

// Silence on virtual time: sounds have their real lengths, channels move on by
// what update() is given, and end notices arrive in the update that passes a
// playback's end. Used when no device opens, by headless runs and by tests.
class NullMixer : public Mixer {
public:
    ~NullMixer() override { _lifetime.end(); }

    std::shared_ptr<Sound> loadSound(const std::string& path) override;
    std::shared_ptr<Sound> loadSound(std::vector<std::uint8_t> bytes) override;
    // A sound of a given length, for code that only needs time to pass.
    std::shared_ptr<Sound> makeSound(double lengthMs);

    double volume() const override { return _volume; }
    void setVolume(double volume) override { _volume = volume; }
    void update(double elapsedMs) override;
    bool audible() const override { return false; }

private:
    std::shared_ptr<Sound> makeSound(double lengthMs, std::string error);

    double _volume = 1;
    // Sounds may outlive the mixer; once it is gone they start nothing.
    Lifetime _lifetime;
    // Held while they play, so a playback nobody follows still runs to its end.
    std::vector<std::shared_ptr<NullChannel>> _channels;
};

}  // namespace platform

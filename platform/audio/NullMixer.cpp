/*
 * Stands in for a sound device by measuring sounds and counting time. Each sound gets a callback
 * that registers its channels here, and update moves them on, drops those that are over and then
 * sends the end notices.
 */
#include "platform/audio/NullMixer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/audio/NullChannel.h"
#include "platform/audio/NullSound.h"
#include "platform/audio/SoundLength.h"

namespace platform {

std::shared_ptr<Sound> NullMixer::loadSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return makeSound(0, "cannot open " + path);
    return loadSound(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

std::shared_ptr<Sound> NullMixer::loadSound(std::vector<std::uint8_t> bytes) {
    auto length = SoundLength::of(bytes);
    if (!length)
        return makeSound(0, "not a WAV, OGG or MP3 sound");
    return makeSound(*length, "");
}

std::shared_ptr<Sound> NullMixer::makeSound(double lengthMs) {
    return makeSound(lengthMs, "");
}

std::shared_ptr<Sound> NullMixer::makeSound(double lengthMs, std::string error) {
    return std::make_shared<NullSound>(
        lengthMs, std::move(error),
        [this, alive = _lifetime.ref()](const std::shared_ptr<NullChannel>& channel) {
            // A sound may outlive the mixer; its channel is then refused instead of being added to
            // a destroyed list.
            if (!alive.alive())
                return false;
            _channels.push_back(channel);
            return true;
        });
}

void NullMixer::update(double elapsedMs) {
    // Notices go out after every channel has moved on, so a handler that
    // starts a new playback does not see it advanced by this same step.
    std::vector<std::shared_ptr<NullChannel>> ended;
    for (auto& channel : _channels) {
        if (channel->advance(elapsedMs))
            ended.push_back(channel);
    }
    // Also drops channels that were stopped, for which advance returned false, so they get no
    // notice from here. The finished ones stay alive through ended.
    std::erase_if(_channels, [](const auto& channel) { return !channel->playing(); });
    for (auto& channel : ended)
        channel->end();
}

}  // namespace platform

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/signal/Lifetime.h"

struct Mix_Chunk;

namespace platform {

class SdlChannel;

// The SDL_mixer backend. SDL_mixer is one global device, so one instance at a
// time; its callbacks arrive on the audio thread and are handed over to
// update() through a locked queue.
class SdlMixer : public Mixer {
public:
    static inline int CHANNELS = 32;
    static inline int FREQUENCY = 44100;

    // Null when the device does not open. `driver` forces an SDL audio driver
    // ("dummy" for silence); null takes SDL's own choice.
    static std::unique_ptr<SdlMixer> open(const char* driver = nullptr);
    ~SdlMixer() override;

    std::shared_ptr<Sound> loadSound(const std::string& path) override;
    std::shared_ptr<Sound> loadSound(std::vector<std::uint8_t> bytes) override;
    double volume() const override { return _volume; }
    void setVolume(double volume) override;
    void update(double elapsedMs) override;
    bool audible() const override { return true; }

    // For sounds and channels.
    LifetimeRef alive() const { return _lifetime.ref(); }
    double bytesPerMs() const { return _bytesPerMs; }
    std::uint32_t frameBytes() const { return _frameBytes; }
    std::shared_ptr<SoundChannel> start(Mix_Chunk* whole, double startMs, int loops);
    // Starts a part of a playback on its channel; false when SDL_mixer refuses.
    bool playPart(int index, Mix_Chunk* chunk, int loops, std::uint32_t& generation);
    std::uint64_t bytesPlayed(int index) const { return _slots[index].played.load(); }
    void applyVolume(int index, double volume);
    void halt(const SdlChannel& channel);
    void release(const SdlChannel& channel);
    void stopAll(const Mix_Chunk* whole);

private:
    struct Slot {
        std::atomic<std::uint64_t> played{0};
        std::atomic<std::uint32_t> generation{0};
        std::shared_ptr<SdlChannel> channel;
    };

    SdlMixer(double bytesPerMs, std::uint32_t frameBytes);
    static void onChannelDone(int index);
    static void countPlayed(int index, void* stream, int length, void* slot);
    int freeIndex() const;

    static inline std::atomic<SdlMixer*> ACTIVE{nullptr};

    double _bytesPerMs;
    std::uint32_t _frameBytes;
    double _volume = 1;
    std::array<Slot, 64> _slots;
    std::mutex _doneLock;
    std::vector<std::pair<int, std::uint32_t>> _done;
    Lifetime _lifetime;
};

}  // namespace platform

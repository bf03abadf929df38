/*
 * Plays sounds on SDL_mixer channels, with one slot per channel for the playback, its byte counter
 * and a generation number. start() picks a free slot and plays the first part; when a part is
 * over, update() hands the news to the playback, which starts its next part or ends. The SDL_mixer
 * callbacks only add to the atomic counters and queue finished parts under _doneLock, so end
 * handlers run from update().
 */
#include "platform/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/audio/SdlChannel.h"
#include "platform/audio/SdlSound.h"

namespace platform {

std::unique_ptr<SdlMixer> SdlMixer::open(const char* driver) {
    if (ACTIVE.load() != nullptr)
        return nullptr;
    if (driver != nullptr)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // A forced driver is for this opening only; later ones take SDL's choice again.
    if (driver != nullptr)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        std::cerr << "audio: no audio driver: " << SDL_GetError() << "\n";
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        std::cerr << "audio: no sound device: " << Mix_GetError() << "\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // 16-bit stereo gives 4 bytes a frame, and at 44100 Hz that makes 176.4 bytes per ms.
    std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    std::unique_ptr<SdlMixer> mixer(new SdlMixer(frequency * frameBytes / 1000.0, frameBytes));
    // Channel numbers index _slots, so a CHANNELS of 100 is cut to the 64 slots there are.
    Mix_AllocateChannels(std::clamp<int>(CHANNELS, 1, int(mixer->_slots.size())));
    ACTIVE = mixer.get();
    Mix_ChannelFinished(&SdlMixer::onChannelDone);
    return mixer;
}

SdlMixer::SdlMixer(double bytesPerMs, std::uint32_t frameBytes)
    : _bytesPerMs(bytesPerMs), _frameBytes(frameBytes) {}

SdlMixer::~SdlMixer() {
    // The callback is unhooked before the halt, so the halted channels queue no reports. Ending
    // the lifetime then keeps sounds and channels that live on from calling into the mixer.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    _lifetime.end();
    for (auto& slot : _slots)
        slot.channel.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ACTIVE = nullptr;
}

std::shared_ptr<Sound> SdlMixer::loadSound(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    return std::make_shared<SdlSound>(*this, chunk, chunk ? "" : path + ": " + Mix_GetError());
}

std::shared_ptr<Sound> SdlMixer::loadSound(std::vector<std::uint8_t> bytes) {
    Mix_Chunk* chunk = nullptr;
    // The final 1 makes SDL_mixer close the stream. The samples are decoded into the chunk's own
    // memory, so the bytes need to last only for this call.
    if (!bytes.empty())
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    return std::make_shared<SdlSound>(*this, chunk,
                                      chunk ? "" : std::string("sound data: ") + Mix_GetError());
}

void SdlMixer::setVolume(double volume) {
    _volume = std::clamp(volume, 0.0, 1.0);
    for (auto& slot : _slots) {
        if (slot.channel)
            applyVolume(slot.channel->index(), slot.channel->volume());
    }
}

void SdlMixer::applyVolume(int index, double volume) {
    // SDL_mixer knows one volume per channel, so both factors go into it: 0.5 under a global 0.5
    // gives 32 of 128.
    Mix_Volume(index, int(std::lround(std::clamp(volume, 0.0, 1.0) * _volume * MIX_MAX_VOLUME)));
}

std::shared_ptr<SoundChannel> SdlMixer::start(Mix_Chunk* whole, double startMs, int loops) {
    loops = std::max(loops, 1);
    // Rounded down to a whole frame, since starting inside one would mix up the two sides: 3 ms at
    // 176.4 bytes per ms is byte 529, which becomes 528.
    auto startBytes = std::uint32_t(std::max(startMs, 0.0) * _bytesPerMs) / _frameBytes * _frameBytes;
    if (startBytes >= whole->alen)
        return nullptr;
    int index = freeIndex();
    if (index < 0)
        return nullptr;
    SdlChannel::Start start{whole, nullptr, startBytes, 0};
    if (startBytes > 0) {
        // The head is a view into the samples of the whole chunk, not a copy, so the whole chunk
        // must outlive it.
        start.head = Mix_QuickLoad_RAW(whole->abuf + startBytes, whole->alen - startBytes);
        // SDL_mixer counts repeats after the first pass. Three loops from an offset play the head
        // once, then the whole sound with one repeat.
        start.loopsAfterHead = loops - 1;
    }
    // Reset here and not in playPart(), so the count runs on from the head into the whole sound
    // and position() stays continuous.
    _slots[index].played = 0;
    std::uint32_t generation = 0;
    bool started = startBytes > 0 ? playPart(index, start.head, 0, generation)
                                  : playPart(index, whole, loops - 1, generation);
    if (!started) {
        if (start.head)
            Mix_FreeChunk(start.head);
        return nullptr;
    }
    auto channel = std::make_shared<SdlChannel>(*this, index, generation, start);
    _slots[index].channel = channel;
    return channel;
}

bool SdlMixer::playPart(int index, Mix_Chunk* chunk, int loops, std::uint32_t& generation) {
    // The counter goes on before the part starts so that no mixed byte is missed;
    // SDL_mixer drops a channel's effects when the part is done.
    generation = ++_slots[index].generation;
    Mix_RegisterEffect(index, &SdlMixer::countPlayed, nullptr, &_slots[index].played);
    applyVolume(index, _slots[index].channel ? _slots[index].channel->volume() : 1.0);
    if (Mix_PlayChannel(index, chunk, loops) == index)
        return true;
    // Left registered, the counter would count the next part on this channel twice.
    Mix_UnregisterAllEffects(index);
    return false;
}

void SdlMixer::halt(const SdlChannel& channel) {
    // A slot may have passed to another playback, which must not be cut off.
    if (_slots[channel.index()].channel.get() != &channel)
        return;
    Mix_HaltChannel(channel.index());
}

void SdlMixer::release(const SdlChannel& channel) {
    auto& slot = _slots[channel.index()];
    if (slot.channel.get() == &channel)
        slot.channel.reset();
}

void SdlMixer::stopAll(const Mix_Chunk* whole) {
    for (auto& slot : _slots) {
        if (slot.channel && slot.channel->whole() == whole)
            slot.channel->stop();
    }
}

void SdlMixer::update(double) {
    std::vector<std::pair<int, std::uint32_t>> done;
    {
        std::lock_guard lock(_doneLock);
        // Only the swap is locked. A handler that stops a channel makes SDL_mixer call
        // onChannelDone() on this same thread, and that takes _doneLock itself.
        done.swap(_done);
    }
    for (auto [index, generation] : done) {
        auto channel = _slots[index].channel;  // kept: the part may end the playback and free the slot
        if (channel && channel->generation() == generation)
            channel->partDone();
    }
}

int SdlMixer::freeIndex() const {
    int count = Mix_AllocateChannels(-1);
    for (int index = 0; index < count; ++index) {
        // A slot whose part has ended stays taken until update() has seen it, because the playback
        // may still have its next part to start there.
        if (!_slots[index].channel && Mix_Playing(index) == 0)
            return index;
    }
    return -1;
}

void SdlMixer::onChannelDone(int index) {
    SdlMixer* mixer = ACTIVE.load();
    if (mixer == nullptr || index < 0 || index >= int(mixer->_slots.size()))
        return;
    std::lock_guard lock(mixer->_doneLock);
    mixer->_done.emplace_back(index, mixer->_slots[index].generation.load());
}

void SdlMixer::countPlayed(int, void*, int length, void* played) {
    static_cast<std::atomic<std::uint64_t>*>(played)->fetch_add(std::uint64_t(length));
}

}  // namespace platform

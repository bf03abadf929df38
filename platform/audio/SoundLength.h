#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Playing time of encoded sound data, read from its headers without decoding:
// exact for WAV and OGG Vorbis, from the first frame's bit rate for MP3 (exact
// for constant-rate files). Empty when the data is none of these or is cut short.
class SoundLength {
public:
    static std::optional<double> of(std::span<const std::uint8_t> bytes);

private:
    static std::optional<double> wav(std::span<const std::uint8_t> bytes);
    static std::optional<double> ogg(std::span<const std::uint8_t> bytes);
    static std::optional<double> mp3(std::span<const std::uint8_t> bytes);
};

}  // namespace platform

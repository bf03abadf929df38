/*
 * Builds test audio in memory: one function makes a wave of known level and the other puts a
 * 44-byte WAV header in front of 16-bit samples.
 */
#pragma once

#include <cstdint>
#include <vector>

// A 16-bit PCM WAV file of the given samples (interleaved when stereo).
inline std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t at = 0;
    // Writes v lowest byte first, the order WAV uses, whatever the host's own order. All writes
    // share the running index at, so the order of the calls below is the file layout.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = std::uint8_t(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out[at++] = std::uint8_t(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 44 + dataBytes - 8.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * channels * 2), 4);
    put(std::uint32_t(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (auto s : samples)
        put(std::uint16_t(s), 2);
    return out;
}

// A square wave of constant magnitude, so every sample's level is known.
inline std::vector<std::int16_t> squareWave(int frames, std::int16_t amplitude, int period = 100) {
    std::vector<std::int16_t> samples(frames);
    // With period 100, frames 0 to 49 are positive and 50 to 99 negative. A period below 2 would
    // divide by zero.
    for (int i = 0; i < frames; ++i)
        samples[i] = (i / (period / 2)) % 2 ? -amplitude : amplitude;
    return samples;
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace tools {

// Makes sounds from descriptions: effects as layered tones with pitch sweeps
// and envelopes, music loops as note patterns on a beat grid. Deterministic:
// the same description gives the same samples.
class Synth {
public:
    static inline int RATE = 44100;

    // Mono samples from -1 to 1; empty with a message in `error` when the
    // description is wrong.
    static std::vector<float> effect(const platform::Value& description, std::string& error);
    static std::vector<float> music(const platform::Value& description, std::string& error);

    // 16-bit PCM WAV, mono, at RATE; samples past full scale are clipped.
    static std::string wav(const std::vector<float>& samples);

private:
    struct Tone {
        std::string wave = "sine";
        double from = 440, to = 440;  // Hz, swept exponentially
        double start = 0, duration = 0.1, attack = 0.005, release = 0.05, volume = 0.5;
    };
    static bool readTone(const platform::Value& layer, Tone& tone, std::string& error);
    static void addTone(std::vector<float>& out, const Tone& tone, std::uint32_t& noiseState);
    static double wave(const std::string& kind, double phase, std::uint32_t& noiseState);
    static double noteFrequency(const std::string& note, bool& ok);
};

}  // namespace tools

/*
 * Renders parsed descriptions into float sample buffers and packs such buffers as WAV bytes.
 * Effects and music share one path: a layer or voice is checked into a tone, which is then mixed
 * additively into a buffer that grows as needed. Music first turns each pattern cell into a tone
 * placed on the step grid, then folds the result to the loop's length. Sums may pass full scale
 * until the WAV step clamps them. Errors travel through a string, with an empty buffer returned.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

using platform::Value;

namespace {

const Value NO_LIST = Value::array();

// A missing or non-array member reads as an empty list, so callers need one check. The result is a
// reference, either into the object or to the shared empty list, so the object must outlive it.
const Value& listOf(const Value& object, const char* name) {
    if (!object.is_object())
        return NO_LIST;
    auto it = object.find(name);
    return it != object.end() && it->is_array() ? *it : NO_LIST;
}

}  // namespace

bool Synth::readTone(const Value& layer, Tone& tone, std::string& error) {
    if (!layer.is_object()) {
        error = "a layer is not an object";
        return false;
    }
    try {
        tone.wave = layer.value("wave", tone.wave);
        tone.from = layer.value("from", tone.from);
        // Defaults to the start frequency just read, so a layer giving only "from" holds its
        // pitch; this must stay after that read.
        tone.to = layer.value("to", tone.from);
        tone.start = layer.value("start", tone.start);
        tone.duration = layer.value("duration", tone.duration);
        tone.attack = layer.value("attack", tone.attack);
        tone.release = layer.value("release", tone.release);
        tone.volume = layer.value("volume", tone.volume);
    } catch (const std::exception& e) {
        error = std::string("a layer value has the wrong type: ") + e.what();
        return false;
    }
    static const char* WAVES[] = {"sine", "square", "triangle", "saw", "noise"};
    if (std::find_if(std::begin(WAVES), std::end(WAVES), [&](const char* w) { return tone.wave == w; }) ==
        std::end(WAVES)) {
        error = "unknown wave " + tone.wave;
        return false;
    }
    // Written as a negated conjunction so that a NaN fails too. Positive frequencies matter
    // because the sweep divides by one and raises their ratio to a power.
    if (!(tone.from > 0 && tone.to > 0 && tone.duration > 0 && tone.start >= 0 && tone.attack >= 0 &&
          tone.release >= 0 && tone.duration <= 60)) {
        error = "a layer needs frequencies and a duration above 0 (at most 60 s)";
        return false;
    }
    return true;
}

// Phase counts cycles, not radians, and only its fraction matters. Noise ignores it and advances
// the caller's state instead; sine is the fallthrough.
double Synth::wave(const std::string& kind, double phase, std::uint32_t& noiseState) {
    double p = phase - std::floor(phase);
    if (kind == "square")
        return p < 0.5 ? 1 : -1;
    if (kind == "triangle")
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (kind == "saw")
        return 2 * p - 1;
    if (kind == "noise") {
        noiseState = noiseState * 1664525u + 1013904223u;
        // The top 24 bits, divided by 2^23, span 0 to just under 2, so the result lies in -1 to
        // just under 1.
        return (noiseState >> 8) / double(1 << 23) - 1;
    }
    return std::sin(2 * std::numbers::pi * p);
}

void Synth::addTone(std::vector<float>& out, const Tone& tone, std::uint32_t& noiseState) {
    auto first = std::size_t(tone.start * RATE);
    auto count = std::size_t(tone.duration * RATE);
    if (out.size() < first + count)
        out.resize(first + count, 0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / RATE;
        double progress = double(i) / count;
        // Equal times give equal ratios: 400 to 100 Hz passes 200 Hz halfway, not 250.
        double frequency = tone.from * std::pow(tone.to / tone.from, progress);
        double left = tone.duration - t;
        double envelope = 1;
        if (tone.attack > 0 && t < tone.attack)
            envelope = t / tone.attack;
        // The lower ramp wins where attack and release overlap, so a short tone still fades out
        // without a jump.
        if (tone.release > 0 && left < tone.release)
            envelope = std::min(envelope, left / tone.release);
        out[first + i] += float(tone.volume * envelope * wave(tone.wave, phase, noiseState));
        // Accumulated per sample, since the frequency changes during a sweep; computing it as
        // frequency times time would bend the pitch.
        phase += frequency / RATE;
    }
}

std::vector<float> Synth::effect(const Value& description, std::string& error) {
    std::vector<float> out;
    // A fixed seed keeps output repeatable; sharing the state across layers gives each noise layer
    // a different stretch of the sequence.
    std::uint32_t noise = 12345;
    const Value& layers = listOf(description, "layers");
    if (layers.empty()) {
        error = "an effect needs layers";
        return {};
    }
    for (const auto& layer : layers) {
        Tone tone;
        if (!readTone(layer, tone, error))
            return {};
        addTone(out, tone, noise);
    }
    return out;
}

double Synth::noteFrequency(const std::string& note, bool& ok) {
    // Scientific pitch names: C4 is middle C, A4 440 Hz; '#' raises, 'b' lowers.
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    ok = note.size() >= 2 && note[0] >= 'A' && note[0] <= 'G';
    if (!ok)
        return 0;
    int semitone = SEMITONES[note[0] - 'A'];
    std::size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    // The length test comes first, so "C#" fails before a character past its end is examined.
    ok = at + 1 == note.size() && note[at] >= '0' && note[at] <= '8';
    if (!ok)
        return 0;
    int octave = note[at] - '0';
    // Counts semitones from A4: C4 is -9, about 261.6 Hz. "Cb4" gives -10, which is correctly B3,
    // so the semitone needs no wrapping.
    return 440.0 * std::pow(2.0, (semitone - 9 + 12 * (octave - 4)) / 12.0);
}

std::vector<float> Synth::music(const Value& description, std::string& error) {
    double bpm = description.value("bpm", 120.0);
    int stepsPerBeat = description.value("stepsPerBeat", 2);
    if (!(bpm > 0) || stepsPerBeat <= 0) {
        error = "music needs bpm and stepsPerBeat above 0";
        return {};
    }
    // Seconds per cell: 120 bpm with 2 steps per beat gives 0.25.
    double step = 60.0 / bpm / stepsPerBeat;
    std::size_t steps = 0;
    std::vector<float> out;
    std::uint32_t noise = 777;
    for (const auto& track : listOf(description, "tracks")) {
        Tone voice;
        if (!readTone(track.value("voice", Value::object()), voice, error))
            return {};
        std::vector<std::string> cells;
        std::string pattern = track.value("pattern", "");
        for (std::size_t at = 0; at < pattern.size();) {
            auto end = pattern.find(' ', at);
            if (end == std::string::npos)
                end = pattern.size();
            if (end > at)
                cells.push_back(pattern.substr(at, end - at));
            at = end + 1;
        }
        steps = std::max(steps, cells.size());
        // A cell is a note ("E4"), a drum hit ("x": the voice's own pitch), a
        // hold of the note before ("-") or a rest (".").
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string& cell = cells[i];
            if (cell == "-" || cell == ".")
                continue;
            Tone tone = voice;
            if (cell != "x") {
                bool ok = false;
                // Keeps the voice's sweep as an interval: a voice falling from 440 to 220 Hz falls
                // an octave from any note.
                double ratio = voice.to / voice.from;
                tone.from = noteFrequency(cell, ok);
                tone.to = tone.from * ratio;
                if (!ok) {
                    error = "bad note " + cell;
                    return {};
                }
            }
            std::size_t held = 1;
            // "E4 - - ." holds for 3 steps, 0.75 s at 0.25 s each. A drum hit ignores the count
            // and keeps the voice's duration.
            while (i + held < cells.size() && cells[i + held] == "-")
                ++held;
            tone.start = i * step;
            tone.duration = cell == "x" ? voice.duration : held * step;
            addTone(out, tone, noise);
        }
    }
    if (steps == 0) {
        error = "music needs tracks with patterns";
        return {};
    }
    // The loop is exactly its steps long; what rings past the end comes back
    // in at the start, so the seam is not heard.
    std::size_t length = std::size_t(std::llround(steps * step * RATE));
    // The modulo wraps tails longer than the whole loop as well; with 88200 samples, sample 88300
    // lands on 100.
    for (std::size_t i = length; i < out.size(); ++i)
        out[i % length] += out[i];
    // Drops the folded tail, or pads with silence when the patterns end in rests.
    out.resize(length, 0);
    return out;
}

std::string Synth::wav(const std::vector<float>& samples) {
    std::string out;
    // Writes the low byte first, as WAV requires, whatever the host's byte order.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((v >> (8 * i)) & 0xff));
    };
    std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(std::uint32_t(RATE), 4);
    put(std::uint32_t(RATE * 2), 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (float s : samples) {
        // Clamped before scaling, because mixed layers can exceed 1 and would not fit in 16 bits.
        auto v = std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put(std::uint16_t(v), 2);
    }
    return out;
}

}  // namespace tools

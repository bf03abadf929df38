/*
 * Runs the dromly-sound tool on small JSON descriptions and checks what it leaves behind: WAV
 * files, measured by length, peak and RMS, and the zip of effects, opened again through
 * platform::SoundPackage. The tests go through the fixture's make(), which writes the description
 * into a temporary folder and hands back the tool's result, 0 for success; the output is then read
 * from out/ in that same folder. Expected sizes are seconds times 44100 samples, and levels are
 * shares of full scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundPackage.h"
#include "tests/tools/ToolRun.h"

namespace {

using namespace toolrun;

struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads the header at fixed offsets and takes the samples to start at byte 44, so it suits only
// files whose data follows a plain 44-byte header. Input that is too short or lacks either tag
// gives a default Wav: rate 0 and no samples.
Wav readWav(const std::string& path) {
    std::string bytes = readText(path);
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wav;
    // Little-endian. The casts to uint8_t stop a negative char from filling the upper bits: bytes
    // 0x44 0xAC give 68 + 44032 = 44100.
    auto u16 = [&](std::size_t at) {
        return int(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
    };
    wav.channels = u16(22);
    wav.rate = u16(24) | u16(26) << 16;
    wav.bits = u16(34);
    // The division drops an odd last byte, which keeps the copy below within both buffers.
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

// Widens to int before abs, so -32768 has a positive counterpart. That one value gives slightly
// more than 1; no samples give 0.
double peak(const std::vector<std::int16_t>& s) {
    int most = 0;
    for (auto v : s)
        most = std::max(most, std::abs(int(v)));
    return most / 32767.0;
}

// Needs at least one sample, since it divides by the count. A full sine of amplitude a gives a /
// sqrt(2), a square wave gives a.
double rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (auto v : s)
        sum += double(v) * v;
    return std::sqrt(sum / s.size()) / 32767.0;
}

class SoundTool : public testing::Test {
protected:
    int make(const std::string& description) {
        writeText(dir / "sounds.json", description);
        return run("dromly-sound",
                   {"--description", dir / "sounds.json", "--out", dir / "out", "--package", "fx"});
    }
    TempDir dir;
};

TEST_F(SoundTool, EffectsHaveTheirLengthAndLevel) {
    // With attack and release 0 the tone keeps its full level throughout, so its RMS is that of a
    // bare sine, 0.5 / sqrt(2) or about 0.354. At 441 Hz a cycle takes exactly 100 samples, which
    // lets a sample fall on the crest.
    ASSERT_EQ(make(R"({"effects": {
        "tone": {"layers": [{"wave": "sine", "from": 441, "duration": 0.5, "volume": 0.5, "attack": 0, "release": 0}]},
        "beep": {"layers": [{"wave": "square", "from": 1000, "duration": 0.1, "volume": 0.25, "attack": 0, "release": 0},
                            {"wave": "square", "from": 1000, "start": 0.2, "duration": 0.1, "volume": 0.25,
                             "attack": 0, "release": 0}]},
        "swell": {"layers": [{"wave": "saw", "from": 200, "to": 800, "duration": 0.2, "volume": 0.8,
                              "attack": 0.1, "release": 0.1}]}}})"),
              0);
    Wav tone = readWav(dir / "out/tone.wav");
    EXPECT_EQ(tone.rate, 44100);
    EXPECT_EQ(tone.channels, 1);
    EXPECT_EQ(tone.bits, 16);
    EXPECT_EQ(tone.samples.size(), 22050u);
    EXPECT_NEAR(peak(tone.samples), 0.5, 0.001);
    EXPECT_NEAR(rms(tone.samples), 0.5 / std::sqrt(2.0), 0.002);

    Wav beep = readWav(dir / "out/beep.wav");
    ASSERT_EQ(beep.samples.size(), 13230u);  // to the end of the later layer
    // The first layer ends at 0.1 s, sample 4410, and the second starts at 0.2 s, sample 8820;
    // between them there must be exact silence.
    std::vector<std::int16_t> gap(beep.samples.begin() + 4410, beep.samples.begin() + 8820);
    EXPECT_EQ(peak(gap), 0);
    EXPECT_NEAR(peak({beep.samples.begin(), beep.samples.begin() + 4410}), 0.25, 0.001);

    // Rising and falling in its envelope: quiet at both ends, loud in the middle.
    Wav swell = readWav(dir / "out/swell.wav");
    ASSERT_EQ(swell.samples.size(), 8820u);
    // The attack lasts 4410 samples, so a linear one has reached only 200 / 4410 of 0.8, about
    // 0.036, by here. Attack and release meet at sample 4410, inside the middle window below.
    EXPECT_LT(peak({swell.samples.begin(), swell.samples.begin() + 200}), 0.05);
    EXPECT_GT(peak({swell.samples.begin() + 4000, swell.samples.begin() + 4800}), 0.6);
    EXPECT_LT(peak({swell.samples.end() - 200, swell.samples.end()}), 0.05);
}

TEST_F(SoundTool, MusicLoopsAreExactlyTheirStepsLong) {
    ASSERT_EQ(make(R"({"music": {"loop": {"bpm": 120, "stepsPerBeat": 2, "tracks": [
        {"voice": {"wave": "triangle", "volume": 0.3, "release": 0.4}, "pattern": "A4 - . . C5 . E5 -"},
        {"voice": {"wave": "noise", "duration": 0.05, "volume": 0.1}, "pattern": "x . x . x . x ."}]}}})"),
              0);
    Wav loop = readWav(dir / "out/loop.wav");
    // At 120 bpm a beat is 0.5 s and a step 0.25 s, or 11025 samples. The first voice's release of
    // 0.4 s must not lengthen the file, or the loop would no longer join up in time.
    EXPECT_EQ(loop.samples.size(), 88200u);  // 8 steps of a quarter second
    EXPECT_GT(peak(loop.samples), 0.2);
    // The two voices' volumes add up to 0.4 at most, which leaves a little room under this bound.
    EXPECT_LT(peak(loop.samples), 0.45);
    EXPECT_GT(rms({loop.samples.begin(), loop.samples.begin() + 22050}), 0.1);
    // No effects: the package is there and empty.
    std::string bytes = readText(dir / "out/fx.zip");
    platform::SoundPackage package(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_FALSE(package.failed()) << package.error();
    EXPECT_TRUE(package.names().empty());
}

TEST_F(SoundTool, PackagesTheEffectsForTheMixer) {
    ASSERT_EQ(make(R"({"effects": {"a": {"layers": [{"from": 500, "duration": 0.25}]},
                                   "b": {"layers": [{"from": 700, "duration": 0.1}]}},
                       "music": {"m": {"tracks": [{"voice": {}, "pattern": "C4 -"}]}}})"),
              0);
    std::string bytes = readText(dir / "out/fx.zip");
    platform::SoundPackage package(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_FALSE(package.failed()) << package.error();
    // The music track m is in the description but must not be in the package.
    EXPECT_EQ(package.names(), (std::vector<std::string>{"a", "b"}));
    platform::NullMixer mixer;
    // Lengths are in milliseconds: 0.25 s is 250.
    EXPECT_DOUBLE_EQ(package.makeSound("a", mixer)->length(), 250);
    EXPECT_DOUBLE_EQ(package.makeSound("b", mixer)->length(), 100);
}

TEST_F(SoundTool, RefusesBrokenDescriptions) {
    for (const char* broken : {"{ not json", R"({"effects": {"a": {"layers": []}}})",
                               R"({"effects": {"a": {"layers": [{"wave": "organ"}]}}})",
                               R"({"effects": {"a": {"layers": [{"duration": -1}]}}})",
                               R"({"effects": {"a": {"layers": [{"from": "high"}]}}})",
                               R"({"music": {"m": {"tracks": [{"voice": {}, "pattern": "H4"}]}}})",
                               R"({"music": {"m": {"bpm": 0, "tracks": [{"voice": {}, "pattern": "C4"}]}}})",
                               R"({"music": {"m": {"tracks": []}}})"}) {
        EXPECT_NE(make(broken), 0) << broken;
        // The cases share one folder, so a package written by any of them would still be found
        // here. The tool must therefore refuse before it writes the package, not just return an
        // error.
        EXPECT_FALSE(fs::exists(dir / "out/fx.zip")) << broken;
    }
}

}  // namespace

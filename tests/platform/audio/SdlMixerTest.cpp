/*
 * Plays generated sounds through SDL's disk and dummy drivers and opens zipped sound packages, so
 * no test needs a real sound device. With the disk driver the mixed output lands in a file, which
 * is read back and compared sample by sample. The dummy driver serves the tests that need channels
 * but not their output. Unlike the silent mixer's tests, these run against real time, so positions
 * are checked within ranges and waits have a limit. Sounds and packages are built in memory or in
 * a temporary folder that is removed afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "WavBytes.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/audio/SoundPackage.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    // The process id keeps test programs running side by side apart. Within one process the name
    // is the same each time, so no two of these may be alive together: the first to go would
    // delete the other's files.
    TempDir() : _path(fs::temp_directory_path() / ("dromly-audio-" + std::to_string(::getpid()))) {
        fs::create_directories(_path);
    }
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// Runs the mixer's updates until the condition holds; SDL's disk driver
// writes in real time, so this waits that long, never more than `limit`.
template <typename Condition>
bool updateUntil(platform::Mixer& mixer, Condition condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the deadline, so one that came true during the last wait
    // still counts as success.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        SDL_Delay(2);
        mixer.update(2);
    }
    return true;
}

// Takes the file as 16-bit samples in the machine's own byte order, left and right alternating
// when the recording is stereo. An odd last byte is dropped, and a file that can't be opened gives
// no samples.
std::vector<std::int16_t> readSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(SdlMixer, DiskDriverWritesThePlayedSoundAtTheMixedLevel) {
    TempDir dir;
    // The driver takes its output file from the environment, so the variable has to be set before
    // the mixer is opened.
    fs::path output = dir.path() / "mix.raw";
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    constexpr int FRAMES = 8820;  // 200 ms at the mixer's 44.1 kHz: nothing is resampled
    constexpr std::int16_t AMPLITUDE = 12000;
    {
        // The mixer lives in this inner block so that it has gone before the recording is read.
        auto mixer = platform::SdlMixer::open("disk");
        ASSERT_NE(mixer, nullptr) << SDL_GetError();
        EXPECT_TRUE(mixer->audible());
        mixer->setVolume(0.5);
        auto sound = mixer->loadSound(wavBytes(squareWave(FRAMES, AMPLITUDE), 44100, 1));
        ASSERT_FALSE(sound->failed()) << sound->error();
        EXPECT_NEAR(sound->length(), 200, 0.01);
        auto channel = sound->play(0, 1);
        ASSERT_NE(channel, nullptr);
        bool ended = false;
        // The disk driver plays in real time, and a loaded machine may skip
        // over any given moment, so only ask that the position moved on
        // inside the sound before its end, never at a fixed time.
        double furthest = 0;
        channel->setEndHandler([&] { ended = true; });
        ASSERT_TRUE(updateUntil(
            *mixer,
            [&] {
                // The position falls back to 0 at the end, so it is sampled only while the sound
                // is still playing.
                if (!ended)
                    furthest = std::max(furthest, channel->position());
                return ended;
            },
            std::chrono::milliseconds(10000)));
        EXPECT_GT(furthest, 0);
        EXPECT_LE(furthest, 200);
        EXPECT_FALSE(channel->playing());
        EXPECT_EQ(channel->position(), 0);
    }
    // Stereo frames from the first to the last sound sample: exactly the
    // sound's, at half its amplitude (the global volume) on both sides.
    auto samples = readSamples(output);
    std::size_t first = 0, last = 0;
    bool found = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A square wave has no zero samples, so zeros before and after it are the silence around
        // the sound.
        if (samples[i] == 0)
            continue;
        if (!found)
            first = i;
        found = true;
        last = i;
    }
    ASSERT_TRUE(found);
    // The indices count single samples, two to a frame. From the first left to the last right
    // sample of 8820 frames is a distance of 17639; halved and rounded down it is 8819, and adding
    // 1 gives 8820.
    EXPECT_EQ((last - first) / 2 + 1, std::size_t(FRAMES));
    // Counted and checked once, so that a wrong level gives one failure and not thousands. The
    // absolute value accepts both halves of the wave, and a gap of zeros inside the sound would
    // count as off level too.
    int offLevel = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (std::abs(samples[i]) != AMPLITUDE / 2)
            ++offLevel;
    }
    EXPECT_EQ(offLevel, 0);
}

TEST(SdlMixer, StartsInsideTheSoundAndStopsWithoutNotice) {
    auto mixer = platform::SdlMixer::open("dummy");
    ASSERT_NE(mixer, nullptr);
    auto sound = mixer->loadSound(wavBytes(squareWave(44100, 1000), 44100, 1));
    // The sound is exactly 1000 ms long, so a start at 1000 is already past its last sample.
    EXPECT_EQ(sound->play(1000, 1), nullptr);
    auto channel = sound->play(400, 3);
    ASSERT_NE(channel, nullptr);
    // The device may already have moved on between play and this check, hence a range of 100 ms
    // instead of an exact 400.
    EXPECT_GE(channel->position(), 400);
    EXPECT_LT(channel->position(), 500);
    bool ended = false;
    channel->setEndHandler([&] { ended = true; });
    channel->setVolume(0.25);
    EXPECT_EQ(channel->volume(), 0.25);
    channel->stop();
    mixer->update(16);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(channel->playing());
    // The freed channel serves the next playback.
    EXPECT_NE(sound->play(0, 1), nullptr);
}

TEST(SdlMixer, UnreadableSoundsFailWithoutStopping) {
    auto mixer = platform::SdlMixer::open("dummy");
    ASSERT_NE(mixer, nullptr);
    // A missing file, a RIFF header that breaks off and no data at all: each has to give a sound
    // object that carries an error, with length 0 and null from play.
    for (auto& sound : {mixer->loadSound(std::string("no/such.ogg")),
                        mixer->loadSound(std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 9, 9}),
                        mixer->loadSound(std::vector<std::uint8_t>{})}) {
        EXPECT_TRUE(sound->failed());
        EXPECT_FALSE(sound->error().empty());
        EXPECT_EQ(sound->length(), 0);
        EXPECT_EQ(sound->play(0, 1), nullptr);
    }
}

TEST(Mixer, NoSoundDeviceMeansSilenceNotFailure) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because changing the variable may invalidate the pointer that getenv
    // returned.
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto mixer = platform::Mixer::open();
    // Restored before the first assertion: a failing ASSERT leaves the test, and later tests would
    // then inherit the bad driver. A variable that wasn't set is removed again, not set to an
    // empty string.
    if (before) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(mixer, nullptr);
    auto sound = mixer->loadSound(wavBytes(squareWave(4410, 1000), 44100, 1));
    ASSERT_FALSE(sound->failed()) << sound->error();
    EXPECT_NEAR(sound->length(), 100, 0.01);
    EXPECT_NE(sound->play(0, 1), nullptr);
}

std::vector<std::uint8_t> zipOf(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                                const fs::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // With the last argument 0, libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so the entries must stay alive and unchanged until then, and the file can be
        // read back only after that call.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundPackage, DefinesOneSoundPerEntryName) {
    TempDir dir;
    auto click = wavBytes(squareWave(441, 1000), 44100, 1);
    auto pop = wavBytes(squareWave(882, 1000), 44100, 1);
    auto bytes = zipOf({{"sounds/click.wav", click}, {"pop.wav", pop}, {"readme.txt", {'h', 'i'}}},
                       dir.path() / "package.zip");
    platform::SoundPackage package(bytes);
    ASSERT_FALSE(package.failed()) << package.error();
    // The folder and the ending are dropped from the names, and the text file defines no sound.
    EXPECT_EQ(package.names(), (std::vector<std::string>{"click", "pop"}));
    auto mixer = platform::SdlMixer::open("dummy");
    ASSERT_NE(mixer, nullptr);
    auto first = package.makeSound("pop", *mixer);
    auto second = package.makeSound("pop", *mixer);
    ASSERT_NE(first, nullptr);
    // Two requests for one name give two separate sound objects.
    EXPECT_NE(first, second);
    EXPECT_NEAR(first->length(), 20, 0.01);
    EXPECT_EQ(package.makeSound("readme", *mixer), nullptr);
}

TEST(SoundPackage, RefusesAnEntryThatWouldInflatePastTheLimit) {
    // Zeros deflate a thousandfold: a small zip that would claim more memory
    // than any sound needs.
    TempDir dir;
    // One byte over the limit, the smallest size that has to be refused.
    std::vector<std::uint8_t> huge(platform::SoundPackage::MAX_ENTRY_BYTES + 1, 0);
    auto bytes = zipOf({{"bomb.wav", huge}, {"pop.wav", wavBytes(squareWave(882, 1000), 44100, 1)}},
                       dir.path() / "bomb.zip");
    huge = {};
    // Makes sure the zip itself is small, so that the refusal can only come from the inflated
    // size.
    ASSERT_LT(bytes.size(), 1u << 20);
    platform::SoundPackage package(bytes);
    EXPECT_TRUE(package.failed());
    EXPECT_NE(package.error().find("too large"), std::string::npos) << package.error();
    // One oversized entry fails the whole package: "pop", which is fine by itself, isn't offered
    // either.
    EXPECT_TRUE(package.names().empty());
}

TEST(SoundPackage, CorruptPackageIsEmptyAndSaysWhy) {
    // These bytes begin like a zip entry but have no directory after them, so opening fails. The
    // constructor reports that through failed() and leaves a package without names.
    std::vector<std::uint8_t> bytes = {'P', 'K', 3, 4, 0, 0, 0, 0};
    platform::SoundPackage package(bytes);
    EXPECT_TRUE(package.failed());
    EXPECT_TRUE(package.names().empty());
}

}  // namespace

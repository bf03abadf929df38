/*
 * Checks the silent mixer, which plays nothing but keeps positions and end notices as a real one
 * would, and the code that reads a sound's length from its bytes. Playback moves by the
 * milliseconds given to update, so positions and the moment of the end can be checked exactly. A
 * mixer makes a sound, the sound's play gives a channel, and update drives the channel until it
 * ends or is stopped. The length tests use small WAV, Ogg and MP3 data built in memory, whole, cut
 * short or meaningless.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WavBytes.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundLength.h"

namespace {

using platform::NullMixer;

// Steps and positions run in parallel and must have the same length. The sound is always 1000 ms
// long.
struct PlaybackCase {
    const char* name;
    double start;
    int loops;
    std::vector<double> steps;      // update steps in ms
    std::vector<double> positions;  // position after each step
    int stepOfEnd;                  // index of the step whose update sends the notice, -1 none
};

class NullMixerPlayback : public testing::TestWithParam<PlaybackCase> {};

TEST_P(NullMixerPlayback, MovesOnVirtualTimeAndNoticesTheEnd) {
    const auto& c = GetParam();
    NullMixer mixer;
    auto sound = mixer.makeSound(1000);
    auto channel = sound->play(c.start, c.loops);
    ASSERT_NE(channel, nullptr);
    EXPECT_DOUBLE_EQ(channel->position(), c.start);
    int ends = 0;
    int endStep = -1;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        // Set anew before each update so that the handler knows its step. The count would show a
        // notice sent twice, and the index one sent too early or too late.
        channel->setEndHandler([&, i] {
            ++ends;
            endStep = int(i);
        });
        mixer.update(c.steps[i]);
        EXPECT_DOUBLE_EQ(channel->position(), c.positions[i]) << "after step " << i;
    }
    EXPECT_EQ(endStep, c.stepOfEnd);
    EXPECT_EQ(ends, c.stepOfEnd < 0 ? 0 : 1);
    EXPECT_EQ(channel->playing(), c.stepOfEnd < 0);
}

// Only the first pass starts at the offset: from 600, a step of 300 gives 900, and 200 more wraps
// to 100; the second pass then runs the full 1000 to its end. With three loops, 900 + 900 is 1800,
// so the position is 800. At the end the position falls to 0, and in "once" a further 500 ms
// brings no second notice. The names must be letters and digits, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, NullMixerPlayback,
    testing::Values(PlaybackCase{"once", 0, 1, {400, 400, 199, 1, 500}, {400, 800, 999, 0, 0}, 3},
                    PlaybackCase{"fromOffset", 250, 1, {500, 249, 1}, {750, 999, 0}, 2},
                    PlaybackCase{"loops", 0, 3, {900, 900, 900, 299, 1}, {900, 800, 700, 999, 0}, 4},
                    PlaybackCase{
                        "offsetThenWholeRepetitions", 600, 2, {300, 200, 899, 1}, {900, 100, 999, 0}, 3},
                    PlaybackCase{"belowOneLoopPlaysOnce", 0, 0, {999, 1}, {999, 0}, 1},
                    PlaybackCase{"stillPlaying", 0, 99999, {16.5, 1000, 5000}, {16.5, 16.5, 16.5}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second update goes well past the sound's 100 ms, so a channel that was merely paused or
// forgotten would send its notice here.
TEST(NullMixer, StoppedChannelSendsNoNotice) {
    NullMixer mixer;
    auto channel = mixer.makeSound(100)->play(0, 1);
    bool ended = false;
    channel->setEndHandler([&] { ended = true; });
    mixer.update(50);
    channel->stop();
    mixer.update(100);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(channel->position(), 0);
}

TEST(NullMixer, PlaybackNobodyFollowsRunsToItsEnd) {
    NullMixer mixer;
    auto sound = mixer.makeSound(100);
    bool ended = false;
    // The channel returned by play is dropped at the end of this statement, so the mixer itself
    // has to keep the playback and its handler until the end.
    sound->play(0, 1)->setEndHandler([&] { ended = true; });
    mixer.update(100);
    EXPECT_TRUE(ended);
}

// The handler calls play while update is still running, so the mixer must cope with a new channel
// at that moment. The sound ends 50 ms before the update does, and that rest isn't passed on: the
// new channel stands at 10, not 60.
TEST(NullMixer, HandlerMayStartTheNextPlaybackWhichStartsFresh) {
    NullMixer mixer;
    auto sound = mixer.makeSound(100);
    std::shared_ptr<platform::SoundChannel> next;
    sound->play(0, 1)->setEndHandler([&] { next = sound->play(10, 1); });
    mixer.update(150);
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->position(), 10);
    mixer.update(20);
    EXPECT_DOUBLE_EQ(next->position(), 30);
}

// A start must be at least 0 and less than the length, so 100 in a sound of 100 ms is refused.
// Sounds that failed to load are still objects that can be asked for their error; play on one
// gives null.
TEST(NullMixer, RefusesPlaybacksThatCannotStart) {
    NullMixer mixer;
    auto sound = mixer.makeSound(100);
    EXPECT_EQ(sound->play(100, 1), nullptr);
    EXPECT_EQ(sound->play(-1, 1), nullptr);
    auto missing = mixer.loadSound(std::string("no/such/file.wav"));
    EXPECT_TRUE(missing->failed());
    EXPECT_FALSE(missing->error().empty());
    EXPECT_EQ(missing->play(0, 1), nullptr);
    auto garbage = mixer.loadSound(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
    EXPECT_TRUE(garbage->failed());
}

TEST(NullMixer, SoundsFromDataHaveTheirRealLength) {
    NullMixer mixer;
    // 44100 samples in two channels are 22050 frames, one second at this rate. Forgetting the
    // channels would give 2000 ms.
    auto sound = mixer.loadSound(wavBytes(squareWave(2 * 22050, 1000), 22050, 2));
    ASSERT_FALSE(sound->failed());
    EXPECT_DOUBLE_EQ(sound->length(), 1000);
}

TEST(NullMixer, KeepsTheGlobalVolumeAndChannelVolumes) {
    NullMixer mixer;
    EXPECT_EQ(mixer.volume(), 1);
    mixer.setVolume(0.25);
    EXPECT_EQ(mixer.volume(), 0.25);
    auto channel = mixer.makeSound(100)->play(0, 1);
    // The channel reports its own volume, without the global 0.25 multiplied in.
    EXPECT_EQ(channel->volume(), 1);
    channel->setVolume(0.5);
    EXPECT_EQ(channel->volume(), 0.5);
    EXPECT_FALSE(mixer.audible());
}

// The sound is the only thing left once the block ends, so play has to notice that its mixer has
// gone and give null.
TEST(NullMixer, SoundOutlivingItsMixerStartsNothing) {
    std::shared_ptr<platform::Sound> sound;
    {
        NullMixer mixer;
        sound = mixer.makeSound(100);
    }
    EXPECT_EQ(sound->play(0, 1), nullptr);
}

// An Ogg page's 26-byte header: the capture pattern, version 0, the header
// type and the granule position; the serial number, sequence and checksum
// left zero.
std::vector<std::uint8_t> oggHeader(std::uint8_t type, std::uint64_t granule) {
    std::vector<std::uint8_t> header(26, 0);
    const char capture[] = "OggS";
    std::copy(capture, capture + 4, header.begin());
    header[5] = type;
    // Lowest byte first, in bytes 6 to 13: 72000 is 0x11940 and is written as 40 19 01 followed by
    // five zeros.
    for (int i = 0; i < 8; ++i)
        header[6 + static_cast<std::size_t>(i)] = std::uint8_t(granule >> (8 * i));
    return header;
}

std::vector<std::uint8_t> oggPages(std::uint32_t rate, std::uint64_t lastGranule) {
    // The first page with a Vorbis identification header, then a last page.
    std::vector<std::uint8_t> bytes = oggHeader(2, 0);
    bytes.push_back(1);   // one segment
    bytes.push_back(30);  // of 30 bytes
    const char id[] = "\x01vorbis";
    // Seven bytes, which leaves out the literal's closing zero.
    bytes.insert(bytes.end(), id, id + 7);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(0);  // version
    bytes.push_back(2);      // channels
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(rate >> (8 * i)));
    bytes.resize(bytes.size() + 15, 0);
    // Type 4 marks the last page, as 2 marked the first. Its granule position is the number of
    // samples up to the end, so the length is that number divided by the rate: 72000 / 48000 is
    // 1.5 seconds.
    const std::vector<std::uint8_t> last = oggHeader(4, lastGranule);
    bytes.insert(bytes.end(), last.begin(), last.end());
    bytes.push_back(0);  // no segments
    return bytes;
}

TEST(SoundLength, ReadsHeadersOfEachFormat) {
    using platform::SoundLength;
    EXPECT_DOUBLE_EQ(*SoundLength::of(wavBytes(squareWave(4410, 10), 44100, 1)), 100);
    EXPECT_DOUBLE_EQ(*SoundLength::of(oggPages(48000, 72000)), 1500);
    // MPEG 1 layer III, 128 kbit/s: 16000 bytes play one second.
    std::vector<std::uint8_t> mp3(16000, 0);
    // Nothing but the first frame has a header here, so the length has to follow from the bit rate
    // and the size of the data.
    mp3[0] = 0xff, mp3[1] = 0xfb, mp3[2] = 0x90;
    EXPECT_DOUBLE_EQ(*SoundLength::of(mp3), 1000);
}

TEST(SoundLength, GivesNothingForDataItCannotRead) {
    using platform::SoundLength;
    auto wav = wavBytes(squareWave(100, 10), 44100, 1);
    // The cuts leave no data, the first tag alone, the part before the first chunk, and half a
    // format chunk.
    for (std::size_t cut : {0, 4, 12, 30}) {
        EXPECT_FALSE(SoundLength::of(std::span(wav.data(), cut))) << "cut at " << cut;
    }
    std::vector<std::uint8_t> noise(300, 0x55);
    EXPECT_FALSE(SoundLength::of(noise));
    // A rate of 0 must give no length instead of a division by zero.
    auto ogg = oggPages(0, 10);
    EXPECT_FALSE(SoundLength::of(ogg));
}

TEST(SoundLength, TruncatedWavDataPlaysWhatIsThere) {
    auto wav = wavBytes(squareWave(4410, 10), 44100, 1);
    // The header still announces 8820 bytes of samples, but 4410 are left: 2205 samples, or 50 ms.
    // The length follows the data that is there.
    wav.resize(44 + 4410);  // half the samples
    EXPECT_DOUBLE_EQ(*platform::SoundLength::of(wav), 50);
}

}  // namespace

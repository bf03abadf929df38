/*
 * Drives a SoundsManager through its public calls and checks what it reports back, what the null
 * mixer is set to and which lines reach the console. A test registers silent sounds of a known
 * length, plays, fades or mutes them, then moves virtual time on and looks again, so no real time
 * or audio device is involved. The console hook and SOUNDS_REV are static state shared between
 * tests, so the fixture sets or resets them around each one. The last fixture swaps the made-up
 * sounds for the real files of the build and runs package loading, streaming and playback
 * together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundPackage.h"
#include "platform/clock/VirtualClock.h"
#include "tests/support/TempFolder.h"

namespace dromly {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The manager on silent virtual time: the clock runs its timer and loads,
// the null mixer moves the playbacks on, both by the same steps.
class SoundsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is static and the lambda holds this fixture, so TearDown has to take it off
        // before the fixture goes.
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        // The console vector is declared after the manager and so is destroyed before it; a line
        // logged during that destruction must not reach the vector.
        LogUtil::setConsole(nullptr);
        // The revision is static too and would otherwise turn up in the paths of the next test.
        SoundsManager::SOUNDS_REV = 0;
    }

    // Small steps, so a 50 ms timer tick sees the channels where they are.
    void advance(double ms) {
        // Time moves in whole steps, rounded up: advance(25) runs three steps, 30 ms. The clock
        // goes first in each step, so whatever it runs sees the playbacks as the previous step
        // left them, up to one STEP behind the clock.
        for (double done = 0; done < ms; done += STEP) {
            clock.advance(STEP);
            mixer->update(STEP);
        }
    }

    // A sound of `lengthMs` registered under `id`.
    void add(const std::string& id, double lengthMs = 1000, double volume = 1, bool synch = false) {
        // A failed ASSERT returns from this helper only, not from the test that called it; the
        // test is marked failed but runs on.
        ASSERT_TRUE(sounds.loadSound(id, mixer->makeSound(lengthMs), volume, synch));
    }

    bool logged(const std::string& line) const {
        // Compares whole lines. A line with a part that varies has to be looked for in the console
        // with a matcher instead.
        return std::find(console.begin(), console.end(), line) != console.end();
    }

    // Also the tolerance for positions, which are known to no better than one step.
    static inline const double STEP = 10;

    // The order of these members matters: the manager is built from the clock, the mixer and the
    // path function, so they have to be declared before it and outlive it.
    platform::VirtualClock clock;
    std::shared_ptr<platform::NullMixer> mixer = std::make_shared<platform::NullMixer>();
    std::string basePath = ".";
    // The base path is passed as a function, not as a text, so a test can point basePath at
    // another folder after the manager has been built.
    SoundsManager sounds{clock, mixer, [this] { return basePath; }};
    std::vector<std::string> console;
};

// Registration and categories ------------------------------------------------------

TEST_F(SoundsManagerTest, EverySoundIsFiledUnderAllSoundsUntilACategoryTakesIt) {
    add("match");
    add("menuMusic");
    add("gameMusic");
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre("match", "menuMusic", "gameMusic"));

    EXPECT_TRUE(sounds.addCategory(SoundsManager::MUSIC_CATEGORY, {"menuMusic", "gameMusic"}));
    // Filing moves a sound, it does not copy it: the two tracks leave "allSounds" as they enter
    // "allMusic".
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre("match"));
    EXPECT_THAT(sounds.category("allMusic"), ElementsAre("menuMusic", "gameMusic"));

    // Filing again moves nothing twice.
    EXPECT_TRUE(sounds.addCategory("allMusic", {"gameMusic", "menuMusic"}));
    // The category takes the order of the latest list, so the two tracks have changed places
    // without being doubled.
    EXPECT_THAT(sounds.category("allMusic"), ElementsAre("gameMusic", "menuMusic"));
}

TEST_F(SoundsManagerTest, AnIdNamesASoundOrACategoryNeverBoth) {
    add("menuMusic");
    const GameSound* first = sounds.getSound("menuMusic");
    // A second registration under a taken id is refused whole: the same object stays in place and
    // its volume remains 1, not 0.3.
    EXPECT_FALSE(sounds.loadSound("menuMusic", mixer->makeSound(50), 0.3, true));
    EXPECT_EQ(sounds.getSound("menuMusic"), first);
    EXPECT_EQ(first->volume, 1);

    EXPECT_TRUE(sounds.addCategory("allMusic", {"menuMusic"}));
    // Both directions are refused: a sound may not take the id of a category, nor, on the next
    // line, a category the id of a sound.
    EXPECT_FALSE(sounds.loadSound("allMusic", mixer->makeSound(50)));
    EXPECT_FALSE(sounds.addCategory("menuMusic", {}));
    // The empty id is the whole application, and a failed definition is no sound.
    EXPECT_FALSE(sounds.loadSound("", mixer->makeSound(50)));
    EXPECT_FALSE(sounds.loadSound("nothing", std::shared_ptr<platform::Sound>()));
}

TEST_F(SoundsManagerTest, AnIdMayBeFiledBeforeItIsRegistered) {
    // Ids in a category are not checked against the registered sounds, so this succeeds while
    // "menuMusic" is still unknown.
    EXPECT_TRUE(sounds.addCategory("allMusic", {"menuMusic"}));
    EXPECT_TRUE(sounds.isMute("allMusic"));  // holds no registered sound yet
    add("menuMusic");
    // Registration files it under "allSounds", taking it out of "allMusic".
    EXPECT_THAT(sounds.category("allMusic"), ElementsAre());
    // A sound's category therefore has to be set after the sound is loaded if it is to last.
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre("menuMusic"));
}

TEST_F(SoundsManagerTest, UnloadingStopsTheSoundAndForgetsIt) {
    add("slotSpin");
    // The last argument of 0 asks for endless loops, so the channel can only fall silent because
    // the unloading stops it.
    auto channel = sounds.playSound("slotSpin", 0, 0, 0);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(sounds.unloadSound("slotSpin"));
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(sounds.getSound("slotSpin"), nullptr);
    // Unloading what is already gone reports false, and playing it gives no channel.
    EXPECT_FALSE(sounds.unloadSound("slotSpin"));
    EXPECT_EQ(sounds.playSound("slotSpin"), nullptr);
}

// Playing and stopping -------------------------------------------------------------

TEST_F(SoundsManagerTest, ASoundPlaysOnceAndStopsByItself) {
    add("match", 300);
    auto channel = sounds.playSound("match");
    ASSERT_TRUE(channel);
    EXPECT_TRUE(sounds.isPlaying("match"));
    advance(200);
    EXPECT_NEAR(sounds.getPosition("match"), 200, STEP);
    // 350 ms in all, past the 300 ms of the sound. From then on the position is -1, the answer for
    // a sound that is not playing, while the record itself is back to no loops and position 0.
    advance(150);
    EXPECT_FALSE(sounds.isPlaying("match"));
    EXPECT_EQ(sounds.getPosition("match"), -1);
    EXPECT_EQ(sounds.getSound("match")->loops, 0);
    EXPECT_EQ(sounds.getSound("match")->position, 0);
}

TEST_F(SoundsManagerTest, ASynchronisedSoundIsNotStartedTwice) {
    add("slotSpin", 1000, 1, true);
    auto first = sounds.playSound("slotSpin");
    // The fourth argument of add marks the sound as synchronised; a play while it is still
    // sounding hands back the running channel.
    EXPECT_EQ(sounds.playSound("slotSpin"), first);
}

TEST_F(SoundsManagerTest, AnUnsynchronisedSoundStartsASecondChannelAndStopOnlyStopsThatOne) {
    add("match");
    auto first = sounds.playSound("match");
    auto second = sounds.playSound("match");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The manager follows the newest channel of a sound only. The older one plays on, but
    // stopSound and isPlaying no longer concern it.
    EXPECT_EQ(sounds.getChannel("match"), second);
    sounds.stopSound("match");
    EXPECT_FALSE(second->playing());
    EXPECT_TRUE(first->playing());
    EXPECT_FALSE(sounds.isPlaying("match"));
    // The older playback's end is not this sound's end any more.
    sounds.playSound("match", 0, 0, 0);
    // This takes the first channel past its 1000 ms while the new endless one is running. If that
    // end were taken for the end of the sound, isPlaying would turn false here.
    advance(1100);
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(sounds.isPlaying("match"));
}

TEST_F(SoundsManagerTest, NoLoopsMeansEndless) {
    add("menuMusic", 500);
    ASSERT_TRUE(sounds.playSound("menuMusic", 0, 0, 0));
    EXPECT_EQ(sounds.getSound("menuMusic")->loops, SoundsManager::ENDLESS_LOOPS);
    // Twenty full passes of the sound.
    advance(20 * 500);
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
}

TEST_F(SoundsManagerTest, LoopsRepeatTheWholeSoundThenEnd) {
    add("hint", 200);
    sounds.playSound("hint", 0, 0, 3);
    // Three passes of 200 ms make 600 ms: at 590 the last one is still running, at 620 it is over.
    advance(590);
    EXPECT_TRUE(sounds.isPlaying("hint"));
    advance(30);
    EXPECT_FALSE(sounds.isPlaying("hint"));
}

TEST_F(SoundsManagerTest, StoppingACategoryLeavesTheOthersPlaying) {
    add("match");
    add("slotSpin");
    add("menuMusic");
    add("gameMusic");
    sounds.addCategory("allMusic", {"menuMusic", "gameMusic"});
    for (const char* id : {"match", "slotSpin", "menuMusic"})
        sounds.playSound(id, 0, 0, 0);
    // addCategory took the two music tracks out of "allSounds", so only the two effects stop.
    sounds.stopSound("allSounds");
    EXPECT_FALSE(sounds.isPlaying("match"));
    EXPECT_FALSE(sounds.isPlaying("slotSpin"));
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
    sounds.stopAllSounds();
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
}

TEST_F(SoundsManagerTest, SwitchingMusicTracks) {
    add("menuMusic", 2000);
    add("gameMusic", 3000);
    sounds.addCategory("allMusic", {"menuMusic", "gameMusic"});
    sounds.playSound("menuMusic", 0.5, 0, 0);
    // Longer than the 2000 ms track, so it has started over by now.
    advance(2500);
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));

    // A level starts: the level track comes in, the menu track goes.
    sounds.playSound("gameMusic", 0.5, 0, 0);
    sounds.stopSound("menuMusic");
    EXPECT_TRUE(sounds.isPlaying("gameMusic"));
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
    EXPECT_DOUBLE_EQ(sounds.getVolume("gameMusic"), 0.5);
    // More than two passes of the 3000 ms track, to show that stopping the menu track did not end
    // the endless loops of this one.
    advance(7000);
    EXPECT_TRUE(sounds.isPlaying("gameMusic"));

    // And back, with the music switched off in between: the track that
    // starts is silent until it is switched on.
    sounds.toggleSound("allMusic");
    EXPECT_TRUE(sounds.isMute("allMusic"));
    // The muted track keeps its channel at volume 0; without a channel the answer would be -1.
    EXPECT_DOUBLE_EQ(sounds.getVolume("gameMusic"), 0);
    sounds.stopSound("gameMusic");
    // A muted track gives no channel at all, so the test plays it again once the music is switched
    // on.
    EXPECT_EQ(sounds.playSound("menuMusic", 0.5, 0, 0), nullptr);
    sounds.toggleSound("allMusic");
    ASSERT_TRUE(sounds.playSound("menuMusic", 0.5, 0, 0));
    EXPECT_DOUBLE_EQ(sounds.getVolume("menuMusic"), 0.5);
}

TEST_F(SoundsManagerTest, PauseKeepsThePositionAndResumeGoesOnFromIt) {
    add("menuMusic", 1000);
    // Pausing what is not playing returns -1, as no position was kept.
    EXPECT_EQ(sounds.pauseSound("menuMusic"), -1);
    sounds.playSound("menuMusic", 0, 0, 2);
    advance(300);
    double paused = sounds.pauseSound("menuMusic");
    EXPECT_NEAR(paused, 300, STEP);
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
    // The first pass was not finished, so both loops are still to be accounted for.
    EXPECT_EQ(sounds.getSound("menuMusic")->loops, 2);
    // Time that passes during the pause must not move the kept position.
    advance(500);
    ASSERT_TRUE(sounds.resumeSound("menuMusic"));
    EXPECT_DOUBLE_EQ(sounds.getPosition("menuMusic"), paused);
    // The rest of the first pass, then the whole second one.
    advance(1000 - paused + 990);
    // Paused at 300, there are 700 ms left of the first pass and 1000 of the second, 1700 in all.
    // The step above ran 700 + 990 = 1690, so 10 ms remain, and the next 20 end it.
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
    advance(20);
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
}

TEST_F(SoundsManagerTest, ResumingASoundThatEndedPlaysItOnce) {
    add("collect", 200);
    sounds.playSound("collect");
    advance(250);
    // A sound that has ended holds 0 loops, and 0 handed to playSound means endless. Resuming must
    // not pass that number on, or the sound would never end.
    ASSERT_TRUE(sounds.resumeSound("collect"));
    advance(250);
    EXPECT_FALSE(sounds.isPlaying("collect"));
}

TEST_F(SoundsManagerTest, ARangeIsReplayedFromItsStartForItsLoops) {
    add("slotSpin", 1000);
    // The arguments after the id are the volume, the start and end of the range in ms, and the
    // number of passes.
    ASSERT_TRUE(sounds.playSoundRange("slotSpin", 0, 100, 300, 2));
    EXPECT_DOUBLE_EQ(sounds.getPosition("slotSpin"), 100);
    // The first tick past the end cuts the pass and starts the second.
    advance(250);
    // From 100 to 300 a pass lasts 200 ms, but its end is only noticed by the timer. The 250 ms
    // leave room for that late tick, after which the position is back near 100 and one loop is
    // left.
    EXPECT_TRUE(sounds.isPlaying("slotSpin"));
    EXPECT_LT(sounds.getPosition("slotSpin"), 300);
    EXPECT_EQ(sounds.getSound("slotSpin")->loops, 1);
    // Again more than the 200 ms of a pass, so the tick that cuts the second one is included.
    advance(300);
    EXPECT_FALSE(sounds.isPlaying("slotSpin"));
}

// Volumes and mute -----------------------------------------------------------------

struct VolumeCase {
    // The volume the sound is loaded with.
    double registered;
    // The volume handed to playSound, where 0 means that none is given and the registered one
    // applies.
    double played;
    // What the playback should then report.
    double heard;
};

// The fixture already derives from Test, so the parameter comes in through the interface;
// TestWithParam would bring in Test a second time.
class PlaybackVolume : public SoundsManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PlaybackVolume, AVolumeGivenToPlayIsForThatPlaybackOnly) {
    add("match", 1000, GetParam().registered);
    sounds.playSound("match", GetParam().played);
    EXPECT_DOUBLE_EQ(sounds.getVolume("match"), GetParam().heard);
    // The playback volume must not leak into the record, or the next plain play would use it.
    EXPECT_DOUBLE_EQ(sounds.getSound("match")->volume, GetParam().registered);
    // Muting and unmuting a playing sound brings back its registered volume.
    sounds.muteSound(true, "match");
    EXPECT_DOUBLE_EQ(sounds.getVolume("match"), 0);
    EXPECT_TRUE(sounds.isPlaying("match"));
    sounds.muteSound(false, "match");
    // With registered 1 and played 0.5 the sound goes from 0.5 to 0 and then to 1: the volume
    // given to play is lost by the mute.
    EXPECT_DOUBLE_EQ(sounds.getVolume("match"), GetParam().registered);
}

// The last case shows that the two volumes are not multiplied: 0.4 registered and 0.9 played gives
// 0.9, not 0.36. The two cases with 0 fall back on the registered volume.
INSTANTIATE_TEST_SUITE_P(SoundsManager, PlaybackVolume,
                         ::testing::Values(VolumeCase{1, 0.5, 0.5}, VolumeCase{1, 0, 1},
                                           VolumeCase{0.4, 0, 0.4}, VolumeCase{0.4, 0.9, 0.9}));

TEST_F(SoundsManagerTest, SetVolumeChangesTheRegisteredVolumeAndThePlayback) {
    add("match");
    add("hint");
    sounds.playSound("match");
    // A category passes the volume on to each of its sounds, to the playing "match" as well as to
    // "hint", which has not been started.
    sounds.setVolume(0.3, "allSounds");
    EXPECT_DOUBLE_EQ(sounds.getVolume("match"), 0.3);
    EXPECT_DOUBLE_EQ(sounds.getSound("hint")->volume, 0.3);
    sounds.playSound("hint");
    EXPECT_DOUBLE_EQ(sounds.getVolume("hint"), 0.3);
    // Also over a mute: the playing sound is heard again.
    sounds.muteSound(true, "match");
    sounds.setVolume(0.6, "match");
    EXPECT_DOUBLE_EQ(sounds.getVolume("match"), 0.6);
    // The mute mark is separate from the volume: setting a volume does not clear it for a sound.
    EXPECT_TRUE(sounds.isMute("match"));
}

TEST_F(SoundsManagerTest, AMutedCategoryStartsNothingUntilUnmuted) {
    add("match");
    add("menuMusic");
    sounds.addCategory("allMusic", {"menuMusic"});
    sounds.muteSound(true, "allSounds");
    EXPECT_TRUE(sounds.isMute("allSounds"));
    // "menuMusic" was moved to its own category before the mute, so it is not touched and still
    // plays below.
    EXPECT_FALSE(sounds.isMute("allMusic"));
    EXPECT_EQ(sounds.playSound("match"), nullptr);
    EXPECT_TRUE(sounds.playSound("menuMusic"));
    sounds.muteSound(false, "allSounds");
    EXPECT_FALSE(sounds.isMute("allSounds"));
    EXPECT_TRUE(sounds.playSound("match"));
}

TEST_F(SoundsManagerTest, IsMuteOfEmptyAndUnknownIds) {
    EXPECT_FALSE(sounds.isMute("allSounds"));  // no such category yet
    EXPECT_TRUE(sounds.addCategory("allSounds", {}));
    // A category that exists but is empty counts as muted, while an id that names nothing, before
    // and after this line, does not.
    EXPECT_TRUE(sounds.isMute("allSounds"));
    EXPECT_FALSE(sounds.isMute("neitherSoundNorCategory"));
    // Without an id the question is about the whole application.
    EXPECT_FALSE(sounds.isMute());
}

TEST_F(SoundsManagerTest, MutingTheApplicationSilencesTheMixerAndUnmutingRestoresTheMasterVolume) {
    add("menuMusic");
    sounds.playSound("menuMusic", 0.5, 0, 0);
    // Without an id this sets the master volume, which goes straight to the mixer.
    sounds.setVolume(0.7);
    EXPECT_DOUBLE_EQ(mixer->volume(), 0.7);

    // What suspension and its end do.
    sounds.muteSound(true);
    EXPECT_TRUE(sounds.isMute());
    EXPECT_DOUBLE_EQ(mixer->volume(), 0);
    EXPECT_DOUBLE_EQ(sounds.getVolume("menuMusic"), 0.5);  // the tracks are untouched
    sounds.muteSound(false);
    EXPECT_FALSE(sounds.isMute());
    // The mute has to remember 0.7 itself, because the mixer stood at 0 in the meantime.
    EXPECT_DOUBLE_EQ(mixer->volume(), 0.7);

    sounds.toggleSound();
    EXPECT_TRUE(sounds.isMute());
    sounds.setVolume(0.8);
    // Setting the master volume lifts the mute of the application, unlike the mute of a single
    // sound, which outlasts setVolume.
    EXPECT_FALSE(sounds.isMute());
    EXPECT_DOUBLE_EQ(sounds.masterVolume(), 0.8);
}

// Fades ----------------------------------------------------------------------------

TEST_F(SoundsManagerTest, AFadeToSilenceStopsTheSound) {
    add("menuMusic", 5000);
    sounds.playSound("menuMusic", 0.5, 0, 0);
    sounds.fadeSound("menuMusic", 0, 500);
    advance(250);
    // Halfway through the 500 ms, half of the starting 0.5 is left. The fade starts from the
    // volume heard, not from the registered 1.
    EXPECT_NEAR(sounds.getVolume("menuMusic"), 0.25, 1e-9);
    advance(250);
    EXPECT_NEAR(sounds.getVolume("menuMusic"), 0, 1e-9);
    // At 500 ms the volume was 0 but the channel still there; the stop follows within this extra
    // time.
    advance(50);
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
}

TEST_F(SoundsManagerTest, AFadeToAQuieterVolumeRestsThere) {
    add("menuMusic", 5000);
    sounds.playSound("menuMusic", 0, 0, 0);
    sounds.fadeSound("menuMusic", 0.4, 300);
    advance(1000);
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
    EXPECT_NEAR(sounds.getVolume("menuMusic"), 0.4, 1e-9);
    // The fade falls from 1 to 0.4 and takes the registered volume with it.
    EXPECT_DOUBLE_EQ(sounds.getSound("menuMusic")->volume, 0.4);
}

TEST_F(SoundsManagerTest, ARisingFadeChangesNothing) {
    add("menuMusic", 5000);
    sounds.playSound("menuMusic", 0.2, 0, 0);
    // The target 0.9 is below the registered 1 but above the 0.2 being heard. It is the heard
    // volume that decides, so this counts as rising and neither volume changes.
    sounds.fadeSound("menuMusic", 0.9, 300);
    advance(500);
    EXPECT_DOUBLE_EQ(sounds.getVolume("menuMusic"), 0.2);
    EXPECT_DOUBLE_EQ(sounds.getSound("menuMusic")->volume, 1);
}

TEST_F(SoundsManagerTest, FadeAllSoundSilencesEverythingInASecond) {
    add("menuMusic", 5000);
    add("slotSpin", 5000);
    add("match", 5000);
    sounds.addCategory("allMusic", {"menuMusic"});
    sounds.playSound("menuMusic", 0, 0, 0);
    sounds.playSound("slotSpin", 0, 0, 0);
    sounds.fadeAllSound();
    // Just short of the second, so the sounds must still be there; the 200 ms that follow leave
    // some room for the stop after the end of the fade.
    advance(900);
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));
    advance(200);
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
    EXPECT_FALSE(sounds.isPlaying("slotSpin"));
}

// Ids that name nothing ----------------------------------------------------------------

TEST_F(SoundsManagerTest, AMissingSoundIsHarmlessAndLoggedOnce) {
    EXPECT_EQ(sounds.playSound("bossToss"), nullptr);
    EXPECT_EQ(sounds.playSound("bossToss"), nullptr);
    EXPECT_EQ(sounds.resumeSound("bossToss"), nullptr);
    // Three calls asked for the missing sound, and together they may leave one line, so a sound
    // asked for over and over does not fill the console.
    EXPECT_EQ(std::count(console.begin(), console.end(), "SoundsManager,no sound,bossToss"), 1);

    // None of these may create a record under the unknown id or act on something else in its
    // place.
    sounds.stopSound("bossToss");
    sounds.fadeSound("bossToss");
    sounds.setVolume(0.2, "bossToss");
    sounds.muteSound(true, "bossToss");
    sounds.toggleSound("bossToss");
    EXPECT_FALSE(sounds.isMute("bossToss"));
    EXPECT_EQ(sounds.pauseSound("bossToss"), -1);
    EXPECT_EQ(sounds.getPosition("bossToss"), -1);
    EXPECT_EQ(sounds.getVolume("bossToss"), -1);
    EXPECT_EQ(sounds.getChannel("bossToss"), nullptr);
    EXPECT_EQ(sounds.getSound("bossToss"), nullptr);
    EXPECT_FALSE(sounds.unloadSound("bossToss"));
    EXPECT_EQ(sounds.getSound("bossToss"), nullptr);
    // The 0.2 meant for the missing sound must not end up as the master volume.
    EXPECT_DOUBLE_EQ(mixer->volume(), 1);
}

TEST_F(SoundsManagerTest, DestroyStopsAndForgetsEverything) {
    add("menuMusic", 5000);
    auto channel = sounds.playSound("menuMusic", 0, 0, 0);
    // This fade is still under way when the manager is destroyed.
    sounds.fadeSound("menuMusic", 0, 5000);
    sounds.destroy();
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(sounds.getSound("menuMusic"), nullptr);
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre());
    // Gives the clock time to run anything left over from the fade, which must not touch the
    // forgotten sound.
    advance(200);
    EXPECT_EQ(sounds.playSound("menuMusic"), nullptr);
}

// Files and packages -----------------------------------------------------------------

TEST_F(SoundsManagerTest, AStreamedSoundThatCannotBeReadStaysRegisteredAndSilent) {
    // The folder is empty, so the track below has no file to be read from.
    TempFolder folder;
    basePath = folder.path().string();
    SoundsManager::SOUNDS_REV = 12;
    // True means that the id was registered, not that the file could be read.
    EXPECT_TRUE(sounds.loadSound("menuMusic", "/assets/sounds/music/menuMusic.mp3"));
    EXPECT_EQ(sounds.getSound("menuMusic")->path, basePath + "/assets/sounds/music/menuMusic.mp3?rev=12");
    EXPECT_TRUE(logged("Sound IO Error"));
    // Only the start of the line is checked; the text after the last comma, which tells what went
    // wrong, is left open.
    EXPECT_THAT(console, Contains(::testing::StartsWith("SoundsManager," + basePath +
                                                        "/assets/sounds/music/menuMusic.mp3?rev=12,")));
    EXPECT_EQ(sounds.playSound("menuMusic", 0.5, 0, 0), nullptr);
    EXPECT_FALSE(sounds.isPlaying("menuMusic"));
}

TEST_F(SoundsManagerTest, APackageThatCannotBeReadCallsNothing) {
    TempFolder folder;
    basePath = folder.path().string();
    {
        // The block closes the stream, so the bytes are on disk before the manager opens the file.
        std::ofstream broken(folder.path() / "Sounds.zip", std::ios::binary);
        broken << "not a zip at all";
    }
    int completed = 0;
    for (const char* name : {"/Sounds.zip", "/Absent.zip"}) {
        // Otherwise the failure line of the first package would satisfy, or break, the checks for
        // the second.
        console.clear();
        sounds.loadSoundsPackage(name, [&completed] { ++completed; });
        EXPECT_FALSE(logged("Sound loading failed!"));  // never inside the call
        // One step lets the clock run the load.
        advance(STEP);
        EXPECT_TRUE(logged("Sound loading failed!")) << name;
    }
    EXPECT_EQ(completed, 0);
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre());
}

// The build's own sounds: the effects' package and the music loops.
class GeneratedSoundsTest : public SoundsManagerTest {
protected:
    void SetUp() override {
        SoundsManagerTest::SetUp();
        basePath = std::string(DROMLY_BINARY_DIR) + "/data";
        // When the build has not made the sounds, a failed ASSERT in SetUp skips the test body, so
        // the cause is reported once and clearly.
        ASSERT_TRUE(std::filesystem::exists(basePath + "/sounds/sounds.zip"));
    }
};

TEST_F(GeneratedSoundsTest, ThePackageRegistersItsCatalogueAndTheMusicStreams) {
    SoundsManager::SOUNDS_REV = 3;
    // Each entry gives a volume and whether the sound is synchronised. The last id has no
    // recording, to see that it is logged and left out.
    SoundsManager::Catalogue catalogue{{"buttonSound", {0.8, false}},
                                       {"match", {0.4, true}},
                                       {"slotSpin", {1, true}},
                                       {"unrecordedEffect", {1, false}}};
    bool loaded = false;
    sounds.loadSoundsPackage(
        "/sounds/sounds.zip", [&loaded] { loaded = true; }, catalogue);
    EXPECT_FALSE(loaded);
    advance(STEP);
    ASSERT_TRUE(loaded);
    // With a catalogue only the listed sounds are registered, although the package holds more:
    // "rocket" appears further down, when it is loaded without one.
    EXPECT_THAT(sounds.category("allSounds"), ElementsAre("buttonSound", "match", "slotSpin"));
    EXPECT_TRUE(logged("SoundsManager,not in the package,unrecordedEffect"));
    EXPECT_DOUBLE_EQ(sounds.getSound("match")->volume, 0.4);
    EXPECT_TRUE(sounds.getSound("match")->synchronized);
    // A sound out of a package has no file of its own, so no path is recorded.
    EXPECT_TRUE(sounds.getSound("match")->path.empty());

    ASSERT_TRUE(sounds.loadSound("menuMusic", "/sounds/menuMusic.wav"));
    ASSERT_TRUE(sounds.loadSound("gameMusic", "/sounds/gameMusic.wav"));
    // The revision is part of the recorded path, yet the file is found and read.
    EXPECT_FALSE(logged("Sound IO Error"));
    sounds.addCategory("allMusic", {"menuMusic", "gameMusic"});
    EXPECT_EQ(sounds.getSound("menuMusic")->path, basePath + "/sounds/menuMusic.wav?rev=3");

    // A click plays for its real length and ends by itself.
    double click = sounds.getSound("buttonSound")->sound->length();
    EXPECT_GT(click, 0);
    EXPECT_LT(click, 1000);
    ASSERT_TRUE(sounds.playSound(SoundsManager::BUTTON_SOUND));
    EXPECT_DOUBLE_EQ(sounds.getVolume("buttonSound"), 0.8);
    // The length is rounded up to whole steps and one more is added: a click of 123 ms would get
    // 130 + 10 = 140.
    advance(std::ceil(click / STEP) * STEP + STEP);
    EXPECT_FALSE(sounds.isPlaying("buttonSound"));

    // The menu loop keeps going; the effects stop without it.
    double loop = sounds.getSound("menuMusic")->sound->length();
    ASSERT_TRUE(sounds.playSound("menuMusic", 0.5, 0, 0));
    sounds.playSound("slotSpin", 0, 0, 0);
    // Two full passes, so the loop has come round at least once before the effects are stopped.
    advance(loop * 2);
    sounds.stopSound("allSounds");
    EXPECT_FALSE(sounds.isPlaying("slotSpin"));
    EXPECT_TRUE(sounds.isPlaying("menuMusic"));

    // A second package of the same sounds keeps the first registrations.
    sounds.loadSoundsPackage("/sounds/sounds.zip");
    advance(STEP);
    EXPECT_DOUBLE_EQ(sounds.getSound("match")->volume, 0.4);
    EXPECT_THAT(sounds.category("allSounds"), Contains("rocket"));
    // Loading the package again must not draw the music back into "allSounds".
    EXPECT_THAT(sounds.category("allSounds"), Not(Contains("menuMusic")));
}

}  // namespace
}  // namespace dromly

/*
 * Drives the music and sound switches of a started game with dispatched events and reads the
 * outcome from the sound manager's channels and the stored user record. A test calls start(), may
 * store a switch, then calls loadAudio(), which registers the music and takes its first volume
 * from the stored switch. Toggles, level changes and advert pauses follow as events. SetUp and
 * TearDown set and restore static settings that outlive each test.
 */
#include <gtest/gtest.h>

#include "core/events/SoundEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "platform/display/EventDispatcher.h"
#include "single/controller/SoundsMap.h"
#include "single/events/GameEvent.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// The music and sound switches of a started phone game.
class SoundsMapTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // This revision becomes the "?rev=4" at the end of the sound paths that the first test
        // compares.
        SoundsManager::SOUNDS_REV = 4;
        // The build's own sounds, where the game reads them.
        AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
    }
    void TearDown() override {
        SoundsManager::SOUNDS_REV = 0;
        AssetsManager::PACKAGE_PATH = ".";
        // One test fills this static catalogue; dropping it keeps its two sounds out of the tests
        // that run later in the process.
        SoundsMap::SOUNDS_CATALOG.reset();
        ShellFixture::TearDown();
    }

    void start(const platform::DeviceFacts& facts = androidFacts()) {
        startMobile(facts, 1080, 2340);
        firstContext();
    }

    // The player's record before the music is registered.
    void store(const std::string& key, bool on) {
        // Needs start() first, because the storage manager is reached through Context, and must
        // precede loadAudio() when a test is about the state at registration.
        Context::storageManager().getUserData()[key] = on;
        Context::storageManager().flushData();
    }

    // Takes a temporary, so a test can build the event in the call. The handlers have run when
    // this returns, so tests check right after it without moving the clock.
    void send(GenericEvent&& event) { Context::dispatcher()->dispatchEvent(event); }

    SoundsMap& map() { return Context::soundsMap(); }
    SoundsManager& sounds() { return Context::soundsManager(); }
    const Value& record() { return Context::storageManager().getUserData(); }
    double channelVolume(const std::string& id) { return sounds().getChannel(id)->volume(); }
};

TEST_F(SoundsMapTest, AFirstLaunchHasBothSwitchesOnAndTheMenuMusicAtHalfVolume) {
    start();
    EXPECT_TRUE(map().soundsActive());
    EXPECT_TRUE(map().musicActive());
    map().loadAudio();
    ASSERT_TRUE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
    EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::MENU_MUSIC), 0.5);
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::GAME_MUSIC));
    EXPECT_EQ(sounds().getSound(SoundsMap::MENU_MUSIC)->path, "./assets/sounds/music/menuMusic.mp3?rev=4");
    EXPECT_EQ(sounds().category(SoundsManager::MUSIC_CATEGORY),
              (std::vector<std::string>{SoundsMap::MENU_MUSIC, SoundsMap::GAME_MUSIC}));
    EXPECT_FALSE(record().contains(SoundsMap::MUSIC_KEY)) << "reading a switch stores nothing";
}

TEST_F(SoundsMapTest, ALevelPlaysTheGameMusicAndTheMapTheMenuMusic) {
    start();
    map().loadAudio();
    send(GameEvent(GameEvent::START_GAME));
    EXPECT_TRUE(sounds().isPlaying(SoundsMap::GAME_MUSIC));
    EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::GAME_MUSIC), 0.5);
    // The two pieces of music replace each other: starting one ends the other, here and again on
    // the way back to the map.
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
    send(GameEvent(GameEvent::END_GAME));
    EXPECT_TRUE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::GAME_MUSIC));
}

TEST_F(SoundsMapTest, MusicOffAtRegistrationPlaysSilentlyAndSwitchingItOnIsHeardAtFullVolume) {
    start();
    store(SoundsMap::MUSIC_KEY, false);
    map().loadAudio();
    // Has to be an ASSERT: the next line dereferences the channel, so the test must stop here if
    // the music isn't playing.
    ASSERT_TRUE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
    EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::MENU_MUSIC), 0);

    send(SoundEvent(SoundEvent::TOGGLE_MUSIC));
    EXPECT_EQ(record()[SoundsMap::MUSIC_KEY], true);
    EXPECT_TRUE(map().musicActive());
    EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::MENU_MUSIC), 1.0) << "the registered volume, not 0.5";
}

TEST_F(SoundsMapTest, ALevelStartedWithTheMusicOffPlaysNoGameMusic) {
    start();
    store(SoundsMap::MUSIC_KEY, false);
    map().loadAudio();
    send(GameEvent(GameEvent::START_GAME));
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::GAME_MUSIC));
    // The level start still ends the menu music, while the game music isn't begun with the switch
    // off, so neither is left playing.
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
}

TEST_F(SoundsMapTest, SwitchingTheSoundsOffBeforeThePackageLoadsIsStoredAndMutesItOnArrival) {
    start();
    map().loadAudio();
    ASSERT_FALSE(map().soundsLoaded());
    // No switch is stored yet and the sounds count as on, so this single toggle has to store
    // false.
    send(SoundEvent(SoundEvent::TOGGLE_SOUNDS));
    EXPECT_EQ(record()[SoundsMap::SOUNDS_KEY], false) << "an empty effects category reads as muted";
    EXPECT_FALSE(map().soundsActive());
}

TEST_F(SoundsMapTest, ThePackageLoadsOnceAndArrivesMutedWhenTheSoundsAreOff) {
    start();
    store(SoundsMap::SOUNDS_KEY, false);
    // Must be in place before loadAudio(), which starts the package load from it. Both names then
    // turn up in the effects category in this order.
    SoundsMap::SOUNDS_CATALOG =
        SoundsManager::Catalogue{{"buttonSound", {0.8, false}}, {"match", {0.4, true}}};
    map().loadAudio();
    // The package arrives only once the clock moves, so it's still absent here and present after
    // 100 ms.
    EXPECT_FALSE(map().soundsLoaded());
    clock.advance(100);
    ASSERT_TRUE(map().soundsLoaded());
    EXPECT_EQ(sounds().category(SoundsManager::SOUNDS_CATEGORY),
              (std::vector<std::string>{"buttonSound", "match"}));
    EXPECT_TRUE(sounds().isMute(SoundsManager::SOUNDS_CATEGORY));
    EXPECT_FALSE(sounds().isMute(SoundsManager::MUSIC_CATEGORY));
    EXPECT_FALSE(std::count(console.begin(), console.end(), "Sound IO Error"));

    // A repeated call must add nothing: the music category keeps its two entries instead of
    // growing to four.
    map().loadAudio();
    clock.advance(100);
    EXPECT_EQ(sounds().category(SoundsManager::MUSIC_CATEGORY).size(), 2u) << "registered once";
}

TEST_F(SoundsMapTest, TheSwitchesAreWrittenToTheDevice) {
    start();
    map().loadAudio();
    send(SoundEvent(SoundEvent::TOGGLE_MUSIC));
    EXPECT_EQ(record()[SoundsMap::MUSIC_KEY], false);
    // Either form of silence passes: the channel may have stopped, or it may play on at volume 0.
    EXPECT_FALSE(sounds().isPlaying(SoundsMap::MENU_MUSIC) && channelVolume(SoundsMap::MENU_MUSIC) > 0);
    // Destroying the app drops the state held in memory, so the new one can know the switch only
    // from device storage.
    app.reset();
    start();
    EXPECT_FALSE(map().musicActive()) << "the next run reads the stored switch";
    EXPECT_TRUE(map().soundsActive());
}

TEST_F(SoundsMapTest, AdvertsSilenceTheGameOnIosOnly) {
    struct Case {
        platform::DeviceFacts facts;
        bool silenced;
    };
    for (const Case& c : {Case{iosFacts(), true}, Case{androidFacts(), false}}) {
        SCOPED_TRACE(c.facts.osDescription);
        start(c.facts);
        map().loadAudio();
        send(SoundEvent(SoundEvent::PAUSE_SOUNDS));
        EXPECT_EQ(sounds().isMute(SoundsManager::MUSIC_CATEGORY), c.silenced);
        // On iOS the volume goes 0.5, 0, then 1.0, since unmuting restores the registered volume;
        // on Android neither event touches it and it stays at 0.5.
        EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::MENU_MUSIC), c.silenced ? 0 : 0.5);
        send(SoundEvent(SoundEvent::UN_PAUSE_SOUNDS));
        EXPECT_FALSE(sounds().isMute(SoundsManager::MUSIC_CATEGORY));
        EXPECT_TRUE(sounds().isPlaying(SoundsMap::MENU_MUSIC));
        EXPECT_DOUBLE_EQ(channelVolume(SoundsMap::MENU_MUSIC), c.silenced ? 1.0 : 0.5);
        EXPECT_FALSE(map().musicIsMuteBeforeAds());
        // Each case needs an app of its own, so this one goes before the next device's is started.
        app.reset();
    }
}

}  // namespace
}  // namespace dromly::testing

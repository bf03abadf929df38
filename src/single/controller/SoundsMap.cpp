/*
 * Keeps one of two looping tracks playing to suit the screen, and mutes or unmutes the music and
 * effects categories to match two switches in the stored user record. Loading registers the
 * tracks, fetches the effects package and applies the switches. After that, bus events drive
 * everything: level start and end swap tracks, toggles change a category and then store the
 * result, and advert pauses mute both categories without touching the record.
 */
#include "single/controller/SoundsMap.h"

#include <utility>

#include "core/events/SoundEvent.h"
#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

SoundsMap::SoundsMap(platform::EventDispatcher& bus, SoundsManager& sounds, StorageManager& storage)
    : _sounds(sounds), _storage(storage) {
    bus.addEventListener(GameEvent::START_GAME, this, &SoundsMap::onStartGame);
    bus.addEventListener(GameEvent::END_GAME, this, &SoundsMap::onEndGame);
    bus.addEventListener(SoundEvent::TOGGLE_MUSIC, this, &SoundsMap::onToggleMusic);
    bus.addEventListener(SoundEvent::TOGGLE_SOUNDS, this, &SoundsMap::onToggleSounds);
    bus.addEventListener(SoundEvent::PAUSE_SOUNDS, this, &SoundsMap::onPauseSounds);
    bus.addEventListener(SoundEvent::UN_PAUSE_SOUNDS, this, &SoundsMap::onUnPauseSounds);
}

void SoundsMap::loadAudio(bool music, bool sounds, std::function<void()> settled) {
    if (music)
        registerMusic();
    // With `sounds` false, `settled` runs at once, even while an earlier call is still loading the
    // package.
    if (!sounds || _soundsLoaded) {
        // Loaded before the player's record was read: its switch counts now.
        if (sounds && !soundsActive())
            _sounds.muteSound(true, SoundsManager::SOUNDS_CATEGORY);
        if (settled)
            settled();
        return;
    }
    // Queued before the loading check, so a caller arriving during a running load is still told
    // when that load ends.
    if (settled)
        _whenSettled.push_back(std::move(settled));
    if (_soundsLoading)
        return;
    _soundsLoading = true;
    // The load may finish after this object is gone, so the lifetime is checked before any member
    // is touched.
    auto done = [this, life = lifetime()](bool loaded) {
        if (!life.alive())
            return;
        // Both flags are settled before the callbacks run: one that calls `loadAudio` again starts
        // a new load after a failure, or is answered at once after a success.
        _soundsLoading = false;
        _soundsLoaded = loaded;
        if (loaded && !soundsActive())
            _sounds.muteSound(true, SoundsManager::SOUNDS_CATEGORY);
        // The list is emptied first, so a callback can queue another without disturbing this loop.
        for (auto& call : std::exchange(_whenSettled, {}))
            call();
    };
    _sounds.loadSoundsPackage(
        SOUNDS_PACKAGE, [done] { done(true); }, SOUNDS_CATALOG, [done] { done(false); });
}

void SoundsMap::registerMusic() {
    // A second registration is refused by the sound manager and changes
    // nothing; the tracks are filed under the music again all the same.
    for (const std::string& id : {MENU_MUSIC, GAME_MUSIC})
        _sounds.loadSound(id, MUSIC_FOLDER + id + MUSIC_EXTENSION);
    _sounds.addCategory(SoundsManager::MUSIC_CATEGORY, {MENU_MUSIC, GAME_MUSIC});
    // Starting comes before muting because `startTrack` turns away a muted id.
    updateMusic();
    // With the music off the track just started plays on in silence, so
    // switching it on later makes it heard where it stands.
    if (!musicActive())
        _sounds.muteSound(true, SoundsManager::MUSIC_CATEGORY);
}

void SoundsMap::updateMusic() {
    // Before the context exists there is no game model to ask, so the menu track is chosen.
    const bool inLevel = Context::hasInstance() && Context::gameModel().started();
    startTrack(inLevel ? GAME_MUSIC : MENU_MUSIC);
}

void SoundsMap::startTrack(const std::string& id) {
    if (_sounds.isPlaying(id) || _sounds.isMute(id))
        return;
    // Loops of 0: the track plays until it is stopped.
    if (_sounds.playSound(id, MUSIC_VOLUME, 0, 0))
        LogUtil::log("SoundsMap", "playing", id);
}

bool SoundsMap::storedSwitch(const std::string& key) const {
    const platform::Value& record = _storage.getUserData();
    auto found = record.find(key);
    if (found == record.end() || found->is_null())
        return true;
    return ValueConvert::truthy(*found);
}

bool SoundsMap::soundsActive() const {
    return storedSwitch(SOUNDS_KEY);
}

bool SoundsMap::musicActive() const {
    return storedSwitch(MUSIC_KEY);
}

// Call this after the category has changed. Music just unmuted gives `isMute` false, so true is
// stored, meaning on.
void SoundsMap::storeSwitch(const std::string& key, const std::string& category) {
    // Read back from the category: one that holds nothing counts as muted.
    _storage.getUserData()[key] = !_sounds.isMute(category);
    _storage.flushData();
}

// With the music muted, `startTrack` does nothing but the old track still stops, so none may be
// playing until `onToggleMusic` calls `updateMusic`.
void SoundsMap::onStartGame(platform::Event&) {
    startTrack(GAME_MUSIC);
    _sounds.stopSound(MENU_MUSIC);
}

void SoundsMap::onEndGame(platform::Event&) {
    startTrack(MENU_MUSIC);
    _sounds.stopSound(GAME_MUSIC);
}

void SoundsMap::onToggleMusic(platform::Event&) {
    _sounds.toggleSound(SoundsManager::MUSIC_CATEGORY);
    storeSwitch(MUSIC_KEY, SoundsManager::MUSIC_CATEGORY);
    updateMusic();
}

void SoundsMap::onToggleSounds(platform::Event&) {
    _sounds.toggleSound(SoundsManager::SOUNDS_CATEGORY);
    storeSwitch(SOUNDS_KEY, SoundsManager::SOUNDS_CATEGORY);
}

bool SoundsMap::pausesForAdverts() {
    return ViewUtil::getPlatform() == ViewUtil::IOS_SYSTEM;
}

// Reads the stored switches, not the sound manager, whose categories are already muted during an
// advert.
void SoundsMap::noteSwitchesBeforeAds() {
    _musicIsMuteBeforeAds = !musicActive();
    _soundIsMuteBeforeAds = !soundsActive();
}

void SoundsMap::onPauseSounds(platform::Event&) {
    if (!pausesForAdverts())
        return;
    noteSwitchesBeforeAds();
    _sounds.muteSound(true, SoundsManager::MUSIC_CATEGORY);
    _sounds.muteSound(true, SoundsManager::SOUNDS_CATEGORY);
}

void SoundsMap::onUnPauseSounds(platform::Event&) {
    if (!pausesForAdverts())
        return;
    // Read afresh on resuming: with music stored as false and sounds as true, music stays muted
    // and effects return.
    noteSwitchesBeforeAds();
    _sounds.muteSound(_musicIsMuteBeforeAds, SoundsManager::MUSIC_CATEGORY);
    _sounds.muteSound(_soundIsMuteBeforeAds, SoundsManager::SOUNDS_CATEGORY);
}

}  // namespace dromly

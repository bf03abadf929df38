#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/SoundsManager.h"
#include "platform/signal/Lifetime.h"

namespace platform {
class Event;
class EventDispatcher;
}  // namespace platform

namespace dromly {

class StorageManager;

// Which music plays, and the player's two switches: music and effect
// sounds. The switches live in the active user's record, so they follow the
// player from account to account (the sign-in copies them over). Menu music
// plays on the map and the menus, game music while a level is played.
class SoundsMap {
public:
    static inline const std::string MENU_MUSIC = "menuMusic";
    static inline const std::string GAME_MUSIC = "gameMusic";
    static inline const std::string SOUNDS_KEY = "sounds";
    static inline const std::string MUSIC_KEY = "music";
    static inline const std::string MUSIC_FOLDER = "/assets/sounds/music/";
    static inline const std::string MUSIC_EXTENSION = ".mp3";
    // The effects' sound library package.
    static inline const std::string SOUNDS_PACKAGE = "/assets/sounds/Sounds.zip";
    // The volume a track starts at; the start-up settings lower it.
    static inline double MUSIC_VOLUME = 1;
    // Every effect's volume and synchronisation, from the game data.
    static inline std::optional<SoundsManager::Catalogue> SOUNDS_CATALOG;

    // Listens on the bus for the whole run.
    SoundsMap(platform::EventDispatcher& bus, SoundsManager& sounds, StorageManager& storage);
    SoundsMap(const SoundsMap&) = delete;
    SoundsMap& operator=(const SoundsMap&) = delete;

    // Registers the two tracks and starts the right one; loads the effects'
    // package until one load has succeeded, and mutes the effects when the
    // player's record has them off. `settled` runs once the effects are in
    // or their package failed to load (at once when they are in).
    void loadAudio(bool music = true, bool sounds = true, std::function<void()> settled = {});

    // The player's switches; on while the record does not hold them.
    bool soundsActive() const;
    bool musicActive() const;
    bool soundsLoaded() const { return _soundsLoaded; }
    bool musicIsMuteBeforeAds() const { return _musicIsMuteBeforeAds; }
    bool soundIsMuteBeforeAds() const { return _soundIsMuteBeforeAds; }

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    void registerMusic();
    // Starts the track the current screen calls for.
    void updateMusic();
    void startTrack(const std::string& id);
    bool storedSwitch(const std::string& key) const;
    void storeSwitch(const std::string& key, const std::string& category);

    void onStartGame(platform::Event& event);
    void onEndGame(platform::Event& event);
    void onToggleMusic(platform::Event& event);
    void onToggleSounds(platform::Event& event);
    void onPauseSounds(platform::Event& event);
    void onUnPauseSounds(platform::Event& event);
    // Adverts silence the game only on iOS devices.
    static bool pausesForAdverts();
    void noteSwitchesBeforeAds();

    SoundsManager& _sounds;
    StorageManager& _storage;
    bool _soundsLoaded = false;
    bool _soundsLoading = false;
    // Waiting for the effects' package to be in or to fail.
    std::vector<std::function<void()>> _whenSettled;
    bool _musicIsMuteBeforeAds = false;
    bool _soundIsMuteBeforeAds = false;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

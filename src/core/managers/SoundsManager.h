#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/managers/GameSound.h"
#include "platform/clock/Timer.h"
#include "platform/signal/Lifetime.h"

namespace platform {
class Clock;
class Mixer;
class SoundPackage;
}  // namespace platform

namespace dromly {

// The one registry of named sounds: every effect and music track is
// registered under its id and played, stopped, muted and faded by it. Ids
// are grouped into categories so a whole group (all effects, all music) can
// be muted or stopped at once; the empty id stands for the whole
// application, which is the mixer's global volume. Which track plays when is
// the music switches' business, not this one's.
//
// Nothing here raises an error: an id that names nothing plays nothing and
// gives -1, false or none, and load failures only write a console line.
class SoundsManager {
public:
    static inline const std::string SOUNDS_CATEGORY = "allSounds";
    static inline const std::string MUSIC_CATEGORY = "allMusic";
    static inline const std::string BUTTON_SOUND = "buttonSound";
    // Period of the range-and-fade timer, in ms.
    static inline const double TIMER_STEP = 50;
    // A loop count this high plays for as long as anyone will listen.
    static inline const int ENDLESS_LOOPS = 99999;
    // Appended to every sound address as "?rev="; 0 appends nothing.
    static inline std::int32_t SOUNDS_REV = 0;

    // How one sound of a package is registered.
    struct CatalogueEntry {
        double volume = 1;
        bool synch = false;
    };
    using Catalogue = std::map<std::string, CatalogueEntry>;
    using Channel = std::shared_ptr<platform::SoundChannel>;
    // The prefix of every sound address (the asset base path).
    using BasePath = std::function<std::string()>;

    // The clock runs the range-and-fade timer and the package loads. The
    // runtime's mixer comes from the shell; a manager made without one plays
    // on silent virtual time of its own.
    SoundsManager(platform::Clock& clock, std::shared_ptr<platform::Mixer> mixer, BasePath basePath);
    ~SoundsManager();
    SoundsManager(const SoundsManager&) = delete;
    SoundsManager& operator=(const SoundsManager&) = delete;

    // `address` is below the base path; the sound is read at once and a
    // failure leaves it registered and silent ("Sound IO Error").
    bool loadSound(const std::string& id, const std::string& address, double volume = 1, bool synch = false);
    // A sound made from a package's definition.
    bool loadSound(const std::string& id, std::shared_ptr<platform::Sound> sound, double volume = 1,
                   bool synch = false);
    // Reads the package at `path` (below the base path) on a later step of
    // the clock, registers its sounds and then calls `onComplete`; a package
    // that cannot be read writes "Sound loading failed!" and calls `onFailed`.
    void loadSoundsPackage(const std::string& path, std::function<void()> onComplete = {},
                           std::optional<Catalogue> catalogue = {}, std::function<void()> onFailed = {});
    // Registers the sounds of a package already at hand: the catalogue's
    // names with their settings, else every sound it defines at volume 1,
    // unsynchronised. Names already registered keep their first sound.
    void addSoundsPackage(const platform::SoundPackage& package, const std::optional<Catalogue>& catalogue);
    bool unloadSound(const std::string& id);
    // Moves the ids into the category, creating it when absent.
    bool addCategory(const std::string& categoryId, const std::vector<std::string>& ids);

    // A volume of 0 plays at the registered volume; loops of 0 or less are
    // endless. None when nothing starts.
    Channel playSound(const std::string& id, double volume = 0, double offset = 0, int loops = 1);
    Channel playSoundRange(const std::string& id, double volume = 0, double start = 0, double end = -1,
                           int loops = 1);
    // The position the sound was paused at, or -1 when it was not playing.
    double pauseSound(const std::string& id);
    Channel resumeSound(const std::string& id);
    // A sound or every sound of a category.
    void stopSound(const std::string& id);
    void stopAllSounds();
    void fadeSound(const std::string& id, double volume = 0, double duration = 1000);
    void fadeAllSound();

    // The empty id is the whole application.
    void setVolume(double volume, const std::string& id = {});
    void muteSound(bool mute, const std::string& id = {});
    bool isMute(const std::string& id = {}) const;
    void toggleSound(const std::string& id = {});

    double getPosition(const std::string& id) const;
    Channel getChannel(const std::string& id) const;
    const GameSound* getSound(const std::string& id) const;
    double getVolume(const std::string& id) const;
    bool isPlaying(const std::string& id) const;
    // The ids filed under a category, in order; empty when there is none.
    std::vector<std::string> category(const std::string& categoryId) const;
    double masterVolume() const { return _masterVolume; }
    platform::Mixer& mixer() { return *_mixer; }

    void destroy();

private:
    void addSound(const std::string& id, GameSound record);
    GameSound* find(const std::string& id);
    const std::vector<std::string>* findCategory(const std::string& id) const;
    // Runs `action` on the sound, or on every sound of the category.
    void forEachSound(const std::string& id, const std::function<void(GameSound&)>& action);
    void stop(GameSound& sound);
    void fade(GameSound& sound, double volume, double duration);
    void setSoundVolume(GameSound& sound, double volume);
    void muteOne(GameSound& sound, bool mute);
    void onEnded(const std::string& id, const platform::SoundChannel* channel);
    void onTick();
    void startTimer();
    std::string completePath(const std::string& address) const;
    void reportMissing(const std::string& id);

    platform::Clock& _clock;
    std::shared_ptr<platform::Mixer> _mixer;
    BasePath _basePath;
    std::map<std::string, GameSound> _sounds;
    std::map<std::string, std::vector<std::string>> _categories;
    double _masterVolume = 1;
    platform::Timer _timer;
    // Missing ids already written to the console, so a busy effect does not
    // fill it.
    std::set<std::string> _reportedMissing;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

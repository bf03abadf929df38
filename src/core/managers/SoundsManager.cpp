/*
 * Plays sounds by id through a mixer and keeps a record for each: its volume, range, remaining
 * repetitions and the channel of its current playback. loadSound() and the sound packages fill the
 * records, playSoundRange() starts a channel and stores it, and stop() clears it again, be it on
 * request, on the channel's end notice or from the timer. That timer drives onTick(), which steps
 * the fades and enforces the range ends. Stopping, fading, volume and muting take a sound id or a
 * category id and reach the records through forEachSound(). A sound has to be loaded before it can
 * be played.
 */
#include "core/managers/SoundsManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "platform/assets/DataLoader.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundPackage.h"
#include "platform/clock/Clock.h"

namespace dromly {

namespace {

// Slack for volumes reached by repeated subtraction: ten steps of 0.1 down from 1 leave about
// 1.4e-16 instead of 0, which would otherwise cost the fade another tick.
constexpr double FADE_TOLERANCE = 1e-9;

// Sounds are read from the device: the revision query only tells caches
// apart and is no part of the file name, and a relative address is inside
// the application package, as for every other asset.
std::string fileOf(const std::string& address) {
    // The fallback cuts the address at the first '?'. Without one, find() gives npos and substr()
    // keeps the whole address.
    return platform::DataLoader::localPath(address, AssetsManager::PACKAGE_PATH)
        .value_or(address.substr(0, address.find('?')));
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The empty braces make the end-of-stream iterator. An empty file thus gives an empty vector,
    // while one that cannot be opened gives nullopt.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

SoundsManager::SoundsManager(platform::Clock& clock, std::shared_ptr<platform::Mixer> mixer,
                             BasePath basePath)
    : _clock(clock), _mixer(std::move(mixer)), _basePath(std::move(basePath)), _timer(clock, TIMER_STEP) {
    _timer.onTick().add([this] { onTick(); }, _lifetime.ref());
    if (!_mixer) {
        // Silence that still keeps time, so playbacks end and ranges and
        // fades work as with a device.
        _mixer = std::make_shared<platform::NullMixer>();
        // The frame time is in seconds and is handed on in milliseconds: a frame of 0.016 advances
        // the mixer by 16.
        _clock.onFrame().add([this](double seconds) { _mixer->update(seconds * 1000.0); }, _lifetime.ref());
    }
}

SoundsManager::~SoundsManager() {
    // destroy() detaches the end handlers of the recorded channels. Channels no longer recorded
    // keep theirs, and these find the lifetime ended and do nothing.
    destroy();
    _lifetime.end();
}

// Registration ------------------------------------------------------------------

bool SoundsManager::loadSound(const std::string& id, const std::string& address, double volume, bool synch) {
    // Sound and category ids share one namespace, because forEachSound() accepts either. An id
    // already taken is turned down and its first owner stays.
    if (id.empty() || _categories.contains(id) || _sounds.contains(id))
        return false;
    std::string path = completePath(address);
    auto sound = _mixer->loadSound(fileOf(path));
    // A failed load is logged but still registered: the id is taken and the call returns true.
    if (sound->failed()) {
        LogUtil::log("Sound IO Error");
        LogUtil::log("SoundsManager", path, sound->error());
    }
    GameSound record;
    record.path = std::move(path);
    record.sound = std::move(sound);
    record.volume = volume;
    record.synchronized = synch;
    addSound(id, std::move(record));
    return true;
}

bool SoundsManager::loadSound(const std::string& id, std::shared_ptr<platform::Sound> sound, double volume,
                              bool synch) {
    if (id.empty() || !sound || _categories.contains(id) || _sounds.contains(id))
        return false;
    GameSound record;
    record.sound = std::move(sound);
    record.volume = volume;
    record.synchronized = synch;
    addSound(id, std::move(record));
    return true;
}

// Every sound also stands in the category of all sounds.
void SoundsManager::addSound(const std::string& id, GameSound record) {
    _sounds.emplace(id, std::move(record));
    addCategory(SOUNDS_CATEGORY, {id});
}

void SoundsManager::loadSoundsPackage(const std::string& path, std::function<void()> onComplete,
                                      std::optional<Catalogue> catalogue, std::function<void()> onFailed) {
    // The package arrives like any download would: never inside this call.
    _clock.callLater(
        0,
        [this, address = completePath(path), onComplete = std::move(onComplete),
         catalogue = std::move(catalogue), onFailed = std::move(onFailed)] {
            auto bytes = readFile(fileOf(address));
            std::string why = bytes ? std::string() : "cannot open " + fileOf(address);
            std::optional<platform::SoundPackage> package;
            if (bytes) {
                package.emplace(*bytes);
                // An empty `why` is the sign of success for both steps, opening the file and
                // reading the package.
                why = package->error();
            }
            if (!why.empty()) {
                LogUtil::log("Sound loading failed!");
                LogUtil::log("SoundsManager", address, why);
                if (onFailed)
                    onFailed();
                return;
            }
            // Registered before onComplete runs, so the callback can play the new sounds at once.
            addSoundsPackage(*package, catalogue);
            if (onComplete)
                onComplete();
        },
        _lifetime.ref());
}

void SoundsManager::addSoundsPackage(const platform::SoundPackage& package,
                                     const std::optional<Catalogue>& catalogue) {
    // Without a catalogue, each sound in the package is registered at volume 1 and unsynchronised.
    // With one, only the listed names are, each with its own volume and synch flag.
    if (!catalogue) {
        for (const std::string& name : package.names())
            loadSound(name, package.makeSound(name, *_mixer), 1, false);
        return;
    }
    for (const auto& [name, entry] : *catalogue) {
        if (!package.defines(name)) {
            LogUtil::log("SoundsManager", "not in the package", name);
            continue;
        }
        loadSound(name, package.makeSound(name, *_mixer), entry.volume, entry.synch);
    }
}

bool SoundsManager::unloadSound(const std::string& id) {
    GameSound* sound = find(id);
    if (!sound)
        return false;
    // Stopped while the record still exists, so the channel does not play on with a handler for an
    // erased sound. The id stays in its category list, where forEachSound() skips it for want of a
    // record.
    stop(*sound);
    _sounds.erase(id);
    return true;
}

bool SoundsManager::addCategory(const std::string& categoryId, const std::vector<std::string>& ids) {
    if (_sounds.contains(categoryId))
        return false;
    // Creates the category on first use; a known one is extended, not replaced.
    auto& target = _categories[categoryId];
    for (const std::string& id : ids) {
        // The id is taken off every list, the target's own included, before it is appended, so
        // filing it twice leaves a single entry.
        for (auto& [name, list] : _categories)
            std::erase(list, id);
        target.push_back(id);
    }
    return true;
}

// Playback ------------------------------------------------------------------------

SoundsManager::Channel SoundsManager::playSound(const std::string& id, double volume, double offset,
                                                int loops) {
    // An end of -1 means no range: the sound runs to its own end and needs no timer.
    return playSoundRange(id, volume, offset, -1, loops);
}

SoundsManager::Channel SoundsManager::playSoundRange(const std::string& id, double volume, double start,
                                                     double end, int loops) {
    GameSound* sound = find(id);
    if (!sound) {
        reportMissing(id);
        return nullptr;
    }
    // A synchronised sound has one followed playback at a time. A second request gets the running
    // channel, with its volume, range and repetitions left as they are, even when the sound is
    // muted.
    if (sound->synchronized && sound->channel)
        return sound->channel;
    if (sound->muted)
        return nullptr;
    sound->start = start;
    sound->end = end;
    // Zero or a negative count asks for endless repetition, which is why resumeSound() never
    // passes less than 1.
    sound->loops = loops > 0 ? loops : ENDLESS_LOOPS;
    // A fade left over from the previous playback must not go on stepping the new channel down.
    sound->fading = 0;
    Channel channel = sound->sound->play(start, static_cast<int>(sound->loops));
    if (!channel)
        return nullptr;
    // An older playback of an unsynchronised sound plays on unfollowed; its
    // end notice then names a channel that is no longer the recorded one.
    sound->channel = channel;
    // The handler holds a raw pointer because a shared one would let the channel keep itself alive
    // through its own handler. onEnded() only compares the pointer and never follows it.
    channel->setEndHandler([this, id, raw = channel.get(), alive = _lifetime.ref()] {
        if (alive.alive())
            onEnded(id, raw);
    });
    // A volume of 0 stands for the recorded one; resumeSound() and the range repeats in onTick()
    // rely on this.
    channel->setVolume(volume != 0 ? volume : sound->volume);
    if (end != -1)
        startTimer();
    return channel;
}

double SoundsManager::pauseSound(const std::string& id) {
    GameSound* sound = find(id);
    if (!sound || !sound->channel)
        return -1;
    // Done by hand rather than through stop(), which would reset the position to 0 and use up a
    // repetition. The position is read while the channel is still at hand.
    sound->position = sound->channel->position();
    sound->channel->setEndHandler(nullptr);
    sound->channel->stop();
    sound->channel = nullptr;
    return sound->position;
}

SoundsManager::Channel SoundsManager::resumeSound(const std::string& id) {
    GameSound* sound = find(id);
    if (!sound) {
        reportMissing(id);
        return nullptr;
    }
    // A sound that ended by itself has no repetitions left; resuming it plays
    // it once rather than for ever.
    int loops = std::max(1, static_cast<int>(sound->loops));
    // After a pause the position is where the sound was halted; after stop() it is 0, so the sound
    // begins anew. The recorded end is passed on, so a range still ends where it did.
    return playSoundRange(id, 0, sound->position, sound->end, loops);
}

void SoundsManager::stopSound(const std::string& id) {
    forEachSound(id, [this](GameSound& sound) { stop(sound); });
}

void SoundsManager::stopAllSounds() {
    for (auto& [id, sound] : _sounds)
        stop(sound);
}

void SoundsManager::stop(GameSound& sound) {
    if (!sound.channel)
        return;
    // Detached first, so that stopping the channel cannot come back through onEnded() and use up a
    // second repetition.
    sound.channel->setEndHandler(nullptr);
    sound.channel->stop();
    sound.channel = nullptr;
    sound.position = 0;
    // onTick() reads this count after a range ends. Started with 3 repetitions, a range goes on
    // with 2, then with 1, and at 0 it stays stopped: three rounds in all.
    sound.loops -= 1;
}

void SoundsManager::onEnded(const std::string& id, const platform::SoundChannel* channel) {
    GameSound* sound = find(id);
    // The record may be gone, or may hold a newer channel, by the time an older playback ends;
    // neither case may stop anything.
    if (sound && sound->channel.get() == channel)
        stop(*sound);
}

// Fades and ranges ----------------------------------------------------------------

void SoundsManager::fadeSound(const std::string& id, double volume, double duration) {
    if (!find(id) && !findCategory(id))
        return;
    forEachSound(id, [this, volume, duration](GameSound& sound) { fade(sound, volume, duration); });
    startTimer();
}

void SoundsManager::fadeAllSound() {
    for (auto& [id, sound] : _sounds)
        fade(sound, 0, 1000);
    if (!_sounds.empty())
        startTimer();
}

void SoundsManager::fade(GameSound& sound, double volume, double duration) {
    if (!sound.channel)
        return;
    // Starts from what the channel plays at, which can differ from the recorded volume when
    // playSoundRange() was given its own. If TIMER_STEP were 50, a fade from 1 to 0.2 over 400
    // would step by 0.8 * 50 / 400 = 0.1 and take eight ticks.
    double current = sound.channel->volume();
    // A step per tick that reaches the target after `duration`; a duration
    // of nothing gets there on the next tick.
    double step = duration > 0 ? (current - volume) * TIMER_STEP / duration : current - volume;
    if (step <= 0)
        return;  // only fading down is a fade
    // onTick() takes the target of the fade from here.
    sound.volume = volume;
    sound.fading = step;
}

void SoundsManager::onTick() {
    // stop() and playSoundRange() change records but neither add nor remove them, so the loop
    // stays valid while it calls them.
    for (auto& [id, sound] : _sounds) {
        if (!sound.channel)
            continue;
        if (sound.fading > 0) {
            double current = sound.channel->volume();
            if (current <= 0) {
                stop(sound);
                continue;
            }
            // Steps that miss the target by a rounding error still land on
            // it. A fade to silence ends at 0 and stops on the next tick; a
            // fade to a quieter volume rests there and the sound plays on.
            double next = current - sound.fading;
            bool reached = next <= sound.volume + FADE_TOLERANCE;
            // Setting the target itself also keeps a step from overshooting: with a target of 0.2
            // and a next value of 0.15, the channel gets 0.2.
            sound.channel->setVolume(reached ? sound.volume : next);
            if (reached && sound.volume > 0)
                sound.fading = 0;
        }
        // Checked once per tick, so playback can run a little past the end before it is cut.
        if (sound.end != -1 && sound.channel->position() > sound.end) {
            stop(sound);
            // stop() has just cleared the channel, so a synchronised sound gets a new playback
            // here instead of the old channel. The volume of 0 picks the recorded one.
            if (sound.loops > 0)
                playSoundRange(id, 0, sound.start, sound.end, static_cast<int>(sound.loops));
        }
    }
}

void SoundsManager::startTimer() {
    // A running timer is left alone, so a new range or fade does not disturb those already being
    // stepped.
    if (!_timer.running())
        _timer.start();
}

// Volume and mute -----------------------------------------------------------------

void SoundsManager::setVolume(double volume, const std::string& id) {
    if (id.empty()) {
        // Remembered apart from the mixer, whose own volume is 0 during a master mute. Setting a
        // volume above 0 here ends such a mute.
        _masterVolume = volume;
        _mixer->setVolume(volume);
        return;
    }
    forEachSound(id, [this, volume](GameSound& sound) { setSoundVolume(sound, volume); });
}

void SoundsManager::setSoundVolume(GameSound& sound, double volume) {
    // During a fade this moves target and channel together, so the next tick counts the target as
    // reached; at 0 that tick stops the sound.
    sound.volume = volume;
    if (sound.channel)
        sound.channel->setVolume(volume);
}

void SoundsManager::muteSound(bool mute, const std::string& id) {
    if (id.empty()) {
        _mixer->setVolume(mute ? 0 : _masterVolume);
        return;
    }
    forEachSound(id, [this, mute](GameSound& sound) { muteOne(sound, mute); });
}

void SoundsManager::muteOne(GameSound& sound, bool mute) {
    // A muted sound keeps playing at 0, and its recorded volume is left alone so that unmuting can
    // bring it back. The flag makes playSoundRange() refuse new playbacks meanwhile.
    if (sound.channel)
        sound.channel->setVolume(mute ? 0 : sound.volume);
    sound.muted = mute;
}

bool SoundsManager::isMute(const std::string& id) const {
    // A master mute has no flag of its own, so a master volume set to 0 also reads as muted.
    if (id.empty())
        return _mixer->volume() == 0;
    if (auto found = _sounds.find(id); found != _sounds.end())
        return found->second.muted;
    const auto* list = findCategory(id);
    if (!list)
        return false;
    // One audible member is enough to make the category unmuted. Ids without a record count as
    // muted, and so does an empty category, since all_of() is true for an empty list.
    return std::all_of(list->begin(), list->end(), [this](const std::string& member) {
        auto found = _sounds.find(member);
        return found == _sounds.end() || found->second.muted;
    });
}

void SoundsManager::toggleSound(const std::string& id) {
    // A partly muted category counts as unmuted: the first toggle mutes the rest, the second
    // unmutes them all.
    muteSound(!isMute(id), id);
}

// Queries -------------------------------------------------------------------------

double SoundsManager::getPosition(const std::string& id) const {
    Channel channel = getChannel(id);
    // -1 covers both an unknown id and a sound that is not playing; a real position may well be 0.
    return channel ? channel->position() : -1;
}

SoundsManager::Channel SoundsManager::getChannel(const std::string& id) const {
    const GameSound* sound = getSound(id);
    return sound ? sound->channel : nullptr;
}

const GameSound* SoundsManager::getSound(const std::string& id) const {
    auto found = _sounds.find(id);
    return found == _sounds.end() ? nullptr : &found->second;
}

double SoundsManager::getVolume(const std::string& id) const {
    Channel channel = getChannel(id);
    return channel ? channel->volume() : -1;
}

bool SoundsManager::isPlaying(const std::string& id) const {
    // The channel is dropped on stop, on pause and at the end of the playback, so holding one
    // means playing. A muted sound still counts.
    return getChannel(id) != nullptr;
}

std::vector<std::string> SoundsManager::category(const std::string& categoryId) const {
    const auto* list = findCategory(categoryId);
    return list ? *list : std::vector<std::string>{};
}

void SoundsManager::destroy() {
    _timer.stop();
    // Has to come before the records are cleared, as it needs them to detach the handlers and stop
    // the channels.
    stopAllSounds();
    _sounds.clear();
    _categories.clear();
}

// Helpers -------------------------------------------------------------------------

GameSound* SoundsManager::find(const std::string& id) {
    auto found = _sounds.find(id);
    return found == _sounds.end() ? nullptr : &found->second;
}

const std::vector<std::string>* SoundsManager::findCategory(const std::string& id) const {
    auto found = _categories.find(id);
    return found == _categories.end() ? nullptr : &found->second;
}

void SoundsManager::forEachSound(const std::string& id, const std::function<void(GameSound&)>& action) {
    // The sound is tried first, but the order decides nothing: loadSound() and addCategory() each
    // turn down an id the other kind already uses.
    if (GameSound* sound = find(id)) {
        action(*sound);
        return;
    }
    const auto* list = findCategory(id);
    if (!list)
        return;
    // A copy: the action may play or stop, never refile, but the list is
    // not ours to hold across calls.
    for (const std::string& member : std::vector<std::string>(*list)) {
        // Unloading a sound leaves its id in the list, so a member may have no record.
        if (GameSound* sound = find(member))
            action(*sound);
    }
}

std::string SoundsManager::completePath(const std::string& address) const {
    // The base path is asked for on each call, so a change to it applies to later loads; without a
    // provider it is the current directory.
    std::string path = StringUtil::joinPath(_basePath ? _basePath() : std::string("."), address);
    // A revision of 0 adds no query; a revision of 7 would append "?rev=7".
    if (SOUNDS_REV != 0)
        path += "?rev=" + std::to_string(SOUNDS_REV);
    return path;
}

void SoundsManager::reportMissing(const std::string& id) {
    // insert() reports true only for a new id, so a missing sound that is requested again and
    // again is logged once.
    if (_reportedMissing.insert(id).second)
        LogUtil::log("SoundsManager", "no sound", id);
}

}  // namespace dromly

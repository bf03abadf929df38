#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// The player's record: identity and language, the two currencies, experience,
// the results of every level and the server clock.
//
// Per-level lists are indexed by level number - 1; an empty entry means the
// level has no result. On the wire and on the device they travel as parallel
// lists named by `levelNums` (see `processLevelsData`).
class UserVO : public GenericVO {
public:
    using LevelList = std::vector<std::optional<int32_t>>;
    using TimeList = std::vector<std::optional<double>>;
    using ModeList = std::vector<std::optional<std::string>>;

    static inline const std::string DEFAULT_USER_ID = "unidentified";
    static inline const std::string DEFAULT_USERNAME = "Anonymous";
    static inline const std::string DEFAULT_PHOTO_PATH = "anonymous";
    static inline const std::string DEFAULT_LOCALE = "en";

    // The per-level lists of a record in memory order. A record with
    // `levelNums` (an empty list counts) names the level of each position:
    // the server's compact form and the device copy both read so. Positions
    // whose level number is missing or not a whole number from 1 to the
    // catalogue's bound are dropped with a log line, so a corrupt record
    // cannot grow a huge list; a repeated level number takes the later
    // position. `fuuuFactor` arrives as `closeAttempts`. A record without
    // `levelNums` comes back as it is. Friends' records read the same.
    static platform::Value processLevelsData(const platform::Value& record);

    // The entry of a per-level list for a level (from 1); none when empty.
    template <class Entry>
    static std::optional<Entry> levelEntry(const std::vector<std::optional<Entry>>& list, int32_t level) {
        if (level < 1 || static_cast<std::size_t>(level) > list.size())
            return std::nullopt;
        return list[static_cast<std::size_t>(level) - 1];
    }
    // Grows the list up to the level when needed.
    template <class Entry>
    static void setLevelEntry(std::vector<std::optional<Entry>>& list, int32_t level, Entry value) {
        if (level < 1)
            return;
        if (list.size() < static_cast<std::size_t>(level))
            list.resize(static_cast<std::size_t>(level));
        list[static_cast<std::size_t>(level) - 1] = std::move(value);
    }

    const std::string& userId() const { return _userId; }
    const std::string& username() const { return _username; }
    const std::string& photoPath() const { return _photoPath; }
    const std::string& locale() const { return _locale; }
    void setLocale(const std::string& locale) { _locale = locale; }
    int32_t points() const { return _points; }
    void setPoints(int32_t points) { _points = points; }
    int32_t xpLevel() const { return _xpLevel; }
    void setXpLevel(int32_t level) { _xpLevel = level; }
    int32_t coins() const { return _coins; }
    void setCoins(int32_t coins) { _coins = coins; }
    int32_t cash() const { return _cash; }
    void setCash(int32_t cash) { _cash = cash; }
    int32_t value() const { return _value; }
    void setValue(int32_t value) { _value = value; }

    const LevelList& highScores() const { return _highScores; }
    LevelList& highScores() { return _highScores; }
    const LevelList& levelStars() const { return _levelStars; }
    LevelList& levelStars() { return _levelStars; }
    const LevelList& levelNums() const { return _levelNums; }
    LevelList& levelNums() { return _levelNums; }
    const LevelList& levelFails() const { return _levelFails; }
    LevelList& levelFails() { return _levelFails; }
    const LevelList& closeAttempts() const { return _closeAttempts; }
    LevelList& closeAttempts() { return _closeAttempts; }
    const LevelList& levelSessionAttempts() const { return _levelSessionAttempts; }
    LevelList& levelSessionAttempts() { return _levelSessionAttempts; }

    const std::vector<int32_t>& chests() const { return _chests; }
    void addChest(int32_t chestNo) { _chests.push_back(chestNo); }
    // Platform code to whether the player rated the game there.
    const std::map<std::string, bool>& ratings() const { return _ratings; }
    void setRating(const std::string& platform, bool rated) { _ratings[platform] = rated; }

    // The server clock in whole seconds of Unix time.
    double currentTime() const { return _currentTime; }
    void setCurrentTime(double seconds) { _currentTime = seconds; }
    const TimeList& levelFirstAttempts() const { return _levelFirstAttempts; }
    TimeList& levelFirstAttempts() { return _levelFirstAttempts; }
    const TimeList& levelLastAttempts() const { return _levelLastAttempts; }
    TimeList& levelLastAttempts() { return _levelLastAttempts; }
    // The difficulty mode per level since the record was built.
    const ModeList& levelRigMode() const { return _levelRigMode; }
    ModeList& levelRigMode() { return _levelRigMode; }

    // Reads a record from the server or the device: a value of the wrong
    // kind is logged and leaves its field at the default. Per-level lists
    // go through `processLevelsData` first.
    void fromObject(const platform::Value& source) override;
    // The device copy: every stored field, with the close attempts under
    // both `fuuuFactor` and `closeAttempts`; the server clock, the session
    // attempts and the difficulty modes stay in memory.
    platform::Value toObject() const override;
    const Fields& fieldTable() const override;

private:
    std::string _userId = DEFAULT_USER_ID;
    std::string _username = DEFAULT_USERNAME;
    std::string _photoPath = DEFAULT_PHOTO_PATH;
    std::string _locale = DEFAULT_LOCALE;
    int32_t _points = 0;
    int32_t _xpLevel = 1;
    int32_t _coins = 0;
    int32_t _cash = 0;
    int32_t _value = 0;
    LevelList _highScores;
    LevelList _levelStars;
    LevelList _levelNums;
    LevelList _levelFails;
    LevelList _closeAttempts;
    std::vector<int32_t> _chests;
    std::map<std::string, bool> _ratings;
    double _currentTime = 0;
    TimeList _levelFirstAttempts;
    TimeList _levelLastAttempts;
    LevelList _levelSessionAttempts;
    ModeList _levelRigMode;
};

}  // namespace dromly

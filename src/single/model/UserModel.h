#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
class Stage;
class Timer;
}  // namespace platform

namespace dromly {

class ChestVO;
class UserVO;

// The player: identity and sign-in token, and the user record with its two
// currencies, experience, level results and the server clock. Every change is
// announced (UserEvent "userData"), written to the device under `userData`,
// and, where the server must learn of it, queued through the calls map.
class UserModel {
public:
    static inline const std::string DEFAULT_LOCALE = "en";
    static inline const std::string COINS_CURRENCY = "coins";
    static inline const std::string CASH_CURRENCY = "cash";
    static inline std::string LOCKS_CURRENCY = "cash";
    static inline std::string STARS_CURRECY = "coins";
    static inline std::string ACTIVE_TIME_CURRENCY = "cash";
    static inline std::string RATE_GAME_CURRENCY = "cash";
    // The active-time award (its timer, touch tracking and server call) runs
    // only while this is on; this application keeps it off.
    static inline bool ENABLE_ACTIVE_TIME_AWARD = false;
    // The screens the award watches, as the display root names them: the
    // start screen stops it, and on mobile its tick shows on the map only.
    static inline std::string START_SCREEN_NAME;
    static inline std::string MAP_SCREEN_NAME;
    // Rows [points, cash, coins]; row k is experience level k + 1, so row 0
    // is level 1. Null: no experience.
    static inline platform::Value EXPERIENCE_LEVELS;
    // The points that open the experience level after row k's (row k's first
    // number); none for a row that is missing or malformed.
    static std::optional<int32_t> experienceThreshold(int32_t row);
    // `getMaxCompletedLevel` looks no higher.
    static inline constexpr int32_t MAX_COMPLETED_LEVEL_RANGE = 10000;

    UserModel();
    ~UserModel();
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    // --- Writes ---------------------------------------------------------------
    // Builds the record from the server's or the device's copy (null: the
    // default record).
    void loadUserData(const platform::Value& record);
    // Keeps the result of an ended level: best score, stars, fails, close
    // attempts, the star prize and experience.
    void saveUserScore(int32_t score, int32_t stars);
    // False, changing nothing, when the balance would go below 0 (unless
    // `allowNegative`). Spending is reported to the server unless
    // `localOnly`; a credit only with `allowRemoveAsAdd`.
    bool alterCoins(int32_t amount, bool localOnly = false, bool allowNegative = false,
                    bool allowRemoveAsAdd = false);
    bool alterCash(int32_t amount, bool localOnly = false, bool allowNegative = false);
    // "coins" or "cash", local only; other names do nothing.
    void alterCurrency(int32_t amount, const std::string& currency, bool allowNegative = false);
    // Buys lock value with `LOCKS_CURRENCY`.
    bool buyValue(int32_t amount);
    // The chest of the catalogue, once per chest; none for an opened or
    // unknown one.
    const ChestVO* openChest(int32_t chestNo);
    // Pays the rating bonus once per platform.
    bool rateGame();
    void setLocale(const std::string& locale);
    // On mobile a non-empty id also becomes the active user of the device
    // storage; the server caller and the error log always take it.
    void setUserId(const std::string& id);
    // On mobile a non-empty token is also kept in the protected store.
    void setToken(const std::string& token);
    // The application's touches feed this while the active-time award runs.
    void awardActiveTimeBonus(std::function<void()> callback = {}, std::function<void()> errorCallback = {});
    // The shell calls this when the application goes to the background.
    void stopActiveTimer();

    // --- Queries --------------------------------------------------------------
    const std::shared_ptr<UserVO>& user() const { return _user; }
    int32_t getBestScore(int32_t level) const;
    int32_t getLevelStars(int32_t level) const;
    bool hasFinishedLevel(int32_t level) const;
    // The stars an attempt on `level` adds to those stored.
    int32_t getStarsWon(int32_t level, int32_t stars) const;
    int32_t getTotalStars() const;
    int32_t getOverallScore() const;
    int32_t maxCompletedLevel() const;
    int32_t getMaxCompletedLevel(int32_t rangeFlag = 0) const;
    // The level after the highest completed one, when the catalogue holds it
    // and no lock keeps it.
    int32_t nextLevel() const;
    // The first level without stars.
    int32_t nextNewLevel() const;
    // True without a record.
    bool hasRated() const;
    bool hasOpenedChest(int32_t chestNo) const;
    int32_t getLevelFailCount(int32_t level) const;
    int32_t getCurrentLevelFailCount() const { return getLevelFailCount(_currentLevel); }

    std::string username() const;
    std::string photoPath() const;
    int32_t points() const;
    int32_t xpLevel() const;
    int32_t coins() const;
    int32_t cash() const;
    int32_t value() const;
    // "en" without a record.
    std::string locale() const;

    // "unidentified" until the server's first answer, then a guest id
    // holding "GUEST" or the social network's user id.
    const std::string& userId() const { return _userId; }
    // On mobile, while a token is held, the social network's current token
    // (or the kept one when it holds none); elsewhere, or once cleared, the
    // kept one.
    std::optional<std::string> token() const;

    int32_t activeTimeLeft() const;
    bool activeTimeRunning() const;

    // The level being played or last chosen.
    int32_t currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int32_t level) { _currentLevel = level; }
    // The level won for the first time by the last attempt; -1 when none.
    int32_t justWonLevel() const { return _justWonLevel; }
    void setJustWonLevel(int32_t level) { _justWonLevel = level; }

private:
    using LevelList = std::vector<std::optional<int32_t>>;

    static int32_t entryOr0(const LevelList& list, int32_t level);
    static int32_t sumOf(const LevelList& list);
    int32_t highestWithStars(std::size_t top) const;
    int32_t balance(const std::string& currency) const;
    bool changeBalance(const std::string& currency, int32_t amount, bool allowNegative);
    void dispatchUserData();
    void writeUserData();
    void restoreAttemptTimes();
    void gainExperience(int32_t score);
    void payStarsPrize(int32_t newStars);
    void startServerClock();

    // The active-time award.
    void startActiveTimeWatch();
    void restartActiveTimer();
    void onActiveTimerTick();
    void onStageTouch(platform::Event& event);
    bool activeTimeAllowed() const;
    void dispatchActiveTimeTick();
    double activeTimeConfig(const char* key) const;

    std::shared_ptr<UserVO> _user;
    std::string _userId;
    std::optional<std::string> _token;
    int32_t _currentLevel = 0;
    int32_t _justWonLevel = -1;
    std::unique_ptr<platform::Timer> _serverClock;
    std::unique_ptr<platform::Timer> _activeTimer;
    double _activeTimeProgress = 0;
    double _lastActivity = 0;
    std::weak_ptr<platform::Stage> _touchStage;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

namespace dromly {

// The player: identity, Facebook token and (as the feeding lands) the user
// record with its clock and progress.
class UserModel {
public:
    // The active-time award (its timer, touch tracking and server call) runs
    // only while this is on; this application keeps it off.
    static inline bool ENABLE_ACTIVE_TIME_AWARD = false;
    static inline std::string LOCKS_CURRENCY = "cash";
    static inline std::string STARS_CURRECY = "coins";
    static inline std::string ACTIVE_TIME_CURRENCY = "cash";
    static inline std::string RATE_GAME_CURRENCY = "cash";

    UserModel();
    ~UserModel();
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    // "unidentified" until the server's first answer, then a guest id
    // holding "GUEST" or the Facebook user id.
    const std::string& userId() const { return _userId; }
    // On mobile a non-empty id also becomes the active user of the device
    // storage; the server caller and the error log always take it.
    void setUserId(const std::string& id);

    // The Facebook access token; none until one is held.
    const std::optional<std::string>& token() const { return _token; }
    // On mobile a non-empty token is also kept in the active user's record.
    void setToken(const std::string& token);

    // The level being played or last chosen; 0 until a screen or a level sets
    // it.
    int32_t currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int32_t level) { _currentLevel = level; }

    // The lock value the player has bought; 0 while no user record is loaded.
    int32_t value() const;

    // The shell calls this when the application goes to the background.
    void stopActiveTimer();

private:
    std::string _userId;
    std::optional<std::string> _token;
    std::unique_ptr<platform::Timer> _activeTimer;
    int32_t _currentLevel = 0;
};

}  // namespace dromly

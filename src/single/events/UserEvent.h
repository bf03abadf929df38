/*
 * Announces changes around the player, such as sign-in, locale, friends and active time. Simple
 * details arrive through the data object at construction, whereas the user record is attached
 * afterwards with setUser, so that call belongs before the event is dispatched.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// A forward declaration is enough, since shared_ptr can hold an incomplete type; code that reads
// the record must include its definition.
class UserVO;

// The player, sign-in and friends.
class UserEvent : public GenericEvent {
public:
    // The text is just "userData", without the Change of the constant's name.
    static inline const std::string USER_DATA_CHANGE = "userData";
    static inline const std::string USER_LOADED = "userLoaded";
    static inline const std::string USER_LOGIN = "userLogin";
    static inline const std::string USER_LOGIN_FAILED = "userLoginFailed";
    static inline const std::string USER_LOGOUT = "userLogout";
    static inline const std::string USER_LOCK_REMOVED = "userLockRemoved";
    static inline const std::string LOCALE_CHANGE = "localeChange";
    static inline const std::string FRIENDS_CHANGE = "friendsChange";
    static inline const std::string FRIENDS_LIVES_SENT = "friendsLivesSent";
    static inline const std::string ACTIVE_TIME_TICK = "activeTimeTick";
    static inline const std::string ACTIVE_TIME_AWARD = "activeTimeAward";
    static inline const std::string APP_REACTIVATE_TIME = "appReactivateTime";

    explicit UserEvent(std::string type, const platform::Value& data = nullptr);

    int32_t time() const { return _time; }
    // Null until a user is attached, so check it first. Copy the shared_ptr to keep the record
    // alive after the event is gone.
    const std::shared_ptr<UserVO>& user() const { return _user; }

    // The user record is a live object and cannot travel inside the data object.
    void setUser(std::shared_ptr<UserVO> user) { _user = std::move(user); }

protected:
    const Fields& fieldTable() const override;

private:
    int32_t _time = 0;
    std::shared_ptr<UserVO> _user;
};

}  // namespace dromly

#pragma once

#include <functional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Opens an alert; the type is the alert's id.
class OpenAlertEvent : public GenericEvent {
public:
    static inline const std::string AWARD_COIN_ALERT = "awardCoinAlert";
    static inline const std::string EXIT_GAME_ALERT = "exitGameAlert";
    static inline const std::string LOGOUT_ALERT = "logOutAlert";
    static inline const std::string LEVEL_GOAL_ALERT = "levelGoalAlert";
    static inline const std::string NO_CURRENCY_ALERT = "noCurrencyAlert";
    static inline const std::string NO_LIVES_ALERT = "noLivesAlert";
    static inline const std::string NO_POSSIBLE_MOVES_ALERT = "noPossibleMovesAlert";
    static inline const std::string MOVES_BLOW_ALERT = "movesBlowAlert";
    static inline const std::string OUT_OF_MOVES_ALERT = "outOfMovesAlert";
    static inline const std::string OUT_OF_TIME_ALERT = "outOfTimeAlert";
    static inline const std::string PAUSED_GAME_ALERT = "pausedGameAlert";
    static inline const std::string OFFLINE_ALERT = "offlineAlert";
    static inline const std::string OFFLINE_ALERT_START_EGL = "offlineAlertStartEGL";
    static inline const std::string OFFLINE_ALERT_END_EGL = "offlineAlertEndEGL";
    static inline const std::string UPDATE_APP_ALERT = "updateAppAlert";
    static inline const std::string CONNECT_ALERT = "connectAlert";
    static inline const std::string SERVER_ERROR_ALERT = "serverErrorAlert";

    explicit OpenAlertEvent(std::string type, const platform::Value& data = nullptr);

    const platform::Value& initObj() const { return _initObj; }
    const platform::Value& offset() const { return _offset; }
    bool centerOnScreen() const { return _centerOnScreen; }
    bool fitToScreen() const { return _fitToScreen; }
    // The `callback` of the alert's input: a plain object carries no
    // function, so it travels beside it. The alert calls it when it closes.
    const std::function<void()>& callback() const { return _callback; }
    void setCallback(std::function<void()> callback) { _callback = std::move(callback); }

protected:
    const Fields& fieldTable() const override;

private:
    platform::Value _initObj;
    platform::Value _offset;
    bool _centerOnScreen = true;
    bool _fitToScreen = true;
    std::function<void()> _callback;
};

}  // namespace dromly

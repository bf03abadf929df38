/*
 * Names the alerts that can be opened and gives them an event class of their own. Everything an
 * alert is opened with, namely its input, placement and callback, lives in OpenPopUpEvent, and
 * this class adds only the ids and a public constructor. A callback is not part of the data
 * object, so an opener sets it with setCallback after constructing the event and before
 * dispatching it.
 */
#pragma once

#include <string>

#include "platform/value/Value.h"
#include "single/events/OpenPopUpEvent.h"

namespace dromly {

// Opens an alert; the type is the alert's id. The alert calls the callback
// when it closes.
class OpenAlertEvent : public OpenPopUpEvent {
public:
    static inline const std::string AWARD_COIN_ALERT = "awardCoinAlert";
    static inline const std::string EXIT_GAME_ALERT = "exitGameAlert";
    // The text has a capital O in "logOut", unlike the "userLogout" spelling of
    // UserEvent::USER_LOGOUT.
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
    // The two EGL variants are ids of their own, so a listener for OFFLINE_ALERT does not match
    // them.
    static inline const std::string OFFLINE_ALERT_START_EGL = "offlineAlertStartEGL";
    static inline const std::string OFFLINE_ALERT_END_EGL = "offlineAlertEndEGL";
    static inline const std::string UPDATE_APP_ALERT = "updateAppAlert";
    static inline const std::string CONNECT_ALERT = "connectAlert";
    static inline const std::string SERVER_ERROR_ALERT = "serverErrorAlert";

    explicit OpenAlertEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly

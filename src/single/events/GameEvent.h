/*
 * Declares one event class for many kinds of game happenings. The type string says what happened,
 * and the constructor fills the typed members from the data by name. One event is not expected to
 * use all the fields, so a listener should read those that belong to the type it handles; the rest
 * stay at their defaults.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The level being played and the end-game loop.
class GameEvent : public GenericEvent {
public:
    static inline const std::string START_GAME = "startGame";
    static inline const std::string GAME_STARTED = "gameStarted";
    static inline const std::string PAUSE_GAME = "pauseGame";
    static inline const std::string RESUME_GAME = "resumeGame";
    static inline const std::string END_GAME = "endGame";
    static inline const std::string GAME_WIN = "gameWin";
    static inline const std::string MOVES_LEFT_CHANGE = "movesLeftChange";
    static inline const std::string PLAY_MINUS_MOVE_ANIMATION = "minusMove";
    static inline const std::string EXTRA_TIME_GEM = "extraTimeGem";
    static inline const std::string WAND_AVAILABILITY_CHANGE = "wandAvailabilityChange";
    static inline const std::string ENABLE_IN_GAME_HELPERS_PANEL = "enableInGameHelpersPanel";
    static inline const std::string DISABLE_IN_GAME_HELPERS_PANEL = "disableInGameHelpersPanel";
    static inline const std::string RIG_STATS_UPDATE = "rigStatsUpdate";
    static inline const std::string RIG_RATES_UPDATE = "rigRatesUpdate";
    static inline const std::string END_GAME_LOOP = "endGameLoop";
    static inline const std::string END_GAME_LOOP_TIME_UPDATE = "endGameLoopTimeUpdate";
    static inline const std::string END_GAME_LOOP_LEVEL_UPDATE = "endGameLoopLevelUpdate";
    static inline const std::string ADS = "ads";
    // The class prefix is part of the string itself, so compare against this constant and not the
    // bare name.
    static inline const std::string PLAYER_USED_BOOSTER = "GameEvent::playerUsedBooster";

    explicit GameEvent(std::string type, const platform::Value& data = nullptr);

    int32_t level() const { return _level; }
    const platform::Value& boosters() const { return _boosters; }
    int32_t lockBoard() const { return _lockBoard; }
    // Empty when no ending was given, which differs from an ending with empty text.
    const std::optional<std::string>& endType() const { return _endType; }
    int32_t score() const { return _score; }
    int32_t stars() const { return _stars; }
    int32_t coins() const { return _coins; }
    const platform::Value& pos() const { return _pos; }
    int32_t extraTime() const { return _extraTime; }
    bool movesLeftIncrease() const { return _movesLeftIncrease; }
    int32_t toMovesLeftCount() const { return _toMovesLeftCount; }

protected:
    // A new member also needs a row in this table, or it is not matched to a name in the data.
    const Fields& fieldTable() const override;

private:
    // The initialisers run before the constructor body calls fill, so a field that fill leaves
    // alone keeps its default. An absent level or score therefore reads 0, the same as a given 0.
    int32_t _level = 0;
    platform::Value _boosters;
    int32_t _lockBoard = 0;
    std::optional<std::string> _endType;
    int32_t _score = 0;
    int32_t _stars = 0;
    int32_t _coins = 0;
    platform::Value _pos;
    int32_t _extraTime = 0;
    bool _movesLeftIncrease = false;
    // Starts at -1 and not 0, because 0 is a possible count of moves left.
    int32_t _toMovesLeftCount = -1;
};

}  // namespace dromly

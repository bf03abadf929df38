#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/StageCompletion.h"

namespace platform {
class Tween;
}

namespace dromly {

class GameFieldView;

// What happens once a move has been played out, and how a level goes on from
// there. A run heals the regenerating obstacles, lets the bosses throw,
// ends the turn of every object (spreading first, then the grid from the top
// row) and takes the moves that exploded time bombs cost two seconds later.
// Then, with every goal achieved, the moves left become bonus bombs that fly
// from the moves bar onto the board and are set off one after another (the
// final iteration); with no move left and goals open, the level pauses and
// the out-of-moves alert opens. Each run ends with one `signalComplete`: at
// once for an ordinary turn, when the final iteration starts otherwise.
//
// Every delayed step belongs to the manager and ends with it.
class FinalManager {
public:
    // Seconds.
    static constexpr double LEVEL_END_DELAY = 0.5;
    static constexpr double OUT_OF_MOVES_DELAY = 0.5;
    static constexpr double MOVES_DEDUCTION_DELAY = 2;
    // The k-th bonus bomb leaves the moves bar k steps after the start and
    // lands one step later.
    static constexpr double BONUS_BOMB_STEP = 0.2;
    // The final iteration starts this much later than the last landing would
    // be on time.
    static constexpr double FINAL_ITERATION_MARGIN = 1.2;
    static constexpr double THROW_DELAY = 0.6;
    static constexpr double THROW_RISE_TIME = 0.3;
    static constexpr double THROW_CURVE_TIME = 0.45;
    static constexpr double THROW_SETTLE_TIME = 0.28;
    // The level whose end gives no bonus: its player is still learning.
    static constexpr int32_t FIRST_LEVEL = 1;

    static inline const std::string MOVES_FLY_SOUND = "movesFlyToBoard";
    static inline const std::string MOVES_LEFT_AT_ENDING = "movesLeftAtEnding";
    // Hands a value of the level's analytics record on (the moves left when
    // the bonus begins); the shell wires it to the analytics. Unwired, as in
    // a rule test without the game, nothing is recorded.
    static inline std::function<void(const std::string& key, int32_t value)> REPORT_STATS_DATA;
    static inline const std::string MOVES_BAR_KEY = "GameScreen.movesLeftBar";

    explicit FinalManager(GameFieldView* gameFieldView);
    FinalManager(const FinalManager&) = delete;
    FinalManager& operator=(const FinalManager&) = delete;

    platform::Signal<>& signalComplete() { return _completion.signal(); }

    void processFinalObjects();
    // The next bomb of the final iteration: the bonus bombs first, then any
    // other, top-left first (bottom-left in a level that falls upwards);
    // none on the first level and none when no bomb is left.
    GameObjectPtr getFinalBomb();
    // The end-of-turn sweep: every spreading object (generators last), then
    // every cell row by row from the top. An object ends its turn once.
    void finishTurn();
    // With no move left and the goals open the level pauses and, half a
    // second later on a stable board, the out-of-moves alert opens (unless
    // the goals were met meanwhile); a level played for its score is won
    // there instead when the score has reached its first star. Not while
    // the board is paused, and not in a level played on time.
    static void checkOutOfMoves();
    // The clock of a level played on time has just run out (the level is
    // paused, its board not locked): once the move under way has played
    // out, the level is won with the score of its first star, else the
    // out-of-time alert offers more time.
    static void checkOutOfTime();

    // From the landing of the bonus bombs to the end of the level: no souls,
    // reshuffle, hints, highlights or cheers, and the engine stays awake.
    static bool isFinalIteration() { return _isFinalIteration; }
    // Moves that exploded time bombs cost are still to be taken on the
    // level being played: its board is not yet all the move made of it.
    static bool isMovesDeductionPending() { return _current && _current->_movesDeduction; }
    static void setIsFinalIteration(bool finalIteration) { _isFinalIteration = finalIteration; }

    void dispose();

private:
    void processRegenerating();
    void doBossThrow();
    void throwObject(const GameObjectPtr& thrower, int32_t type, const GameObjectPtr& cube);
    void doThrowObject(const GameObjectPtr& thrower, const GameObjectPtr& thrown);
    void onThrowObjectComplete(const GameObjectPtr& thrown, const GameObjectPtr& cube);
    void processFinishTurn();
    void decMovesLeftBarCounter();
    void checkGameEnding();
    void processBombs();
    std::vector<platform::Point> prepareBombPositions(int32_t count) const;
    static std::vector<platform::Point> otherBonusCells(const std::vector<platform::Point>& chosen);
    static bool isBonusCell(int32_t column, int32_t row);
    void launchBonusBomb(const platform::Point& cell, int k, const platform::Point& start);
    void onRandomBombMoveTweenComplete(const GameObjectPtr& bomb, const platform::Point& cell);
    void doFinalIteration();
    static void openOutOfMovesAlert();
    static void endOutOfTime();
    // A level played for its score (on moves or on time) ends won when it
    // has reached the score of its first star.
    static bool wonOnScore();
    std::shared_ptr<platform::Tween> later(double seconds, std::function<void()> step);

    GameFieldView* _gameFieldView;
    StageCompletion _completion;
    std::vector<GameObjectPtr> _bonusBombs;
    GameObjectPtr _finalBomb;
    std::shared_ptr<platform::Tween> _movesDeduction;
    bool _bonusStarted = false;
    platform::Lifetime _lifetime;

    // The manager of the level being played: the static check's waits are
    // its own.
    static inline FinalManager* _current = nullptr;
    static inline bool _isFinalIteration = false;
};

}  // namespace dromly

#pragma once

#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"
#include "single/view/game/objects/AbstractGameObject.h"
#include "single/view/game/runtime/StageCompletion.h"

namespace dromly {

class GameFieldView;

// The last stage of every move (regenerating obstacles, boss throws, the
// end-of-turn rules of every object, the out-of-moves check) and the
// level-end bonus once the goals are achieved. Each run ends with one
// `signalComplete`.
//
// Of the stage's rules only the two that end a level are here yet: a move
// that spends the last move with goals open leads to the out-of-moves alert,
// and achieved goals start the final iteration, half a second later and on
// a stable board. The moves left do not turn into bonus bombs yet; the
// other end-of-turn rules come with the turn end.
class FinalManager {
public:
    static constexpr double LEVEL_END_DELAY = 0.5;
    static constexpr double OUT_OF_MOVES_DELAY = 0.5;

    explicit FinalManager(GameFieldView* gameFieldView);
    FinalManager(const FinalManager&) = delete;
    FinalManager& operator=(const FinalManager&) = delete;

    platform::Signal<>& signalComplete() { return _completion.signal(); }

    void processFinalObjects();
    // The next bonus bomb of the level end to set off; none when none is
    // left.
    GameObjectPtr getFinalBomb() const { return nullptr; }
    // With the goals still open and no move left, the level pauses and,
    // half a second later on a stable board, the out-of-moves alert opens
    // (unless the goals were met meanwhile). Not in a level played on time.
    static void checkOutOfMoves();

    // From the start of the level-end bonus until the next level: no souls,
    // reshuffle, hints or cheers, and the engine stays awake.
    static bool isFinalIteration() { return _isFinalIteration; }
    static void setIsFinalIteration(bool finalIteration) { _isFinalIteration = finalIteration; }

    void dispose();

private:
    void startLevelEndBonus();
    void beginFinalIteration();
    static void openOutOfMovesAlert();

    GameFieldView* _gameFieldView;
    StageCompletion _completion;
    // The manager's own delayed steps end with it.
    platform::Lifetime _lifetime;
    static inline bool _isFinalIteration = false;
};

}  // namespace dromly

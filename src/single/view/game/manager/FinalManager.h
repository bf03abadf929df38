#pragma once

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
// The rules of the stage come with the turn end and the level end: for now a
// run completes at once, as on a board where nothing acts at the end of a
// turn.
class FinalManager {
public:
    explicit FinalManager(GameFieldView* gameFieldView);
    FinalManager(const FinalManager&) = delete;
    FinalManager& operator=(const FinalManager&) = delete;

    platform::Signal<>& signalComplete() { return _completion.signal(); }

    void processFinalObjects();
    // The next bonus bomb of the level end to set off; none when none is
    // left.
    GameObjectPtr getFinalBomb() const { return nullptr; }

    // From the start of the level-end bonus until the next level: no souls,
    // reshuffle, hints or cheers, and the engine stays awake.
    static bool isFinalIteration() { return _isFinalIteration; }
    static void setIsFinalIteration(bool finalIteration) { _isFinalIteration = finalIteration; }

    void dispose();

private:
    GameFieldView* _gameFieldView;
    StageCompletion _completion;
    static inline bool _isFinalIteration = false;
};

}  // namespace dromly

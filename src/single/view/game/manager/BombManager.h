#pragma once

#include <cstdint>
#include <vector>

#include "platform/signal/Signal.h"
#include "single/view/game/objects/AbstractGameObject.h"
#include "single/view/game/runtime/StageCompletion.h"

namespace dromly {

class AbstractBomb;
class BombComboManager;
class DirtyManager;
class GameFieldView;
class GoalManager;

// The tapped bombs of a move and the board's blast schedule. The bomb stage
// of a move ends with one `signalComplete`; the engine runs the schedule on
// every frame.
//
// The patterns, the schedule and the combinations come with the bombs'
// rules: for now a tapped bomb sets nothing off, and the schedule stays
// empty.
class BombManager {
public:
    BombManager(GameFieldView* gameFieldView, GoalManager* goalManager, DirtyManager* dirtyManager,
                BombComboManager* bombComboManager);
    BombManager(const BombManager&) = delete;
    BombManager& operator=(const BombManager&) = delete;

    // Once per run, before the call that started the run returns.
    platform::Signal<>& signalComplete() { return _completion.signal(); }

    // The bomb stage of a move: always decides `isMoveDone` of the game
    // model (whether the tap set a bomb off), then signals.
    void processBombObjects(const GameObjectPtr& touched);
    // Every frame: once no object on the board moves, the bombs waiting for
    // a board at rest go off, the last one queued first.
    void processBombsToExplodeOnStableBoardPhysically();
    // A bomb the removal made in a removed object's cell: armed, free to be
    // hit, and set off by itself on the next board at rest.
    void explodeBombOnStableBoard(const GameObjectPtr& bomb);
    // Every frame: the scheduled blasts whose time has come.
    void processObjectsToExplodeVisual() {}
    // Activates the bomb and schedules its blast at `tick` (the engine clock
    // when 0) plus its activation time.
    void activateBombAndExplode(AbstractBomb& bomb, int64_t tick = 0);

    // The last pass of the schedule still held or set off a blast.
    static bool hasObjectsToExplodeVisual() { return _hasObjectsToExplodeVisual; }
    static void resetClassState() { _hasObjectsToExplodeVisual = false; }

    void dispose();

private:
    GameFieldView* _gameFieldView;
    GoalManager* _goalManager;
    DirtyManager* _dirtyManager;
    BombComboManager* _bombComboManager;
    StageCompletion _completion;
    std::vector<GameObjectPtr> _bombsToExplodeOnStableBoard;
    static inline bool _hasObjectsToExplodeVisual = false;
};

}  // namespace dromly

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/StageCompletion.h"

namespace dromly {

class AbstractBomb;
class BombColorBomb;
class BombComboManager;
class DirtyManager;
class GameFieldView;
class GoalManager;

// Sets bombs off. It runs the bomb stage of a move (a tapped bomb, a
// combination, the colour bomb armed and fired), keeps the blast schedule and
// explodes each scheduled object when its due time on the engine clock comes,
// and keeps the bombs that wait for a board at rest.
//
// The schedule is a list of slots, an empty one reused before the list grows.
// An object reached by several blasts before it goes has one entry per blast
// (an obstacle loses a life for each); its due time is the earliest. The
// schedule refers to objects the registry and the removal own: an entry whose
// object is gone by its time, or is blocked or already exploded then, lapses
// without effect. While the schedule holds an entry the board is not stable.
class BombManager {
public:
    // The blast sound of a bomb is named after its colour; the armed colour
    // bomb's loop is the bomb's own.
    BombManager(GameFieldView* gameFieldView, GoalManager* goalManager, DirtyManager* dirtyManager,
                BombComboManager* bombComboManager);
    BombManager(const BombManager&) = delete;
    BombManager& operator=(const BombManager&) = delete;

    // Once per run, before the call that started the run returns and before
    // any blast: the blasts play out on the schedule afterwards.
    platform::Signal<>& signalComplete() { return _completion.signal(); }

    // The bomb stage of a move: decides `isMoveDone` of the game model (the
    // tap set a bomb off or fired the armed colour bomb, so the match stage
    // is skipped and a move is spent), then signals.
    void processBombObjects(const GameObjectPtr& touched);

    // Sets the bomb off with its activation: its blast starts its activation
    // time after `tick` (after the engine clock when 0).
    void activateBombAndExplode(AbstractBomb& bomb, int64_t tick = 0);
    // A bomb the removal made in a removed object's cell: set off by itself
    // on the first frame no object on the board moves.
    void explodeBombOnStableBoard(const GameObjectPtr& bomb);

    // Every frame, in this order, held or not: the bombs waiting for a board
    // at rest (the last queued first), then the scheduled blasts whose time
    // has come.
    void processBombsToExplodeOnStableBoardPhysically();
    void processObjectsToExplodeVisual();

    // Puts an object on the schedule at `tick` (engine milliseconds).
    void addObjectToExplodeVisual(const GameObjectPtr& object, int64_t tick);
    // The jelly of the cell, if any, the same way.
    void addJellyToExplodeVisual(int32_t x, int32_t y, int64_t tick);
    // An object that turned into another: its entries now hold the new one.
    void swapObjectsInObjectsToExplodeVisual(const GameObjectPtr& previous, const GameObjectPtr& next);
    // An entry of the schedule holds the object (whose own time a hit may
    // have cleared already).
    bool isScheduled(const AbstractGameObject& object) const;

    // A set-off bomb: taps, blasts and spreading leave it alone from now.
    // An armed colour bomb set off so is disarmed: no later tap fires it.
    static void markActivated(AbstractBomb& bomb);
    // A bomb reached by a blast at `tick` is set off and appended to the
    // list, unless it is leaving, set off already, blocked, off the board or
    // exploded.
    static void checkAndPushBomb(std::vector<GameObjectPtr>& bombs, const GameObjectPtr& bomb, int64_t tick);

    // --- The armed colour bomb ------------------------------------------------------
    // None when no colour bomb is armed.
    std::shared_ptr<BombColorBomb> colorBombRef() const;
    void deactivateColorBomb();
    // Fires the armed colour bomb at the colour.
    void explodeColorBomb(int32_t color);
    void doExplodeColorBomb(BombColorBomb& bomb, int32_t color, int64_t tick, bool chain = true);

    // The last scan of the schedule found an entry in it.
    static bool hasObjectsToExplodeVisual() { return _hasObjectsToExplodeVisual; }
    static void resetClassState();

    // Entries on the schedule and bombs waiting for a board at rest.
    std::size_t scheduledCount() const;
    std::size_t scheduleSlots() const { return _objectsToExplodeVisual.size(); }
    std::size_t waitingCount() const { return _bombsToExplodeOnStableBoard.size(); }

    // Drops the wait list and disposes what is still scheduled.
    void dispose();

private:
    void activateColorBomb(BombColorBomb& bomb);
    bool takesArmedColorBombColor(AbstractGameObject& object) const;
    void finishStage(bool moveDone);
    // What a blast does to the object whose time has come.
    void explodeGameObjectVisual(const GameObjectPtr& object);
    void explodeBombVisual(AbstractBomb& bomb);
    // An entry whose object could not explode: a still-present object with
    // no other entry no longer waits for a blast.
    void lapse(AbstractGameObject& object);
    void putOnSchedule(const GameObjectPtr& object);

    GameFieldView* _gameFieldView;
    GoalManager* _goalManager;
    DirtyManager* _dirtyManager;
    BombComboManager* _bombComboManager;
    StageCompletion _completion;
    GameObjectPtr _touchedObject;
    std::vector<GameObjectPtr> _bombsToExplodeOnStableBoard;
    std::vector<GameObjectPtr> _objectsToExplodeVisual;
    // No slot below it is empty.
    std::size_t _firstFreeSlot = 0;
    static inline bool _hasObjectsToExplodeVisual = false;
};

}  // namespace dromly

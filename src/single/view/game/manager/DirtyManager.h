#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Signal.h"
#include "single/view/game/objects/AbstractGameObject.h"

namespace dromly {

class CharacterManager;
class GameFieldView;
class GoalManager;

// The removal pipeline every object leaves the board through: matched
// groups, blasted objects, finished obstacles and what they leave behind,
// collected toys, jelly. A run takes everything pending.
//
// The two phases of a run (charges and suck-ins, then the departures) come
// with the removal itself: for now a run checks the goals and signals, and
// the objects stay pending.
class DirtyManager {
public:
    // How an object leaves (`dirtyTween`).
    static constexpr int32_t DIRTY_TWEEN_COLLECT_MATCHES = AbstractGameObject::DIRTY_TWEEN_MATCH;
    static constexpr int32_t DIRTY_TWEEN_COLLECT_OBSTACLES = AbstractGameObject::DIRTY_TWEEN_OBSTACLE;
    static constexpr int32_t DIRTY_TWEEN_SHRINK = AbstractGameObject::DIRTY_TWEEN_SHRINK;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN = AbstractGameObject::DIRTY_TWEEN_SUCK_IN;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_BOUNCE = AbstractGameObject::DIRTY_TWEEN_SUCK_IN_BOUNCE;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_OUT = AbstractGameObject::DIRTY_TWEEN_SUCK_IN_OUT;
    // Seconds of a removal run unless an object has its own.
    static constexpr double COLLECT_TWEEN_TIME = 0.77;

    // A new level: the three counters start at 0.
    DirtyManager(GameFieldView* gameFieldView, GoalManager* goalManager, CharacterManager* characterManager);
    DirtyManager(const DirtyManager&) = delete;
    DirtyManager& operator=(const DirtyManager&) = delete;

    // Appended in order to what waits for the next run.
    void addDirtyObjects(const std::vector<GameObjectPtr>& objects);
    const std::vector<GameObjectPtr>& pendingObjects() const { return _pending; }
    // A run over everything pending. The target cell is the tapped cell of a
    // move (or the object's own for a single removal): a penguin's bomb may
    // appear there.
    void processDirtyObjects(double seconds = COLLECT_TWEEN_TIME,
                             std::optional<platform::Point> targetCell = std::nullopt);
    // Sends one object through a run of its own; without a level it is
    // disposed at once.
    static void utilizeObject(const GameObjectPtr& object, double seconds = 0);

    // At the end of every departure pass.
    platform::Signal<>& signalComplete() { return _signalComplete; }

    // The busy counter: removal steps, obstacles waiting to hand over their
    // last hit and objects around their own animations hold it above 0, and
    // the board is not stable meanwhile. Every write is logged.
    static int counter() { return _counter; }
    static void setCounter(int counter);
    static bool isBusy() { return _counter > 0; }
    // Suck-ins and departures under way; on a settled board both are 0.
    static int counterPhase1() { return _counterPhase1; }
    static int counterPhase2() { return _counterPhase2; }

    void dispose();

private:
    GameFieldView* _gameFieldView;
    GoalManager* _goalManager;
    CharacterManager* _characterManager;
    std::vector<GameObjectPtr> _pending;
    platform::Signal<> _signalComplete;

    static inline int _counter = 0;
    static inline int _counterPhase1 = 0;
    static inline int _counterPhase2 = 0;
};

}  // namespace dromly

#pragma once

#include <cstdint>

#include "single/view/game/runtime/HoldCounter.h"

namespace dromly {

class GameFieldView;

// Falling and refill of one level's board, one step per engine frame while
// the board is awake. The engine and the stable-board test read its class-wide
// flags; it sends no completion signal.
//
// Of the step only the stability half is here yet: the step refreshes the
// registry's snapshots and judges the board, and moves nothing.
class PhysicsManager {
public:
    explicit PhysicsManager(GameFieldView* gameFieldView);
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    // At the level build, before the board is generated.
    void initDropObjects() {}
    // After the board size is known.
    void initRandomColumns() {}
    // After the characters are made, and when the difficulty system restores
    // the equal rates.
    void initRegularCubeRates() {}
    // A goal of that type is complete: the refill stops dropping it.
    void addToExcludeDropObjects(int32_t type);
    // One physics step; nothing while the pause counter is held.
    void processGamePhysics();
    void dispose();

    // The pause counter. Holding it (true) adds one, letting go (false) takes
    // one away; it never goes below 0. While it is held no physics step, no
    // reshuffle check and no toy collection runs.
    static bool forcePause() { return _forcePause.held(); }
    static void setForcePause(bool hold) { _forcePause.set(hold); }
    static int forcePauseCount() { return _forcePause.count(); }
    // The last step found every object on the board resting, not waiting for
    // a blast, not in action and not blocked; and the step before did too.
    static bool isBoardStable() { return _isBoardStable; }
    static bool wasBoardStableBefore() { return _wasBoardStableBefore; }
    // The last step found every object on the board resting.
    static bool isBoardStablePhysically() { return _isBoardStablePhysically; }
    // The last refill dropped a cube or found one waiting above a column.
    static bool canRefill() { return _canRefill; }

private:
    // A new level starts with nothing held and nothing judged.
    static void resetClassState();
    void judgeBoard();

    GameFieldView* _gameFieldView;
    static inline HoldCounter _forcePause{"forcePause"};
    static inline bool _isBoardStable = false;
    static inline bool _wasBoardStableBefore = false;
    static inline bool _isBoardStablePhysically = false;
    static inline bool _canRefill = false;
};

}  // namespace dromly

/*
 * Takes the chosen gates at once and schedules a single tweener call that gives the same set back.
 * The call carries the level number from the time of the hold, and give() drops it when that
 * number is no longer current, so the new level's gates stay untouched.
 */
#include "single/board/runtime/GateHold.h"

#include "core/utils/LogUtil.h"
#include "platform/tween/Tweener.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

void GateHold::holdFor(const Gates& gates, double seconds) {
    take(gates);
    // Copied because _level may move on before the call runs: a hold from level 3 released in
    // level 4 is ignored.
    const unsigned level = _level;
    // Owned by nobody: it must come even when the board is disposed first.
    BoardRuntime::tweener().delayedCall(seconds, [gates, level] { give(gates, level); });
}

void GateHold::take(const Gates& gates) {
    if (gates.lockBoard)
        GameController::setLockBoard(true);
    if (gates.forcePause)
        PhysicsManager::setForcePause(true);
    if (gates.dirtyCounter)
        DirtyManager::setCounter(DirtyManager::counter() + 1);
}

void GateHold::give(const Gates& gates, unsigned level) {
    if (level != _level) {
        LogUtil::log("GateHold", "a release outlived its level and is ignored");
        return;
    }
    if (gates.lockBoard)
        GameController::setLockBoard(false);
    if (gates.forcePause)
        PhysicsManager::setForcePause(false);
    if (!gates.dirtyCounter)
        return;
    // Stopping at 0 keeps the next hold counting up from 0.
    if (DirtyManager::counter() > 0)
        DirtyManager::setCounter(DirtyManager::counter() - 1);
    else
        LogUtil::log("GateHold", "DirtyManager counter released while at 0");
}

}  // namespace dromly

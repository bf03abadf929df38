/*
 * Judges the board once per step and keeps the verdict in class-wide flags, which outlive the
 * manager until the next constructor clears them. The snapshots are refreshed first, so the
 * judgement reads current objects.
 */
#include "single/view/game/manager/PhysicsManager.h"

#include "single/view/game/views/GameFieldView.h"

namespace dromly {

PhysicsManager::PhysicsManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    resetClassState();
}

void PhysicsManager::resetClassState() {
    _forcePause.reset();
    _isBoardStable = false;
    _wasBoardStableBefore = false;
    _isBoardStablePhysically = false;
    _canRefill = false;
}

void PhysicsManager::addToExcludeDropObjects(int32_t) {}

void PhysicsManager::processGamePhysics() {
    if (forcePause() || !_gameFieldView)
        return;
    GameFieldView::updateMatrixes();
    judgeBoard();
}

void PhysicsManager::judgeBoard() {
    // Both start true, so a board without objects counts as stable and resting.
    bool stable = true;
    bool resting = true;
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (!object || !object->isOnBoard())
            continue;
        resting = resting && object->isStable();
        stable = stable && object->isStable() && !object->isBeforeExplode() && !object->inAction() &&
                 !object->isBlockedForInteraction();
    }
    // The old verdict must be saved before the next line overwrites it; two settled steps in a row
    // make both flags true.
    _wasBoardStableBefore = _isBoardStable;
    _isBoardStable = stable;
    _isBoardStablePhysically = resting;
}

void PhysicsManager::dispose() {
    _gameFieldView = nullptr;
}

}  // namespace dromly

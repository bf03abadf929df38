/*
 * Holds bombs that must wait for the board to come to rest. A bomb is armed and queued first, and
 * a later call hands the queue on once physics reports the board stable. Disposal empties the
 * queue and drops the borrowed pointers without deleting what they point to.
 */
#include "single/view/game/manager/BombManager.h"

#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/view/game/manager/PhysicsManager.h"
#include "single/view/game/objects/AbstractBomb.h"
#include "single/view/game/runtime/BoardRuntime.h"

namespace dromly {

BombManager::BombManager(GameFieldView* gameFieldView, GoalManager* goalManager, DirtyManager* dirtyManager,
                         BombComboManager* bombComboManager)
    : _gameFieldView(gameFieldView),
      _goalManager(goalManager),
      _dirtyManager(dirtyManager),
      _bombComboManager(bombComboManager) {
    resetClassState();
}

// The object passed in is ignored; the run starts and completes within this one call, with the
// move flag cleared in between.
void BombManager::processBombObjects(const GameObjectPtr&) {
    _completion.startRun();
    Context::gameModel().setIsMoveDone(false);
    _completion.complete();
}

void BombManager::activateBombAndExplode(AbstractBomb& bomb, int64_t) {
    // Without a schedule an activated bomb would never go off and the board
    // would never settle again: it is left as it is.
    if (BoardRuntime::firstReport("BombManager.activateBombAndExplode"))
        LogUtil::log("BombManager", "no blast schedule for bomb", bomb.objectType());
}

// Null and objects that are not bombs are ignored, so the queue holds bombs only.
void BombManager::explodeBombOnStableBoard(const GameObjectPtr& bomb) {
    AbstractBomb* armed = bomb ? bomb->asBomb() : nullptr;
    if (!armed)
        return;
    armed->setIsActivated(true);
    bomb->setIsBlockedForInteraction(false);
    _bombsToExplodeOnStableBoard.push_back(bomb);
}

void BombManager::processBombsToExplodeOnStableBoardPhysically() {
    if (_bombsToExplodeOnStableBoard.empty() || !PhysicsManager::isBoardStablePhysically())
        return;
    // Taking the list out first means a bomb queued during the loop waits for the next call
    // instead of invalidating the iterators.
    std::vector<GameObjectPtr> waiting = std::move(_bombsToExplodeOnStableBoard);
    _bombsToExplodeOnStableBoard.clear();
    // Last queued goes first: A, B, C are handled as C, B, A. Bombs disposed while waiting are
    // skipped.
    for (auto bomb = waiting.rbegin(); bomb != waiting.rend(); ++bomb) {
        if (AbstractBomb* armed = (*bomb)->asBomb(); armed && !(*bomb)->isDisposed())
            activateBombAndExplode(*armed);
    }
}

void BombManager::dispose() {
    _bombsToExplodeOnStableBoard.clear();
    _completion.dispose();
    _gameFieldView = nullptr;
    _goalManager = nullptr;
    _dirtyManager = nullptr;
    _bombComboManager = nullptr;
}

}  // namespace dromly

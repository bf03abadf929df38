/*
 * Closes a move on one of two paths. With the goals achieved, the run stays open through a delay
 * and a wait for a stable board, and completes when the final iteration begins. Otherwise the
 * out-of-moves check runs and the stage completes in the same call.
 */
#include "single/view/game/manager/FinalManager.h"

#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/GameModel.h"
#include "single/view/game/controllers/GameController.h"
#include "single/view/game/manager/GameBoardManager.h"
#include "single/view/game/manager/PhysicsManager.h"
#include "single/view/game/runtime/BoardRuntime.h"

namespace dromly {

FinalManager::FinalManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    _isFinalIteration = false;
}

void FinalManager::processFinalObjects() {
    _completion.startRun();
    if (Context::gameModel().goalsAchieved()) {
        startLevelEndBonus();
        return;
    }
    checkOutOfMoves();
    // The check only schedules the alert, so the stage completes without waiting for it.
    _completion.complete();
}

void FinalManager::startLevelEndBonus() {
    // The callback captures this, so it is tied to the manager's lifetime, which dispose ends.
    BoardRuntime::tweener().delayedCall(
        LEVEL_END_DELAY,
        [this] { GameBoardManager::waitStableBoardAndDoCallback([this] { beginFinalIteration(); }); },
        nullptr, _lifetime.ref());
}

// The physics is held while the bonus is laid out.
void FinalManager::beginFinalIteration() {
    // dispose clears the view, so a wait that finishes afterwards stops here without signalling.
    if (!_gameFieldView)
        return;
    PhysicsManager::setForcePause(true);
    // Set before the completion, so listeners of the signal already see the final iteration.
    _isFinalIteration = true;
    PhysicsManager::setForcePause(false);
    _completion.complete();
}

void FinalManager::checkOutOfMoves() {
    GameModel& model = Context::gameModel();
    // Being flagged out of moves already ends the check, which keeps a second call from scheduling
    // a second alert. With 0 moves left, open goals and no pause or time mode, the check goes
    // through.
    if (model.isOutOfMoves() || model.movesLeft() > 0 || model.mode() == GameModel::TIME_MODE ||
        GameController::isPaused() || model.isPreWin() || model.goalsComplete())
        return;
    model.pauseGame(true);
    model.setIsOutOfMoves(true);
    BoardRuntime::delayedCall(OUT_OF_MOVES_DELAY,
                              [] { GameBoardManager::waitStableBoardAndDoCallback(openOutOfMovesAlert); });
}

void FinalManager::openOutOfMovesAlert() {
    const GameModel& model = Context::gameModel();
    // Asked again because the goals can be met during the delay and the wait.
    if (model.isPreWin() || model.goalsComplete())
        return;
    OpenAlertEvent alert(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(alert);
}

void FinalManager::dispose() {
    _lifetime.end();
    _completion.dispose();
    _gameFieldView = nullptr;
}

}  // namespace dromly

#include "single/view/game/controllers/GameController.h"

#include "single/view/game/manager/DirtyManager.h"
#include "single/view/game/manager/TaskItemManager.h"
#include "single/view/game/objects/BombColorBomb.h"
#include "single/view/game/runtime/BoardRuntime.h"

namespace dromly {

GameController::GameController() : _taskItemManager(std::make_unique<TaskItemManager>()) {
    resetClassState();
    BoardRuntime::beginBoard();
    _current = this;
}

GameController::~GameController() {
    dispose();
}

void GameController::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _taskItemManager->dispose();
    // A board made since has ended this one's calls already.
    if (_current != this)
        return;
    BoardRuntime::endBoard();
    _current = nullptr;
}

TaskItemManager* GameController::getTaskItemManager() {
    return _current ? _current->_taskItemManager.get() : nullptr;
}

// A level that ended in the middle of something (an obstacle waiting to hand
// over, an armed colour bomb) must not leave it to the next one.
void GameController::resetClassState() {
    DirtyManager::setCounter(0);
    BombColorBomb::resetArmedColorBomb();
}

}  // namespace dromly

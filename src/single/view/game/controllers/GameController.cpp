#include "single/view/game/controllers/GameController.h"

#include "single/view/game/manager/CharacterManager.h"
#include "single/view/game/manager/DirtyManager.h"
#include "single/view/game/manager/RigSystemManager.h"
#include "single/view/game/manager/TaskItemManager.h"
#include "single/view/game/objects/BombColorBomb.h"
#include "single/view/game/runtime/BoardRuntime.h"
#include "single/view/game/views/GameFieldView.h"

namespace dromly {

GameController::GameController() {
    resetClassState();
    BoardRuntime::beginBoard();
    _current = this;
    _gameFieldView = std::make_unique<GameFieldView>();
    _characterManager = std::make_unique<CharacterManager>(_gameFieldView.get());
    // The level build reads the level's colours from it.
    _characterManager->init();
    _taskItemManager = std::make_unique<TaskItemManager>();
}

GameController::~GameController() {
    dispose();
}

void GameController::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _gameFieldView->dispose();
    _characterManager->dispose();
    _taskItemManager->dispose();
    // A board made since has ended this one's calls already.
    if (_current != this)
        return;
    BoardRuntime::endBoard();
    _current = nullptr;
}

GameFieldView* GameController::getGameFieldView() {
    return _current ? _current->_gameFieldView.get() : nullptr;
}

CharacterManager* GameController::getCharacterManager() {
    return _current ? _current->_characterManager.get() : nullptr;
}

TaskItemManager* GameController::getTaskItemManager() {
    return _current ? _current->_taskItemManager.get() : nullptr;
}

// A level that ended in the middle of something (an obstacle waiting to hand
// over, an armed colour bomb) must not leave it to the next one.
void GameController::resetClassState() {
    DirtyManager::setCounter(0);
    BombColorBomb::resetArmedColorBomb();
    // Every level starts at one charge a cube.
    RigSystemManager::setRigAnimalChargeValue(1);
}

}  // namespace dromly

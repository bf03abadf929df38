/*
 * Queues objects that leave the board and runs a pass that checks the goals, then signals. The
 * counters are static, so code without a manager at hand can read them, and constructing a manager
 * sets them back to 0. A single removal finds the current manager through GameController.
 */
#include "single/view/game/manager/DirtyManager.h"

#include "core/utils/LogUtil.h"
#include "single/view/game/controllers/GameController.h"
#include "single/view/game/manager/GoalManager.h"

namespace dromly {

DirtyManager::DirtyManager(GameFieldView* gameFieldView, GoalManager* goalManager,
                           CharacterManager* characterManager)
    : _gameFieldView(gameFieldView), _goalManager(goalManager), _characterManager(characterManager) {
    setCounter(0);
    _counterPhase1 = 0;
    _counterPhase2 = 0;
}

void DirtyManager::setCounter(int counter) {
    _counter = counter;
    LogUtil::log("DirtyManager", "counter", counter);
}

void DirtyManager::addDirtyObjects(const std::vector<GameObjectPtr>& objects) {
    _pending.insert(_pending.end(), objects.begin(), objects.end());
}

void DirtyManager::processDirtyObjects(double, std::optional<platform::Point>) {
    // The goal check comes before the signal, so listeners run after it.
    if (_goalManager)
        _goalManager->checkGoalsComplete();
    _signalComplete.dispatch();
}

void DirtyManager::utilizeObject(const GameObjectPtr& object, double seconds) {
    if (!object)
        return;
    // The mark is set before the manager is looked up, so the object carries it on both paths.
    object->setIsChecked(true);
    DirtyManager* manager = GameController::getDirtyManager();
    if (!manager) {
        object->dispose();
        return;
    }
    // The object joins whatever is already pending, and the run that follows is over the whole
    // queue.
    manager->addDirtyObjects({object});
    manager->processDirtyObjects(seconds, object->cellPosition());
}

void DirtyManager::dispose() {
    _signalComplete.removeAll();
    _pending.clear();
    _gameFieldView = nullptr;
    _goalManager = nullptr;
    _characterManager = nullptr;
}

}  // namespace dromly

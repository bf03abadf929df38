/*
 * Carries out the hand-off of a hit obstacle by asking it what it wants and passing the answers to
 * the field view and the dirty manager. processTaskItem is the entry; createObject, reincarnate
 * and disposeObstacle each test one capability and its matching request, and do nothing when
 * either says no. Removals they queue wait in the dirty manager until the closing
 * processDirtyObjects call. Both managers are held by raw pointer and not owned.
 */
#include "single/board/managers/TaskItemManager.h"

#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

TaskItemManager::TaskItemManager(GameFieldView* gameFieldView, DirtyManager* dirtyManager)
    : _gameFieldView(gameFieldView), _dirtyManager(dirtyManager) {}

GameObjectPtr TaskItemManager::processTaskItem(AbstractGameObject& obstacle) {
    if (AbstractTaskItem* item = obstacle.asTaskItem(); item && !item->canProcess())
        return nullptr;
    // The one check of both pointers: the private steps use them unchecked, so they must be
    // reached through here.
    if (!_gameFieldView || !_dirtyManager)
        return nullptr;
    // The obstacle may leave the registry on the way: it lives to the end.
    const GameObjectPtr held = obstacle.shared_from_this();
    // Creation comes first because it reads the obstacle's cell, position and removal settings,
    // while reincarnate disposes the obstacle when it goes ahead.
    GameObjectPtr created = createObject(obstacle);
    reincarnate(obstacle);
    disposeObstacle(obstacle);
    _dirtyManager->processDirtyObjects();
    return created;
}

GameObjectPtr TaskItemManager::createObject(AbstractGameObject& obstacle) {
    if (!obstacle.is(Capability::ITaskItemObjectCreator) || !obstacle.wantCreateObject())
        return nullptr;
    const int32_t type = obstacle.createObjectType();
    // Type 0 stands for no object, even when the obstacle said it wants to create one.
    if (type == 0)
        return nullptr;
    const int32_t column = obstacle.getCellX();
    const int32_t row = obstacle.getCellY();
    GameObjectPtr created = _gameFieldView->createObject(type, column, row);
    if (!created)
        return nullptr;
    created->setPosition(obstacle.x(), obstacle.y());
    passDirtyParams(obstacle, *created);
    snapToRow(*created);
    // An object due for removal is queued without being added to the field here; any other takes
    // the obstacle's cell. The caller gets it either way.
    if (obstacle.disposeCreatedObject())
        _dirtyManager->addDirtyObjects({created});
    else
        _gameFieldView->addObjectToGameField(created, column, row);
    return created;
}

void TaskItemManager::passDirtyParams(const AbstractGameObject& from, AbstractGameObject& to) {
    // The plain time is the fallback: it stands alone when there are no params, and
    // params->timeForDirty replaces it when there are.
    to.setTimeForDirty(from.timeForDirty());
    const auto& params = from.dirtyPassParams();
    if (!params)
        return;
    to.setTimeForDirty(params->timeForDirty);
    to.setDelayForDirty(params->delayForDirty);
    to.setDirtyTween(params->dirtyTween);
    to.setForceZeroDelayForDirtyIfNoGoal(params->forceZeroDelayForDirtyIfNoGoal);
    to.setBlinkOnGoalsBar(params->blinkOnGoalsBar);
}

void TaskItemManager::reincarnate(AbstractGameObject& obstacle) {
    if (!obstacle.is(Capability::ITaskItemObjectReincarnator) || !obstacle.wantReincarnate())
        return;
    const int32_t type = obstacle.reincarnateObjectType();
    if (type == 0)
        return;
    const int32_t column = obstacle.getCellX();
    const int32_t row = obstacle.getCellY();
    // Cell and time are read before the disposal, and predecessor keeps the old object alive for
    // takeOverBlast, which looks it up in the blast schedule afterwards.
    const double timeForDirty = obstacle.timeForDirty();
    const GameObjectPtr predecessor = obstacle.shared_from_this();
    _gameFieldView->disposeObject(predecessor);
    GameObjectPtr successor = _gameFieldView->createObject(type, column, row, true);
    if (!successor)
        return;
    successor->setTimeForDirty(timeForDirty);
    takeOverBlast(predecessor, successor);
    snapToRow(*successor);
}

// A blast on its way to the obstacle reaches what it turned into, on time.
// So does a further blast of the one that just hit it: the hit cleared the
// obstacle's time, but the schedule still lists it, and that blast is due.
void TaskItemManager::takeOverBlast(const GameObjectPtr& predecessor, const GameObjectPtr& successor) {
    BombManager* bombs = GameController::getBombManager();
    if (!bombs || !bombs->isScheduled(*predecessor))
        return;
    // With a blast still pending for tick 120 the successor gets 120; if the predecessor is no
    // longer waiting, it gets the current tick.
    successor->setExplodeTick(predecessor->isBeforeExplode() ? predecessor->explodeTick()
                                                             : static_cast<double>(GameController::tick()));
    bombs->swapObjectsInObjectsToExplodeVisual(predecessor, successor);
}

// An object with lives, or one that asks for it, leaves with its flight
// and score; anything else simply goes.
void TaskItemManager::disposeObstacle(AbstractGameObject& obstacle) {
    if (!obstacle.is(Capability::ITaskItemDisposableObject) || !obstacle.wantBeDisposed())
        return;
    if (obstacle.is(Capability::ILivesObject) || obstacle.addToDirtyOnDispose())
        _dirtyManager->addDirtyObjects({obstacle.shared_from_this()});
    else
        _gameFieldView->disposeObject(obstacle.shared_from_this());
}

void TaskItemManager::snapToRow(AbstractGameObject& object) {
    // A fixed object in row 3 gets y = 3 * BLOCK_SIZE, whatever height it took over from an
    // obstacle.
    if (object.isFixed())
        object.setY(object.getCellY() * GameConsts::BLOCK_SIZE);
}

void TaskItemManager::dispose() {
    // From here on processTaskItem returns null at its pointer check.
    _gameFieldView = nullptr;
    _dirtyManager = nullptr;
}

}  // namespace dromly

#include "single/view/game/manager/TaskItemManager.h"

#include "core/utils/LogUtil.h"
#include "single/view/game/objects/AbstractTaskItem.h"

namespace dromly {

std::shared_ptr<AbstractGameObject> TaskItemManager::processTaskItem(AbstractGameObject& obstacle) {
    if (AbstractTaskItem* item = obstacle.asTaskItem(); item && !item->canProcess())
        return nullptr;
    // The creation, the replacement and the removal decided here are carried
    // out by the board's registry, the factory and the removal pipeline; the
    // decision is logged until they take it over.
    if (wantsCreation(obstacle))
        LogUtil::log("TaskItemManager", "create", obstacle.objectType(), obstacle.createObjectType());
    if (wantsReincarnation(obstacle))
        LogUtil::log("TaskItemManager", "reincarnate", obstacle.objectType(),
                     obstacle.reincarnateObjectType());
    if (wantsDisposal(obstacle))
        LogUtil::log("TaskItemManager", "dispose", obstacle.objectType());
    return nullptr;
}

bool TaskItemManager::wantsCreation(AbstractGameObject& obstacle) {
    return obstacle.is(Capability::ITaskItemObjectCreator) && obstacle.wantCreateObject();
}

bool TaskItemManager::wantsReincarnation(const AbstractGameObject& obstacle) {
    return obstacle.is(Capability::ITaskItemObjectReincarnator) && obstacle.wantReincarnate() &&
           obstacle.reincarnateObjectType() != 0;
}

bool TaskItemManager::wantsDisposal(const AbstractGameObject& obstacle) {
    return obstacle.is(Capability::ITaskItemDisposableObject) && obstacle.wantBeDisposed();
}

}  // namespace dromly

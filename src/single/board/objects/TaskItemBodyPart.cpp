/*
 * Relays hits from a filler cell to the object that owns it. Each handler asks for the master
 * again when it runs and does nothing if there is none, and dispose drops the link before the base
 * class tears down.
 */
#include "single/board/objects/TaskItemBodyPart.h"

#include "platform/display/TextField.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

TaskItemBodyPart::TaskItemBodyPart() {
    _objectType = GameObjectId::OBJECT_TASKITEM_BODY_PART;
    setIsFixed(true);
    setRigEnabled(false);
    declare({Capability::ITaskItem, Capability::IBodyPartObject, Capability::IOnExplodeObject});
}

void TaskItemBodyPart::createChildren() {
    AbstractTaskItem::createChildren();
    // The master's debug value stands for the whole body.
    setRigEnabled(false);
    if (txtRig())
        txtRig()->setVisible(false);
}

void TaskItemBodyPart::onMatchNear() {
    if (GameObjectPtr master = masterObject())
        master->onMatchNear();
}

void TaskItemBodyPart::onExplode() {
    // A master declaring INotExplodingObject is left out here, though onBeforeExplode and
    // onMatchNear still reach it.
    GameObjectPtr master = masterObject();
    if (master && !master->is(Capability::INotExplodingObject))
        master->onExplode();
}

void TaskItemBodyPart::onBeforeExplode() {
    if (GameObjectPtr master = masterObject())
        master->onBeforeExplode();
}

void TaskItemBodyPart::doExtraHits(int32_t hits) {
    GameObjectPtr master = masterObject();
    // Extra hits need a task item, so a master of another kind gives null and is skipped.
    if (AbstractTaskItem* item = master ? master->asTaskItem() : nullptr)
        item->doExtraHits(hits);
}

void TaskItemBodyPart::dispose() {
    setMasterObject(nullptr);
    AbstractTaskItem::dispose();
}

}  // namespace dromly

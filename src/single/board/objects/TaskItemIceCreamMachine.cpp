#include "single/board/objects/TaskItemIceCreamMachine.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

// Every preparation holds the board once; its throw, or the machine's end,
// lets go of it once.
void holdBoard() {
    DirtyManager::setCounter(DirtyManager::counter() + 1);
}

void releaseBoard() {
    if (DirtyManager::counter() > 0)
        DirtyManager::setCounter(DirtyManager::counter() - 1);
    else
        LogUtil::log("TaskItemIceCreamMachine", "busy counter already 0 at a throw");
}

}  // namespace

TaskItemIceCreamMachine::TaskItemIceCreamMachine() {
    _objectType = GameObjectId::OBJECT_TASKITEM_ICECREAM_MACHINE;
    setIsFixed(true);
    declare({Capability::ITaskItem, Capability::IOnExplodeObject});
}

void TaskItemIceCreamMachine::createChildren() {
    AbstractTaskItem::createChildren();
    stopAnimationAtFrame(PREPARE_SEQUENCE);
}

int32_t TaskItemIceCreamMachine::preWinObjectType() const {
    return GameObjectId::OBJECT_TOY_ICE_CREAM;
}

void TaskItemIceCreamMachine::incMatchCount() {
    // Without lives every hit asks whether its ice cream wins the level.
    AbstractTaskItem::incMatchCount();
    holdBoard();
    setInAction(true);
    if (_isPreparing) {
        stopAnimation();
        throwIceCream();
    }
    _animationFinished = false;
    _isPreparing = true;
    playAnimationSequence(PREPARE_SEQUENCE);
    Context::soundsManager().playSound(SOUND);
}

void TaskItemIceCreamMachine::onAnimationComplete() {
    AbstractTaskItem::onAnimationComplete();
    if (_animationFinished)
        return;
    _animationFinished = true;
    if (!_isPreparing)
        return;
    throwIceCream();
    delayedCall(THROWN_DELAY, [this] {
        if (!_isPreparing)
            playAnimationSequence(THROWN_SEQUENCE);
    });
}

void TaskItemIceCreamMachine::onExplode() {
    AbstractTaskItem::onExplode();
    setIsExploded(false);
}

void TaskItemIceCreamMachine::throwIceCream() {
    _isPreparing = false;
    if (GameObjectPtr iceCream =
            GameObjectFactory::createObject({GameObjectId::OBJECT_TOY_ICE_CREAM, nullptr})) {
        TaskItemManager::passDirtyParams(*this, *iceCream);
        iceCream->setPosition(x() + THROW_OFFSET_X, y() + THROW_OFFSET_Y);
        DirtyManager::utilizeObject(iceCream);
    } else {
        LogUtil::log("TaskItemIceCreamMachine", "no ice cream to throw");
    }
    releaseBoard();
    setInAction(false);
}

// A machine that goes while an ice cream is being made (the level ends, the
// board is taken down) lets go of the board it held.
void TaskItemIceCreamMachine::dispose() {
    if (_isPreparing) {
        _isPreparing = false;
        releaseBoard();
    }
    AbstractTaskItem::dispose();
}

}  // namespace dromly

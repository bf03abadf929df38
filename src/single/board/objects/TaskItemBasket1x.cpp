/*
 * Carries fish baskets of one and two layers from hit to departure. Hits arrive through
 * incMatchCount, and the one that uses up the lives starts breakBasket, which plays the break and
 * schedules the release through BoardRuntime. The two-layer basket reuses all of this and adds
 * only the opening of its top layer.
 */
#include "single/board/objects/TaskItemBasket1x.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/TaskItemBasket2x.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

using Id = GameObjectId;

// A one-layer basket rests on the label its break sequence starts from, the look a two-layer
// basket has after its first hit.
TaskItemBasket1x::TaskItemBasket1x() : TaskItemBasket1x(Id::OBJECT_TASKITEM_BASKET_1X, 1, BREAK_SEQUENCE) {}

TaskItemBasket2x::TaskItemBasket2x()
    : TaskItemBasket1x(Id::OBJECT_TASKITEM_BASKET_2X, 2, FIRST_LAYER_SEQUENCE) {
    declare({Capability::ILivesObject});
}

TaskItemBasket1x::TaskItemBasket1x(int32_t type, int32_t lives, std::string restLabel)
    : _restLabel(std::move(restLabel)) {
    _objectType = type;
    _maxLives = lives;
    // The basket hands itself off a moment after it breaks.
    setCanProcess(false);
    setScoreEventName(ScoreEvent::BASKET);
    declare({Capability::ITaskItem, Capability::IOnExplodeObject, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject});
}

void TaskItemBasket1x::createChildren() {
    AbstractTaskItem::createChildren();
    stopAnimationAtFrame(_restLabel);
}

// The goal is read on each call, so the answer turns to 0 once no more fish are wanted.
int32_t TaskItemBasket1x::createObjectType() {
    return GoalManager::getObjectAmount(Id::OBJECT_TOY_FISH) > 0 ? Id::OBJECT_TOY_FISH : 0;
}

int32_t TaskItemBasket1x::preWinObjectType() const {
    return GoalManager::getObjectAmount(Id::OBJECT_TOY_FISH) > 0 ? Id::OBJECT_TOY_FISH : 0;
}

// A basket a blast has already sent off only releases its fish.
bool TaskItemBasket1x::wantBeDisposed() const {
    return checkMaxMatchCount() && !isDirty() && !isDisposed();
}

void TaskItemBasket1x::incMatchCount() {
    // Hits after the last life are dropped, so a basket breaks and raises the counter only once.
    if (checkMaxMatchCount())
        return;
    AbstractTaskItem::incMatchCount();
    if (checkMaxMatchCount())
        breakBasket();
}

void TaskItemBasket1x::breakBasket() {
    setInAction(true);
    playAnimationSequence(BREAK_SEQUENCE);
    Context::soundsManager().playSound(BREAK_SOUND);
    setDelayForDirty(REMOVAL_DELAY);
    DirtyManager::moveToOverlay(*this);
    // The board waits for the release, which comes also when a blast has
    // taken the basket away meanwhile.
    DirtyManager::setCounter(DirtyManager::counter() + 1);
    // The shared pointer keeps the basket alive until the release, even if the board has let go of
    // it by then.
    auto self = std::static_pointer_cast<TaskItemBasket1x>(shared_from_this());
    BoardRuntime::delayedCall(RELEASE_DELAY, [self] {
        // Never taken below zero, in case the counter was lowered elsewhere during the delay.
        if (DirtyManager::counter() > 0)
            DirtyManager::setCounter(DirtyManager::counter() - 1);
        self->handOffNow();
    });
}

void TaskItemBasket1x::onAnimationComplete() {
    AbstractTaskItem::onAnimationComplete();
    // A broken basket stays in action after its sequence ends, since it is still on its way out.
    if (!checkMaxMatchCount())
        setInAction(false);
}

void TaskItemBasket2x::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    // Read before the base call raises the count. With 2 lives, the first hit goes from 0 to 1 and
    // opens the top layer; the second reaches 2, breaks the basket in the base call and returns
    // below.
    const bool firstHit = _matchCount == 0;
    TaskItemBasket1x::incMatchCount();
    if (!firstHit || checkMaxMatchCount())
        return;
    setInAction(true);
    playAnimationSequence(FIRST_LAYER_SEQUENCE);
    // From here on it reports itself as a one-layer basket, though its class and its maximum of 2
    // lives stay the same.
    _objectType = Id::OBJECT_TASKITEM_BASKET_1X;
    Context::soundsManager().playSound(OPEN_SOUND);
}

}  // namespace dromly

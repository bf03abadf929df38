#include "single/board/objects/AbstractTaskItem.h"

#include <algorithm>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

namespace {

// What the hand-off created, if anything.
GameObjectPtr handOff(AbstractTaskItem& obstacle) {
    if (TaskItemManager* manager = GameController::getTaskItemManager())
        return manager->processTaskItem(obstacle);
    LogUtil::log("AbstractTaskItem", "no board to hand off to", obstacle.objectType());
    return nullptr;
}

}  // namespace

int32_t AbstractTaskItem::getRestLives() const {
    return std::max(0, _maxLives - _matchCount);
}

int32_t AbstractTaskItem::damagePercent() const {
    if (_maxLives == 0)
        return 0;
    return _matchCount * 100 / _maxLives;
}

void AbstractTaskItem::onMatchOn() {
    AbstractGameObject::onMatchOn();
    takeHit();
}

void AbstractTaskItem::onMatchNear() {
    AbstractGameObject::onMatchNear();
    takeHit();
}

void AbstractTaskItem::onExplode() {
    AbstractGameObject::onExplode();
    _wasMatchCount = _matchCount;
    incMatchCount();
    if (checkMaxMatchCount())
        setIsExploded(true);
    checkHandOff();
}

void AbstractTaskItem::onBeforeExplode() {
    AbstractGameObject::onBeforeExplode();
    // The blast on its way finishes it: the level may already be won.
    if (isLastLife())
        GoalManager::checkPreWin(preWinObjectType());
}

void AbstractTaskItem::update() {
    AbstractGameObject::update();
}

void AbstractTaskItem::doExtraHits(int32_t hits) {
    for (int32_t i = 0; i < hits; ++i)
        onExplode();
}

void AbstractTaskItem::takeHit() {
    _wasMatchCount = _matchCount;
    incMatchCount();
    checkHandOff();
}

void AbstractTaskItem::incMatchCount() {
    if (!checkMaxMatchCount()) {
        ++_matchCount;
        update();
    }
    // Asked on every hit once the lives are gone, also when this one added nothing.
    if (checkMaxMatchCount())
        GoalManager::checkPreWin(preWinObjectType());
}

void AbstractTaskItem::decMatchCount() {
    if (_matchCount < 1)
        return;
    --_matchCount;
    update();
}

void AbstractTaskItem::checkHandOff() {
    if (!_canProcess || _matchCount <= _wasMatchCount)
        return;
    if (checkMaxMatchCount() && _delayProcessTaskItemLastLife > 0)
        handOffLater(_delayProcessTaskItemLastLife);
    else
        handOff(*this);
}

GameObjectPtr AbstractTaskItem::handOffNow() {
    // The hand-off may let go of the obstacle's last other holder.
    const GameObjectPtr held = shared_from_this();
    const bool canProcess = _canProcess;
    _canProcess = true;
    GameObjectPtr created = handOff(*this);
    _canProcess = canProcess;
    return created;
}

void AbstractTaskItem::handOffLater(double seconds) {
    // The board is busy until the hand-off: it must not settle meanwhile.
    DirtyManager::setCounter(DirtyManager::counter() + 1);
    auto self = std::static_pointer_cast<AbstractTaskItem>(shared_from_this());
    BoardRuntime::delayedCall(seconds, [self] {
        if (DirtyManager::counter() > 0)
            DirtyManager::setCounter(DirtyManager::counter() - 1);
        else
            LogUtil::log("AbstractTaskItem", "busy counter already 0 at a late hand-off", self->objectType());
        // A disposed obstacle has nothing left to hand over.
        if (!self->isDisposed())
            handOff(*self);
    });
}

double AbstractTaskItem::getRigValue() const {
    if (_maxLives == 0)
        return 0;
    return MathUtil::roundHalfUp(static_cast<double>(getRestLives()) / _maxLives * rigValue());
}

}  // namespace dromly

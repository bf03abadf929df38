#include "single/board/managers/BombManager.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/AbstractCharacter.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GateHold.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

namespace {

using Id = GameObjectId;

bool isJelly(const AbstractGameObject& object) {
    return object.objectType() == Id::OBJECT_BLOCK_JELLY;
}

// Jelly lies under a cell and is never on the board itself.
bool countsAsOnBoard(const AbstractGameObject& object) {
    return object.isOnBoard() || isJelly(object);
}

// Objects whose own fall would carry them out of the blast's cell: they stay
// in their cell until they go.
bool staysInCellForBlast(AbstractGameObject& object) {
    if (object.asBomb())
        return true;
    return !object.isFixed() && object.is(Capability::ITaskItemObjectCreator) &&
           !object.disposeCreatedObject();
}

}  // namespace

BombManager::BombManager(GameFieldView* gameFieldView, GoalManager* goalManager, DirtyManager* dirtyManager,
                         BombComboManager* bombComboManager)
    : _gameFieldView(gameFieldView),
      _goalManager(goalManager),
      _dirtyManager(dirtyManager),
      _bombComboManager(bombComboManager) {
    resetClassState();
}

void BombManager::resetClassState() {
    _hasObjectsToExplodeVisual = false;
    GateHold::beginLevel();
}

// --- The bomb stage -------------------------------------------------------------------

void BombManager::processBombObjects(const GameObjectPtr& touched) {
    _completion.startRun();
    if (GameFieldView::checkBombIgnoreConditions(touched.get())) {
        finishStage(false);
        return;
    }
    _touchedObject = touched;
    const bool hammerUsed = Context::gameModel().isBoosterHummerInGameUsed();
    if (std::shared_ptr<BombColorBomb> armed = colorBombRef(); armed && !hammerUsed) {
        if (takesArmedColorBombColor(*touched)) {
            explodeColorBomb(touched->objectColor());
            finishStage(true);
            return;
        }
        if (armed == touched) {
            deactivateColorBomb();
            finishStage(false);
            return;
        }
    }
    AbstractBomb* bomb = touched->asBomb();
    if (!bomb) {
        finishStage(false);
        return;
    }
    if (_bombComboManager && _bombComboManager->processCombo(touched)) {
        finishStage(true);
        return;
    }
    if (touched->objectType() == Id::OBJECT_BOMB_COLOR_BOMB) {
        if (!hammerUsed)
            activateColorBomb(static_cast<BombColorBomb&>(*bomb));
        finishStage(false);
        return;
    }
    deactivateColorBomb();
    activateBombAndExplode(*bomb);
    finishStage(true);
}

void BombManager::finishStage(bool moveDone) {
    _touchedObject.reset();
    Context::gameModel().setIsMoveDone(moveDone);
    _completion.complete();
}

// A coloured cube of any kind, an ice block, an anchor block or a crate.
bool BombManager::takesArmedColorBombColor(AbstractGameObject& object) const {
    if (object.objectColor() <= GameConsts::OBJECT_COLOR_NONE)
        return false;
    if (object.asBlock())
        return true;
    const int32_t type = object.objectType();
    using Family = GameObjectId::Family;
    return Id::isInFamily(type, Family::Ice) || Id::isInFamily(type, Family::IceMarked) ||
           GameConsts::isAnchorObject(type) || Id::isInFamily(type, Family::Mystery);
}

void BombManager::activateBombAndExplode(AbstractBomb& bomb, int64_t tick) {
    const int64_t due = (tick > 0 ? tick : GameController::tick()) + bomb.activateDurationTicks();
    markActivated(bomb);
    bomb.setWantActivation(true);
    bomb.setIsFixed(true);
    if (!_bombComboManager)
        return;
    if (bomb.objectType() == Id::OBJECT_BOMB_COLOR_BOMB) {
        doExplodeColorBomb(static_cast<BombColorBomb&>(bomb), bomb.bombColor(), due);
        return;
    }
    _bombComboManager->explodeBombsArray(_bombComboManager->explodeBombPatternCollectBombs(bomb, due));
}

void BombManager::markActivated(AbstractBomb& bomb) {
    bomb.setIsActivated(true);
    if (bomb.objectType() != Id::OBJECT_BOMB_COLOR_BOMB)
        return;
    auto& colorBomb = static_cast<BombColorBomb&>(bomb);
    if (colorBomb.isArmed())
        colorBomb.deactivateColorBomb();
}

void BombManager::checkAndPushBomb(std::vector<GameObjectPtr>& bombs, const GameObjectPtr& object,
                                   int64_t tick) {
    AbstractBomb* bomb = object ? object->asBomb() : nullptr;
    if (!bomb || object->isDirty() || bomb->isActivated() || object->isBlockedForInteraction() ||
        !object->isOnBoard() || object->isExploded())
        return;
    const int64_t delay = bomb->wantActivation() ? bomb->activateDurationTicks() : 0;
    object->setExplodeTick(static_cast<double>(tick + delay));
    markActivated(*bomb);
    bombs.push_back(object);
}

// --- The wait for a board at rest -------------------------------------------------------

void BombManager::explodeBombOnStableBoard(const GameObjectPtr& object) {
    AbstractBomb* bomb = object ? object->asBomb() : nullptr;
    if (!bomb)
        return;
    markActivated(*bomb);
    object->setIsBlockedForInteraction(false);
    _bombsToExplodeOnStableBoard.push_back(object);
}

// A bomb that has left the board meanwhile (taken into a combination while it
// waited) is not set off again.
void BombManager::processBombsToExplodeOnStableBoardPhysically() {
    if (_bombsToExplodeOnStableBoard.empty() || !PhysicsManager::isBoardStablePhysically())
        return;
    std::vector<GameObjectPtr> waiting;
    waiting.swap(_bombsToExplodeOnStableBoard);
    for (auto entry = waiting.rbegin(); entry != waiting.rend(); ++entry) {
        const GameObjectPtr& object = *entry;
        if (object->isDisposed() || object->isDirty() || !object->isOnBoard() || object->isExploded())
            continue;
        activateBombAndExplode(*object->asBomb());
    }
}

// --- The schedule -----------------------------------------------------------------------

void BombManager::addObjectToExplodeVisual(const GameObjectPtr& object, int64_t tick) {
    if (!object || !countsAsOnBoard(*object) || object->isExploded() || object->isBlockedForInteraction())
        return;
    if (object->explodeTick() == 0) {
        object->setExplodeTick(static_cast<double>(tick));
        if (staysInCellForBlast(*object)) {
            object->setIsFixed(true);
            object->setY(object->getCellY() * GameConsts::BLOCK_SIZE);
        }
        object->onBeforeExplode();
        putOnSchedule(object);
        return;
    }
    if (!object->asBomb())
        putOnSchedule(object);
    object->setExplodeTick(std::min(object->explodeTick(), static_cast<double>(tick)));
}

void BombManager::addJellyToExplodeVisual(int32_t x, int32_t y, int64_t tick) {
    if (GameObjectPtr jelly = GameFieldView::getJellyFromCell(x, y))
        addObjectToExplodeVisual(jelly, tick);
}

void BombManager::putOnSchedule(const GameObjectPtr& object) {
    auto& slots = _objectsToExplodeVisual;
    while (_firstFreeSlot < slots.size() && slots[_firstFreeSlot])
        ++_firstFreeSlot;
    if (_firstFreeSlot == slots.size())
        slots.push_back(object);
    else
        slots[_firstFreeSlot] = object;
    ++_firstFreeSlot;
}

void BombManager::swapObjectsInObjectsToExplodeVisual(const GameObjectPtr& previous,
                                                      const GameObjectPtr& next) {
    if (!previous)
        return;
    std::replace(_objectsToExplodeVisual.begin(), _objectsToExplodeVisual.end(), previous, next);
}

// Walked from the last slot to the first; an entry added meanwhile into a
// slot still ahead of the walk is handled in this frame, else in the next.
// The pending flag stays up for the frame of the last explosion.
void BombManager::processObjectsToExplodeVisual() {
    _hasObjectsToExplodeVisual = false;
    const double now = static_cast<double>(GameController::tick());
    for (std::size_t slot = _objectsToExplodeVisual.size(); slot-- > 0;) {
        if (slot >= _objectsToExplodeVisual.size() || !_objectsToExplodeVisual[slot])
            continue;
        const GameObjectPtr object = _objectsToExplodeVisual[slot];
        AbstractBomb* bomb = object->asBomb();
        if (bomb && bomb->wantActivation() && !object->isDisposed() &&
            object->explodeTick() - bomb->activateDurationTicks() <= now) {
            ClipPort* clip = object->animation();
            if (!clip || !clip->isPlaying())
                object->playAnimationSequence(AbstractBomb::ACTIVATE_SEQUENCE);
        }
        if (object->explodeTick() <= now) {
            _objectsToExplodeVisual[slot].reset();
            _firstFreeSlot = std::min(_firstFreeSlot, slot);
            explodeGameObjectVisual(object);
        }
        _hasObjectsToExplodeVisual = true;
    }
}

bool BombManager::isScheduled(const AbstractGameObject& object) const {
    return std::any_of(_objectsToExplodeVisual.begin(), _objectsToExplodeVisual.end(),
                       [&object](const GameObjectPtr& entry) { return entry.get() == &object; });
}

// Left waiting, a blocked object that stays on the board would keep the board
// from ever settling again.
void BombManager::lapse(AbstractGameObject& object) {
    if (!object.isDisposed() && !isScheduled(object))
        object.setExplodeTick(0);
}

std::size_t BombManager::scheduledCount() const {
    return static_cast<std::size_t>(
        std::count_if(_objectsToExplodeVisual.begin(), _objectsToExplodeVisual.end(),
                      [](const GameObjectPtr& entry) { return entry != nullptr; }));
}

// --- The explode step -------------------------------------------------------------------

void BombManager::explodeGameObjectVisual(const GameObjectPtr& object) {
    if (object->isDisposed() || object->isExploded() || object->isBlockedForInteraction()) {
        lapse(*object);
        return;
    }
    object->setExplodeTick(0);
    if (GameConsts::isHole(object->objectType()))
        return;
    GameObjectPtr master = object->masterObject();
    AbstractGameObject& target = master ? *master : *object;
    if (target.is(Capability::INotExplodingObject))
        return;
    if (target.is(Capability::IOnExplodeObject)) {
        target.onExplode();
        if (!target.disposeAfterExplode())
            return;
    }
    if (object->objectType() == Id::OBJECT_TASKITEM_BODY_PART)
        return;
    object->setIsExploded(true);
    if (AbstractBlock* cube = object->asBlock()) {
        cube->setSmallDebrisCount(1);
        cube->setBigDebrisCount(1);
    }
    if (AbstractBomb* bomb = object->asBomb())
        explodeBombVisual(*bomb);
    else
        object->setDelayForDirty(0);
    DirtyManager::utilizeJellyOfObject(*object);
    DirtyManager::utilizeObject(object);
}

void BombManager::explodeBombVisual(AbstractBomb& bomb) {
    const int32_t x = bomb.getCellX();
    const int32_t y = bomb.getCellY();
    if (_bombComboManager) {
        switch (bomb.objectType()) {
            case Id::OBJECT_BOMB_ROW_BOMB:
                _bombComboManager->explodeRowVisual(x, y);
                break;
            case Id::OBJECT_BOMB_COLUMN_BOMB:
                _bombComboManager->explodeColumnVisual(x, y);
                break;
            case Id::OBJECT_BOMB_AREA_BOMB:
                _bombComboManager->explodeAreaVisual(x, y);
                break;
            case Id::OBJECT_BOMB_CROSS_BOMB:
                _bombComboManager->explodeCrossVisual(x, y);
                break;
            case Id::OBJECT_BOMB_COLOR_BOMB:
                _bombComboManager->explodeColorBombVisual(x, y,
                                                          static_cast<BombColorBomb&>(bomb).colorToDestroy());
                break;
            default:
                break;
        }
    }
    ScoreEvent score("explode_bomb_" + GameConsts::colorWord(bomb.bombColor()),
                     {{"pos", {{"x", bomb.x()}, {"y", bomb.y()}}}});
    BoardRuntime::send(score);
    bomb.setIsFixed(true);
    if (CharacterManager* characters = GameController::getCharacterManager()) {
        if (CharacterPtr character = characters->getCharacterByColor(bomb.bombColor()))
            character->playHappyAnimation();
    }
}

// --- The armed colour bomb --------------------------------------------------------------

std::shared_ptr<BombColorBomb> BombManager::colorBombRef() const {
    return BombColorBomb::armedColorBomb();
}

void BombManager::activateColorBomb(BombColorBomb& bomb) {
    bomb.activateColorBomb();
    TutorialEvent closeTutorial(TutorialEvent::CLOSE_TUTORIAL);
    BoardRuntime::send(closeTutorial);
}

void BombManager::deactivateColorBomb() {
    if (std::shared_ptr<BombColorBomb> armed = colorBombRef())
        armed->deactivateColorBomb();
}

void BombManager::explodeColorBomb(int32_t color) {
    std::shared_ptr<BombColorBomb> armed = colorBombRef();
    if (!armed) {
        if (Context::hasInstance())
            Context::soundsManager().stopSound(BombColorBomb::ACTIVATE_SOUND);
        return;
    }
    // Disarmed first: the blast it starts must not find it armed.
    armed->deactivateColorBomb();
    doExplodeColorBomb(*armed, color, GameController::tick());
}

void BombManager::doExplodeColorBomb(BombColorBomb& bomb, int32_t color, int64_t tick, bool chain) {
    bomb.setColorToDestroy(color);
    if (_bombComboManager)
        _bombComboManager->explodeColor(bomb.getCellX(), bomb.getCellY(), color, tick, chain);
}

// --- End ----------------------------------------------------------------------------------

void BombManager::dispose() {
    _completion.dispose();
    _bombsToExplodeOnStableBoard.clear();
    std::vector<GameObjectPtr> scheduled;
    scheduled.swap(_objectsToExplodeVisual);
    _firstFreeSlot = 0;
    for (const GameObjectPtr& object : scheduled) {
        if (object)
            object->dispose();
    }
    _touchedObject.reset();
    _gameFieldView = nullptr;
    _goalManager = nullptr;
    _dirtyManager = nullptr;
    _bombComboManager = nullptr;
}

}  // namespace dromly

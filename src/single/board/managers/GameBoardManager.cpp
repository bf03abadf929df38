/*
 * Decides whether the board has come to rest, puts lists of objects in order, answers questions
 * about neighbouring cells and starts timed movements. The stability test asks the other managers
 * in turn and yields the reason the board is still busy; the wait repeats that test through
 * delayed calls until it passes or the checks run out. The sort orders share one helper and differ
 * in the numeric key they give it. Both movement calls go through one routine that starts the
 * tweens and schedules the callback separately.
 */
#include "single/board/managers/GameBoardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// An installed player wins even on a board with a view, so a recording can stand in for the drawn
// effects. A board with a view but no drawn effects falls through to the headless ones, so callers
// get a usable reference in each case.
BoardEffects& GameBoardManager::effects() {
    if (_installed)
        return *_installed;
    if (BoardRuntime::HAS_VIEW && _drawn)
        return *_drawn;
    return _headless;
}

const char* GameBoardManager::firstUnstableTerm(bool ignoringReshuffle) {
    if (!PhysicsManager::isBoardStable())
        return "physics: objects moving";
    // One quiet step is not enough: the physics must also have been at rest on the step before.
    if (!PhysicsManager::wasBoardStableBefore())
        return "physics: objects moving on the step before";
    if (hasBombsActivated())
        return "bombs activated";
    if (BombManager::hasObjectsToExplodeVisual())
        return "blasts scheduled";
    if (!ignoringReshuffle && ReshuffleManager::isInProgress())
        return "reshuffle in progress";
    if (DirtyManager::isBusy())
        return "removal busy";
    if (CharacterManager::isBusy())
        return "characters busy";
    return nullptr;
}

bool GameBoardManager::hasBombsActivated() {
    // Spares the scan of the whole object list when no bombs are listed.
    if (!GameFieldView::listsBombs())
        return false;
    return std::any_of(GameFieldView::objects().begin(), GameFieldView::objects().end(),
                       [](const GameObjectPtr& object) {
                           if (!object || !object->isOnBoard())
                               return false;
                           const AbstractBomb* bomb = object->asBomb();
                           // An object waiting for its blast counts here if it is also a bomb;
                           // others are left to the remaining terms of the stability test.
                           return bomb && (bomb->isActivated() || object->isBeforeExplode());
                       });
}

// The first check runs inside this call, so the callback may run before it returns. With maxChecks
// 10 and checks 0, an unsettled board is checked at counts 1 to 11; 11 exceeds 10, so the callback
// comes after ten waits of half a second, about 5 seconds in. It must therefore cope with a board
// that is still moving.
void GameBoardManager::waitStableBoardAndDoCallback(std::function<void()> callback, int maxChecks,
                                                    int checks) {
    ++checks;
    if (checkStableBoardCondition() || checks > maxChecks) {
        if (callback)
            callback();
        return;
    }
    // The raised count travels with the call, which keeps the limit across waits. The lambda is
    // mutable so that the callback can be moved on instead of copied at each check.
    BoardRuntime::delayedCall(STABLE_BOARD_CHECK_SECONDS,
                              [callback = std::move(callback), maxChecks, checks]() mutable {
                                  waitStableBoardAndDoCallback(std::move(callback), maxChecks, checks);
                              });
}

namespace {

// Every order is a difference of one key per object; sorting by the key is
// the same order, and a valid one for the sort even where a falling object
// sits between rows.
template <class Key>
GameBoardManager::Objects& sortByKey(GameBoardManager::Objects& objects, Key key) {
    // Objects with equal keys keep their incoming order. The key is read again at each comparison,
    // so it must not change during the sort, and the list must hold no empty pointers.
    std::stable_sort(objects.begin(), objects.end(),
                     [&key](const GameObjectPtr& a, const GameObjectPtr& b) { return key(*a) < key(*b); });
    return objects;
}

double columns() {
    return GameFieldView::gameFieldColumns();
}

double rows() {
    return GameFieldView::gameFieldRows();
}

}  // namespace

GameBoardManager::Objects& GameBoardManager::sortArrayByXYTopBottomLeftRight(Objects& objects) {
    // A full row outweighs any distance within a row. With 9 columns and 40-pixel cells, row 0
    // column 8 gives 320 and row 1 column 0 gives 360, so the upper row comes first.
    return sortByKey(objects, [](const AbstractGameObject& o) { return o.y() * columns() + o.x(); });
}

GameBoardManager::Objects& GameBoardManager::sortArrayByXYBottomTopLeftRight(Objects& objects) {
    // Negating y alone turns the rows round but not the columns: in the same grid, row 1 column 8
    // gives -40 and comes before row 0 column 0 with 0.
    return sortByKey(objects, [](const AbstractGameObject& o) { return -o.y() * columns() + o.x(); });
}

GameBoardManager::Objects& GameBoardManager::sortArrayByXYLeftRightBottomTop(Objects& objects) {
    // Here a column step is weighted by the number of rows, and subtracting y puts the larger y,
    // the lower cell, first.
    return sortByKey(objects, [](const AbstractGameObject& o) { return o.x() * rows() - o.y(); });
}

GameBoardManager::Objects& GameBoardManager::sortArrayByXYLeftRightTopBottom(Objects& objects) {
    return sortByKey(objects, [](const AbstractGameObject& o) { return o.x() * rows() + o.y(); });
}

GameBoardManager::Objects& GameBoardManager::sortArrayByXYRightLeftTopBottom(Objects& objects) {
    return sortByKey(objects, [](const AbstractGameObject& o) { return -(o.x() * rows() + o.y()); });
}

GameBoardManager::Objects& GameBoardManager::sortArrayByObjectType(Objects& objects) {
    // Many objects share a type, so a list sorted by position beforehand keeps that order within
    // each type.
    return sortByKey(objects, [](const AbstractGameObject& o) { return o.objectType(); });
}

bool GameBoardManager::isBodyPartOfShip(const AbstractGameObject& object) {
    if (!object.is(Capability::IBodyPartObject))
        return false;
    // A body part may have no master at the moment; it then counts as no part of a ship.
    const GameObjectPtr master = object.masterObject();
    return master && master->objectType() == GameObjectId::OBJECT_TASKITEM_SHIP;
}

// Compares whole cells, not pixel positions. Cells (3,4) and (4,4) are adjacent; (3,4) and (4,5)
// differ by one both ways and fail both halves of the test.
bool GameBoardManager::isAdjacent(const AbstractGameObject& a, const AbstractGameObject& b) {
    const int32_t columnA = a.getCellX();
    const int32_t rowA = a.getCellY();
    const int32_t columnB = b.getCellX();
    const int32_t rowB = b.getCellY();
    return (std::abs(columnA - columnB) == 1 && rowA == rowB) ||
           (std::abs(rowA - rowB) == 1 && columnA == columnB);
}

void GameBoardManager::runMoveTween(const GameObjectPtr& object, int32_t x, int32_t y,
                                    std::function<void()> callback, const platform::Ease& ease,
                                    double seconds, double delay) {
    runTween(object, x, y, std::move(callback), ease, seconds, delay, false);
}

void GameBoardManager::runShrinkTween(const GameObjectPtr& object, int32_t x, int32_t y,
                                      std::function<void()> callback, const platform::Ease& ease,
                                      double seconds, double delay) {
    runTween(object, x, y, std::move(callback), ease, seconds, delay, true);
}

void GameBoardManager::runTween(const GameObjectPtr& object, int32_t x, int32_t y,
                                std::function<void()> callback, const platform::Ease& ease, double seconds,
                                double delay, bool shrink) {
    // Without an object nothing moves, but the callback below is still scheduled, so a sequence
    // waiting on it goes on.
    if (object) {
        platform::TweenVars vars;
        vars.delay = delay;
        vars.ease = ease;
        AbstractGameObject& record = *object;
        BoardRuntime::tweener().to(
            record, seconds,
            {platform::TweenProperty::of(record, "x", &AbstractGameObject::x, &AbstractGameObject::setX, x),
             platform::TweenProperty::of(record, "y", &AbstractGameObject::y, &AbstractGameObject::setY, y)},
            vars);
        // An object without a picture simply moves. Otherwise the scale tween shares the delay,
        // ease and duration of the movement, so the picture reaches zero size as the object
        // arrives.
        if (platform::Sprite* picture = shrink ? object->displayObject() : nullptr) {
            BoardRuntime::tweener().to(
                *picture, seconds,
                {platform::TweenProperty::of(*picture, "scaleX", &platform::Sprite::scaleX,
                                             &platform::Sprite::setScaleX, 0),
                 platform::TweenProperty::of(*picture, "scaleY", &platform::Sprite::scaleY,
                                             &platform::Sprite::setScaleY, 0)},
                vars);
        }
    }
    if (callback)
        BoardRuntime::delayedCall(delay + seconds, std::move(callback));
}

}  // namespace dromly

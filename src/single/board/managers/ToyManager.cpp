/*
 * Sweeps the board for toys that have come to rest and hands them to the removal.
 * processToyObjects picks the floor or the ceiling check by the level's gravity, then looks
 * through the whole board for tokens, and signals at the end. Both paths meet in isResting, which
 * filters, and collect, which removes.
 */
#include "single/board/managers/ToyManager.h"

#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/objects/AbstractToy.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

bool isAntigravityLevel() {
    // Looked up anew on each sweep; a level that is not found counts as one that falls down.
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    return level && level->antigravity();
}

}  // namespace

void ToyManager::processToyObjects() {
    // After dispose the sweep does nothing and sends no signal either.
    if (!_gameFieldView)
        return;
    if (isAntigravityLevel())
        checkToysOnCeil();
    else
        checkToysOnGround();
    processCollectedToys();
    _signalComplete.dispatch();
}

void ToyManager::checkToysOnGround() {
    // Spares the walk over the columns when no such toy is listed.
    if (!GameFieldView::listsAny(Capability::IGroundCollectedToy))
        return;
    // With 9 rows the walk starts at row 8 and goes up: 8, 7, 6.
    for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
        checkColumnEnd(column, GameFieldView::gameFieldRows() - 1, -1);
}

void ToyManager::checkToysOnCeil() {
    if (!GameFieldView::listsAny(Capability::IGroundCollectedToy))
        return;
    for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
        checkColumnEnd(column, 0, 1);
}

// Holes below a penguin do not keep it from the ground; the first other cell
// decides, and an empty one collects nothing.
void ToyManager::checkColumnEnd(int32_t column, int32_t firstRow, int32_t step) {
    // Leaving the field ends the loop, so a column made up of holes collects nothing.
    for (int32_t row = firstRow; GameFieldView::isGameFieldCell(column, row); row += step) {
        GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
        if (object && GameConsts::isHole(object->objectType()))
            continue;
        if (object && object->is(Capability::IGroundCollectedToy) && isResting(*object))
            collect(object);
        // Reached by the first cell that is not a hole, collected or not; a toy still moving there
        // is left for a later sweep.
        return;
    }
}

void ToyManager::processCollectedToys() {
    if (!GameFieldView::listsAny(Capability::ICollectedToy))
        return;
    for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            if (object && object->is(Capability::ICollectedToy) && isResting(*object))
                collect(object);
        }
    }
}

bool ToyManager::isResting(const AbstractGameObject& object) {
    // The dirty test keeps a toy already on its way out from being collected again.
    return object.isStable() && !object.isDirty();
}

void ToyManager::collect(const GameObjectPtr& toy) {
    // An object that is no AbstractToy skips the preparation but is still removed.
    if (AbstractToy* collected = toy->asToy())
        collected->prepareToCollect();
    DirtyManager::utilizeObject(toy, COLLECT_TIME);
}

void ToyManager::dispose() {
    _signalComplete.removeAll();
    _gameFieldView = nullptr;
}

}  // namespace dromly

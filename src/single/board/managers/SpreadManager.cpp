/*
 * Picks a neighbouring cell for a spreading object and makes a new object through the game field
 * view. doSpread() asks canSpread() for the cell, then either moves the spreader into it or covers
 * it, as the spreader's spreadItself() says. canSpread() only looks and changes nothing on the
 * board, so it can be asked without taking the step. The three flags are static, shared by all
 * managers, and this code does no more than clear them.
 */
#include "single/board/managers/SpreadManager.h"

#include <vector>

#include "core/utils/ArrayUtil.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The jewel is read from the mark an object carries, not from its own type.
bool isJewelled(const AbstractGameObject& object) {
    return object.markObjectType() == Id::OBJECT_MARK_CRAB;
}

bool isTimeBombCube(int32_t type) {
    return Id::isInFamily(type, Id::Family::TimeBomb);
}

}  // namespace

// The flags are static and outlive a manager, so without this reset a new level would start with
// those of the last one.
SpreadManager::SpreadManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    reset();
}

void SpreadManager::reset() {
    wasSnowblowerAlreadySpread = false;
    wasOilAlreadySpread = false;
    wasOilDisposed = false;
}

// --- The target ------------------------------------------------------------------------

std::optional<platform::Point> SpreadManager::canSpread(const AbstractGameObject& spreader) const {
    if (!spreader.is(Capability::ISpreadObject))
        return std::nullopt;
    // A copy, so that the shuffle leaves the shared direction table in its order for the other
    // spreaders.
    std::vector<platform::Point> directions(GameConsts::DIRECTIONS.begin(), GameConsts::DIRECTIONS.end());
    if (spreader.isRandomSpread())
        ArrayUtil::shuffleSource(directions);
    const int32_t column = spreader.getCellX();
    const int32_t row = spreader.getCellY();
    for (const platform::Point& direction : directions) {
        // From cell (3, 5) the direction (1, 0) gives the target (4, 5). The result may lie off
        // the board; checkSpreadPoint() turns that down before it looks for an occupant.
        const int32_t targetColumn = column + static_cast<int32_t>(direction.x);
        const int32_t targetRow = row + static_cast<int32_t>(direction.y);
        if (!checkSpreadPoint(spreader, targetColumn, targetRow))
            continue;
        // What enters that column would land on the new object: the step
        // waits for the column to fill, whatever the other directions hold.
        if (isEnteringColumn(targetColumn))
            return std::nullopt;
        return platform::Point(static_cast<float>(targetColumn), static_cast<float>(targetRow));
    }
    return std::nullopt;
}

bool SpreadManager::checkSpreadPoint(const AbstractGameObject& spreader, int32_t column, int32_t row) {
    if (!GameFieldView::isGameFieldCell(column, row))
        return false;
    GameObjectPtr occupant = GameFieldView::getObjectFromCell(column, row);
    // An empty cell is decided by the spreader alone; the occupant rules apply only where
    // something stands.
    if (!occupant)
        return spreader.canSpreadOnEmptyBlocks();
    return qualifiesOccupied(spreader, *occupant);
}

// The order of the tests matters. Objects off the board or unstable, holes and time bomb cubes are
// barred to every spreader first; a bomb is then settled by its own rule and reaches none of the
// later tests. What is left must be a block that is not about to explode.
bool SpreadManager::qualifiesOccupied(const AbstractGameObject& spreader, AbstractGameObject& occupant) {
    const int32_t type = occupant.objectType();
    if (!occupant.isOnBoard() || !occupant.isStable() || GameConsts::isHole(type) || isTimeBombCube(type))
        return false;
    // The minion steps onto any bomb, oil only onto one that is not going off.
    if (const AbstractBomb* bomb = occupant.asBomb())
        return spreader.canSpreadOnBombs() &&
               (spreader.objectType() == Id::OBJECT_TASKITEM_BEAR_MINION || !bomb->isActivated());
    // These bars hold for the minion only: other spreaders may cover a chameleon or a jewelled
    // cube, and coverCell() relies on that to turn a jewel into an oil jewel.
    if (spreader.objectType() == Id::OBJECT_TASKITEM_BEAR_MINION &&
        (GameConsts::isChameleonCube(type) || (GameConsts::isRegularCube(type) && isJewelled(occupant))))
        return false;
    if (occupant.isBeforeExplode())
        return false;
    return occupant.asBlock() != nullptr;
}

bool SpreadManager::isEnteringColumn(int32_t column) {
    const int32_t rows = GameFieldView::gameFieldRows();
    // These rows lie just outside the board, one before the first and two past the last: with 9
    // rows they are -1, 9 and 10.
    for (int32_t row : {-1, rows, rows + 1}) {
        if (GameFieldView::getObjectFromCell(column, row))
            return true;
    }
    return false;
}

// --- The step --------------------------------------------------------------------------

GameObjectPtr SpreadManager::doSpread(AbstractGameObject& spreader) {
    // After dispose() the view is null and every step ends here without a change.
    if (!_gameFieldView)
        return nullptr;
    // The cell is chosen afresh: a random spreader shuffles at each call, so an earlier
    // canSpread() may have named another cell than the one taken now.
    const std::optional<platform::Point> target = canSpread(spreader);
    if (!target)
        return nullptr;
    const auto column = static_cast<int32_t>(target->x);
    const auto row = static_cast<int32_t>(target->y);
    GameObjectPtr created =
        spreader.spreadItself() ? moveSpreader(spreader, column, row) : coverCell(spreader, column, row);
    // Either way of spreading returns null when the view creates no object, so the mark is set
    // only on a real one.
    if (created)
        created->setIsGenerated(true);
    return created;
}

// The new object takes the target (its occupant goes at once), then the two
// change places: the spreader stands in the target, what it made where it was.
GameObjectPtr SpreadManager::moveSpreader(AbstractGameObject& spreader, int32_t column, int32_t row) {
    // A minion at (3, 5) with the target (4, 5) first gets its cone made at (4, 5); after the swap
    // the minion stands there and the cone at (3, 5). The object returned is thus in the old cell,
    // not in the target.
    GameObjectPtr created =
        _gameFieldView->createObject(spreader.createdSpreadObjectType(), column, row, true);
    // Nothing has been swapped yet, so the spreader keeps its cell when the creation fails.
    if (!created)
        return nullptr;
    created->setIsStable(true);
    // shared_from_this() needs the spreader to be owned by a shared pointer already; one that is
    // not makes it throw.
    _gameFieldView->swapObjectsEx(spreader.shared_from_this(), created);
    return created;
}

// The covered cube leaves the board at once and goes a second later; oil
// that covers a jewel holds the jewel of that colour.
GameObjectPtr SpreadManager::coverCell(const AbstractGameObject& spreader, int32_t column, int32_t row) {
    int32_t type = spreader.createdSpreadObjectType();
    if (GameObjectPtr covered = GameFieldView::getObjectFromCell(column, row)) {
        // The jewel types must follow one another in the order of the colours: red gives an offset
        // of 0 and the first type, a colour two above red the third. The regular colour test keeps
        // other colours out of this sum.
        if (isJewelled(*covered) && GameConsts::isOilProducerObject(spreader.objectType()) &&
            GameConsts::isRegularColor(covered->objectColor()))
            type = Id::OBJECT_TASKITEM_OIL_JEWEL_RED + covered->objectColor() - GameConsts::OBJECT_COLOR_RED;
        // The cube goes before the new object is created, so the two never share the cell. The
        // delayed call holds a pointer to it, which keeps it alive until its disposal.
        _gameFieldView->removeSimpleObjectFromGameField(covered);
        BoardRuntime::delayedCall(COVERED_OBJECT_DISPOSE_DELAY, [covered] { covered->dispose(); });
    }
    GameObjectPtr created = _gameFieldView->createObject(type, column, row, true);
    // Marked stable at once: qualifiesOccupied() refuses an unstable occupant.
    if (created)
        created->setIsStable(true);
    return created;
}

}  // namespace dromly

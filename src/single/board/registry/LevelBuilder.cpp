/*
 * Fills an empty board from a level record in three passes: the layout cells, the placed task
 * items, then the extra cells of multi-cell objects. Objects are made, entered and disposed
 * through the registry, while the cells are read for bounds and occupants and take the jelly tiles
 * directly. Later passes replace what earlier ones put down, so the result depends on their order.
 */
#include "single/board/registry/LevelBuilder.h"

#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/RateManager.h"
#include "single/board/registry/BoardCells.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/SlotVO.h"

namespace dromly {

using Id = GameObjectId;

void LevelBuilder::build(const LevelVO& level) {
    // Task items displace layout objects, so the layout comes first. Body parts come last, since
    // their masters may stem from either pass and must already stand in their cells.
    placeLayout(level);
    placeTaskItems(level);
    addBodyParts();
}

void LevelBuilder::placeLayout(const LevelVO& level) {
    const auto& layout = level.layout();
    for (int32_t row = 0; row < _cells.rows(); ++row) {
        // The layout needs an entry for every board row, while a single row may be short: 7 codes
        // on a 9-column board leave columns 7 and 8 unfilled.
        const auto& cells = layout[static_cast<std::size_t>(row)];
        for (int32_t column = 0; column < _cells.columns(); ++column) {
            if (static_cast<std::size_t>(column) >= cells.size())
                break;
            GameObjectPtr object =
                generateCell(cells[static_cast<std::size_t>(column)].content(), column, row, true);
            if (object) {
                // Counts as resting from the start; GroupSearch passes over objects that are not
                // stable.
                object->setIsStable(true);
                object->setIsFirstTurn(false);
            }
        }
    }
}

// The jelly tile is made independently of the object, so a cell can get its tile even when no
// object results. Only the object is returned; the tile is reached through the cells.
GameObjectPtr LevelBuilder::generateCell(const std::string& code, int32_t column, int32_t row, bool enter) {
    const SlotVO cell(code);
    if (cell.hasJelly()) {
        GameObjectPtr tile =
            GameObjectFactory::createObject({Id::OBJECT_BLOCK_JELLY, _registry.charactersLayer()});
        if (tile) {
            tile->setPosition(column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE);
            // Jelly is kept by column in its own list, not as a cell's occupant. Here the row
            // enters only through the y position.
            tile->setHashX(column);
            tile->setIsOnBoard(false);
            _cells.addJelly(tile, column);
        }
    }
    return _registry.createObject(cell.objectType(), column, row, enter);
}

void LevelBuilder::placeTaskItems(const LevelVO& level) {
    const platform::Value& records = level.taskitems();
    if (!records.is_array())
        return;
    for (const platform::Value& record : records)
        placeTaskItem(record, level.bossThrow());
}

// A record the board cannot place (not a record, a cell off the board, a type
// without a class or without lives) is logged and skipped; the layout keeps
// its cell.
void LevelBuilder::placeTaskItem(const platform::Value& record, const platform::Value& bossThrow) {
    // A record that is no object, or lacks the key, reads as null, so the code below needs no
    // separate test for each field.
    const auto field = [&record](const char* name) {
        return record.is_object() ? record.value(name, platform::Value()) : platform::Value();
    };
    const auto cell = [&field](const char* name, int32_t& at) {
        const platform::Value value = field(name);
        // Null is tested apart, so a missing coordinate is refused whatever toNumber would make of
        // it. With cellX 2 and no cellY, the column is 2, the row stays -1 and the record is
        // skipped.
        const double number = value.is_null() ? NAN : ValueConvert::toNumber(value);
        at = std::isfinite(number) ? ValueConvert::toInt32(number) : -1;
        return std::isfinite(number);
    };
    int32_t column = -1;
    int32_t row = -1;
    if (!cell("cellX", column) || !cell("cellY", row) || !_cells.inside(column, row)) {
        LogUtil::log("GameFieldView", "task item off the board, skipped", record);
        return;
    }
    const int32_t type = ValueConvert::toInt32(field("objectType"));
    // Made without entering the board, so the layout's object keeps its cell until the item has
    // proved usable. A rejected item is in no cell and is disposed directly.
    GameObjectPtr item = _registry.createObject(type, column, row);
    if (!item || !item->is(Capability::ILivesObject)) {
        LogUtil::log("GameFieldView", "task item without a class with lives, skipped", record);
        if (item)
            item->dispose();
        return;
    }
    // The old occupant goes before the item is added; the other way round this call would find the
    // item itself in the cell.
    _registry.disposeObjectAt(column, row);
    _registry.addObjectToGameField(item, column, row);
    // Unlike the layout's objects it keeps its first turn, so its first move
    // does not count down its time to live.
    item->setIsStable(true);
    item->setMaxLives(ValueConvert::toInt32(field("lives")));
    // One colour field serves both capabilities: an item with both gets the same colour for
    // immunity and vulnerability.
    const int32_t featured = ValueConvert::toInt32(field("featuredObjectColor"));
    if (item->is(Capability::IImmunity))
        item->setImmunityColor(featured);
    if (item->is(Capability::IVulnerability))
        item->setVulnerabilityColor(featured);
    if (item->is(Capability::ITaskItemBossThrowObjects) && bossThrow.is_object()) {
        // The throw settings belong to the level, so all boss items share them. Missing ones fall
        // back to an empty list and an interval of 0.
        const platform::Value throws = bossThrow.value("throwObjects", platform::Value::array());
        item->setThrowObjects(RateManager::createBossThrow(throws));
        item->setThrowInterval(ValueConvert::toInt32(bossThrow.value("throwInterval", platform::Value(0))));
    }
    // Refreshed last, once lives, colours and throws are set.
    item->updateRigText();
    item->updateRigMultiplierText();
}

void LevelBuilder::addBodyParts() {
    for (int32_t row = 0; row < _cells.rows(); ++row) {
        for (int32_t column = 0; column < _cells.columns(); ++column) {
            const GameObjectPtr* found = _cells.occupant(column, row);
            // A shared copy, since addBodyPart changes the cells that `found` points into.
            GameObjectPtr master = found ? *found : nullptr;
            if (!master || !master->is(Capability::IComplexBodyObject))
                continue;
            // A master at column 3, row 4 gets a part at 4,4; a 2x2 one also at 4,5 and 3,5. The
            // 2x2 capability counts only together with IComplexBodyObject.
            addBodyPart(master, column + 1, row);
            if (master->is(Capability::IComplexBodyObject2x2)) {
                addBodyPart(master, column + 1, row + 1);
                addBodyPart(master, column, row + 1);
            }
        }
    }
}

// A part replaces whatever stands in its cell, a hole too; off the board
// there is no part.
void LevelBuilder::addBodyPart(const GameObjectPtr& master, int32_t column, int32_t row) {
    if (!_cells.inside(column, row))
        return;
    const GameObjectPtr* found = _cells.occupant(column, row);
    // Disposed here because createObject, when entering, spares a hole.
    _registry.disposeObject(found ? *found : nullptr);
    GameObjectPtr part = _registry.createObject(Id::OBJECT_TASKITEM_BODY_PART, column, row, true);
    if (!part)
        return;
    // Linked both ways, and the part takes over the master's stability so that the two start in
    // the same state.
    part->setMasterObject(master);
    master->addBodyPartRef(part);
    part->setIsStable(master->isStable());
}

}  // namespace dromly

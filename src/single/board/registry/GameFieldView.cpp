#include "single/board/registry/GameFieldView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/RateManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/BoardColumnIndex.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/SlotVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;
using Objects = GameFieldView::Objects;

const GameObjectPtr NO_OBJECT;

bool occupies(const AbstractGameObject& object, int32_t column, int32_t row) {
    return object.isOnBoard() && object.hashX() == column && object.getCellY() == row;
}

// The class-wide state of the one board: the object slots with their
// per-column index, the jelly tiles, the board's size and bounds and the
// snapshots. It follows the column of every object it lists, and the cell
// each occupies: every cell of the board and of a few rows above and below
// it knows its occupants in slot order, so a lookup there reads the first
// without walking anything.
class Board final : public AbstractGameObject::ColumnListener {
public:
    // Rows above and below the board that the occupants are filed for too:
    // refills enter there and bounce there.
    static constexpr int32_t MARGIN_ROWS = 3;
    static constexpr std::size_t NOT_FILED = static_cast<std::size_t>(-1);

    Objects objects;
    std::unordered_map<const AbstractGameObject*, std::size_t> slotOf;
    std::set<std::size_t> freeSlots;
    BoardColumnIndex columns;
    Objects jelly;
    BoardColumnIndex jellyColumns;
    int32_t rows = 0;
    int32_t columnCount = 0;
    int32_t firstRow = 0;
    int32_t lastRow = -1;
    int32_t firstColumn = 0;
    int32_t lastColumn = -1;
    // [column][row], column-major.
    Objects objectMatrix;
    Objects jellyMatrix;
    // Whether any occupant moved, came or went since the last snapshot.
    bool changedSinceSnapshot = true;
    // One column's first occupants by row, reused by every refresh.
    std::vector<const GameObjectPtr*> columnScratch;
    // Each filed cell's occupants' slots, ascending; and the filed cell of
    // each slot.
    std::vector<std::vector<std::size_t>> occupants;
    std::vector<std::size_t> filedCell;
    std::vector<int32_t> filedRows;
    // How many listed objects have each capability, and how many are bombs:
    // a rule about a kind the board lists none of has nothing to visit.
    std::array<int32_t, Capabilities::COUNT> listedWith{};
    int32_t listedBombs = 0;

    void reset() {
        for (const GameObjectPtr& object : objects) {
            if (object)
                object->setColumnListener(nullptr);
        }
        *this = Board();
    }

    // The first empty slot, else a new one at the end.
    std::size_t takeSlot() {
        if (freeSlots.empty()) {
            objects.emplace_back();
            return objects.size() - 1;
        }
        std::size_t slot = *freeSlots.begin();
        freeSlots.erase(freeSlots.begin());
        return slot;
    }

    void list(const GameObjectPtr& object) {
        const std::size_t slot = takeSlot();
        objects[slot] = object;
        slotOf[object.get()] = slot;
        columns.add(object->hashX(), slot);
        object->setColumnListener(this);
        refile(slot);
        count(*object, 1);
    }

    void release(const AbstractGameObject& object) {
        auto entry = slotOf.find(&object);
        if (entry == slotOf.end())
            return;
        const std::size_t slot = entry->second;
        slotOf.erase(entry);
        columns.remove(object.hashX(), slot);
        unfile(slot);
        freeSlots.insert(slot);
        GameObjectPtr gone = std::move(objects[slot]);
        gone->setColumnListener(nullptr);
        count(*gone, -1);
    }

    void columnChanged(const AbstractGameObject& object, int32_t previousColumn) override {
        auto entry = slotOf.find(&object);
        if (entry == slotOf.end())
            return;
        columns.move(entry->second, previousColumn, object.hashX());
        refile(entry->second);
    }

    void cellChanged(const AbstractGameObject& object) override {
        auto entry = slotOf.find(&object);
        if (entry != slotOf.end())
            refile(entry->second);
    }

    bool inside(int32_t column, int32_t row) const {
        return column >= 0 && column < columnCount && row >= 0 && row < rows;
    }
    std::size_t matrixIndex(int32_t column, int32_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row);
    }

    // The filed cell of (column, row), or NOT_FILED off the filed rows.
    std::size_t filedIndex(int32_t column, int32_t row) const {
        if (column < 0 || column >= columnCount || row < -MARGIN_ROWS || row >= rows + MARGIN_ROWS)
            return NOT_FILED;
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows + 2 * MARGIN_ROWS) +
               static_cast<std::size_t>(row + MARGIN_ROWS);
    }

    // The occupant of a cell: the first listed object in slot order that
    // stands there; none for an empty cell.
    const GameObjectPtr* occupant(int32_t column, int32_t row) const {
        const std::size_t cell = filedIndex(column, row);
        if (cell != NOT_FILED) {
            const std::vector<std::size_t>& here = occupants[cell];
            return here.empty() ? nullptr : &objects[here.front()];
        }
        // Far off the board: walk the column.
        for (std::size_t slot : columns.slots(column)) {
            const GameObjectPtr& object = objects[slot];
            if (object && occupies(*object, column, row))
                return &object;
        }
        return nullptr;
    }

    // The row a slot's object is filed in (it is on the board there), or
    // NO_ROW.
    static constexpr int32_t NO_ROW = std::numeric_limits<int32_t>::min();
    int32_t filedRow(std::size_t slot) const {
        if (slot >= filedCell.size() || filedCell[slot] == NOT_FILED)
            return NO_ROW;
        return filedRows[slot];
    }

    // Files every listed object again, for a board of a new size.
    void refileAll() {
        occupants.assign(static_cast<std::size_t>(std::max(columnCount, 0)) *
                             static_cast<std::size_t>(std::max(rows + 2 * MARGIN_ROWS, 0)),
                         {});
        filedCell.assign(objects.size(), NOT_FILED);
        filedRows.assign(objects.size(), NO_ROW);
        for (std::size_t slot = 0; slot < objects.size(); ++slot) {
            if (objects[slot])
                refile(slot);
        }
        changedSinceSnapshot = true;
    }

private:
    void count(AbstractGameObject& object, int32_t change) {
        for (int capability = 0; capability < Capabilities::COUNT; ++capability) {
            if (object.is(static_cast<Capability>(capability)))
                listedWith[static_cast<std::size_t>(capability)] += change;
        }
        if (object.asBomb())
            listedBombs += change;
    }

    void refile(std::size_t slot) {
        if (filedCell.size() < objects.size()) {
            filedCell.resize(objects.size(), NOT_FILED);
            filedRows.resize(objects.size(), NO_ROW);
        }
        const AbstractGameObject& object = *objects[slot];
        const std::size_t cell =
            object.isOnBoard() ? filedIndex(object.hashX(), object.getCellY()) : NOT_FILED;
        changedSinceSnapshot = true;
        if (cell == filedCell[slot])
            return;
        unfile(slot);
        if (cell == NOT_FILED)
            return;
        std::vector<std::size_t>& here = occupants[cell];
        here.insert(std::lower_bound(here.begin(), here.end(), slot), slot);
        filedCell[slot] = cell;
        filedRows[slot] = object.getCellY();
    }

    void unfile(std::size_t slot) {
        if (slot >= filedCell.size() || filedCell[slot] == NOT_FILED)
            return;
        std::vector<std::size_t>& here = occupants[filedCell[slot]];
        here.erase(std::find(here.begin(), here.end(), slot));
        filedCell[slot] = NOT_FILED;
        changedSinceSnapshot = true;
    }
};

// Never destroyed: board objects must not be released while the program
// shuts its services down.
Board& board() {
    static Board* state = new Board();
    return *state;
}

bool isJellyAt(const AbstractGameObject& tile, int32_t column, int32_t row) {
    return tile.objectType() == Id::OBJECT_BLOCK_JELLY && !tile.isDirty() && tile.hashX() == column &&
           tile.getCellY() == row;
}

void bringToFront(const AbstractGameObject& object) {
    platform::Sprite* node = object.displayObject();
    if (!node || !node->parent())
        return;
    platform::DisplayObjectContainer* parent = node->parent();
    parent->setChildIndex(node, parent->numChildren() - 1);
}

int32_t cellOf(float coordinate) {
    return static_cast<int32_t>(std::floor(coordinate));
}

}  // namespace

GameFieldView::GameFieldView() {
    // A board left undisposed must not leave its pictures behind.
    if (_current)
        _current->disposeListed();
    board().reset();
    _current = this;
}

GameFieldView::~GameFieldView() {
    dispose();
}

// --- Lookup and geometry ----------------------------------------------------------

const GameObjectPtr* GameFieldView::occupant(int32_t column, int32_t row) {
    return board().occupant(column, row);
}

GameObjectPtr GameFieldView::getObjectFromCell(int32_t column, int32_t row) {
    const GameObjectPtr* found = occupant(column, row);
    return found ? *found : nullptr;
}

GameObjectPtr GameFieldView::getJellyFromCell(int32_t column, int32_t row) {
    const Board& state = board();
    for (std::size_t slot : state.jellyColumns.slots(column)) {
        const GameObjectPtr& tile = state.jelly[slot];
        if (tile && isJellyAt(*tile, column, row))
            return tile;
    }
    return nullptr;
}

const GameObjectPtr& GameFieldView::getObjectFromMatrixCell(int32_t column, int32_t row) {
    const Board& state = board();
    if (!state.inside(column, row) || state.objectMatrix.empty())
        return NO_OBJECT;
    return state.objectMatrix[state.matrixIndex(column, row)];
}

const GameObjectPtr& GameFieldView::getJellyFromMatrixCell(int32_t column, int32_t row) {
    const Board& state = board();
    if (!state.inside(column, row) || state.jellyMatrix.empty())
        return NO_OBJECT;
    return state.jellyMatrix[state.matrixIndex(column, row)];
}

bool GameFieldView::isGameFieldCell(int32_t column, int32_t row) {
    return board().inside(column, row);
}

bool GameFieldView::isGameFieldCellPoint(const platform::Point& cell) {
    return isGameFieldCell(cellOf(cell.x), cellOf(cell.y));
}

GameObjectPtr GameFieldView::getTouchedObject(const platform::Point& cell) const {
    if (!isGameFieldCellPoint(cell))
        return nullptr;
    return getObjectFromCell(cellOf(cell.x), cellOf(cell.y));
}

const Objects& GameFieldView::objects() {
    return board().objects;
}

bool GameFieldView::listsAny(Capability capability) {
    return board().listedWith[static_cast<std::size_t>(capability)] > 0;
}

bool GameFieldView::listsBombs() {
    return board().listedBombs > 0;
}

const Objects& GameFieldView::jelly() {
    return board().jelly;
}

int32_t GameFieldView::gameFieldRows() {
    return board().rows;
}

void GameFieldView::setGameFieldRows(int32_t rows) {
    board().rows = std::max(rows, 0);
    board().refileAll();
}

int32_t GameFieldView::gameFieldColumns() {
    return board().columnCount;
}

void GameFieldView::setGameFieldColumns(int32_t columns) {
    board().columnCount = std::max(columns, 0);
    board().refileAll();
}

int32_t GameFieldView::gameFieldFirstRow() {
    return board().firstRow;
}

int32_t GameFieldView::gameFieldLastRow() {
    return board().lastRow;
}

int32_t GameFieldView::gameFieldFirstColumn() {
    return board().firstColumn;
}

int32_t GameFieldView::gameFieldLastColumn() {
    return board().lastColumn;
}

// --- Level build ---------------------------------------------------------------------

void GameFieldView::init(platform::DisplayObjectContainerPtr objectsLayer,
                         platform::DisplayObjectContainerPtr charactersLayer) {
    _objectsLayer = std::move(objectsLayer);
    _charactersLayer = std::move(charactersLayer);
}

void GameFieldView::generateLevel(const LevelVO& level) {
    // A board is built once; building again starts from an empty one.
    if (!board().objects.empty() || !board().jelly.empty())
        disposeListed();
    const auto& layout = level.layout();
    setGameFieldRows(static_cast<int32_t>(layout.size()));
    setGameFieldColumns(layout.empty() ? 0 : static_cast<int32_t>(layout.front().size()));
    Board& state = board();
    state.objects.assign(static_cast<std::size_t>(state.rows * state.columnCount), nullptr);
    for (std::size_t slot = 0; slot < state.objects.size(); ++slot)
        state.freeSlots.insert(slot);

    for (int32_t row = 0; row < state.rows; ++row) {
        const auto& cells = layout[static_cast<std::size_t>(row)];
        for (int32_t column = 0; column < state.columnCount; ++column) {
            if (static_cast<std::size_t>(column) >= cells.size())
                break;
            GameObjectPtr object =
                generateCell(cells[static_cast<std::size_t>(column)].content(), column, row, true);
            if (object) {
                object->setIsStable(true);
                object->setIsFirstTurn(false);
            }
        }
    }
    placeTaskItems(level);
    addBodyParts();
    createEmptyMatrixes();
    updateMatrixes();
    computeBounds();
}

GameObjectPtr GameFieldView::generateCell(const std::string& code, int32_t column, int32_t row, bool enter) {
    const SlotVO cell(code);
    if (cell.hasJelly()) {
        GameObjectPtr tile = GameObjectFactory::createObject({Id::OBJECT_BLOCK_JELLY, _charactersLayer});
        if (tile) {
            tile->setPosition(column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE);
            tile->setHashX(column);
            tile->setIsOnBoard(false);
            Board& state = board();
            state.jelly.push_back(tile);
            state.jellyColumns.add(column, state.jelly.size() - 1);
        }
    }
    return createObject(cell.objectType(), column, row, enter);
}

GameObjectPtr GameFieldView::createObject(int32_t type, int32_t column, int32_t row, bool enter) {
    GameObjectPtr object = GameObjectFactory::createObject({type, _objectsLayer});
    if (object)
        object->setPosition(column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE);
    if (enter) {
        disposeObjectAt(column, row);
        addObjectToGameField(object, column, row);
    }
    return object;
}

void GameFieldView::placeTaskItems(const LevelVO& level) {
    const platform::Value& records = level.taskitems();
    if (!records.is_array())
        return;
    for (const platform::Value& record : records)
        placeTaskItem(record, level.bossThrow());
}

// A record the board cannot place (not a record, a cell off the board, a type
// without a class or without lives) is logged and skipped; the layout keeps
// its cell.
void GameFieldView::placeTaskItem(const platform::Value& record, const platform::Value& bossThrow) {
    const auto field = [&record](const char* name) {
        return record.is_object() ? record.value(name, platform::Value()) : platform::Value();
    };
    const auto cell = [&field](const char* name, int32_t& at) {
        const platform::Value value = field(name);
        const double number = value.is_null() ? NAN : ValueConvert::toNumber(value);
        at = std::isfinite(number) ? ValueConvert::toInt32(number) : -1;
        return std::isfinite(number);
    };
    int32_t column = -1;
    int32_t row = -1;
    if (!cell("cellX", column) || !cell("cellY", row) || !isGameFieldCell(column, row)) {
        LogUtil::log("GameFieldView", "task item off the board, skipped", record);
        return;
    }
    const int32_t type = ValueConvert::toInt32(field("objectType"));
    GameObjectPtr item = createObject(type, column, row);
    if (!item || !item->is(Capability::ILivesObject)) {
        LogUtil::log("GameFieldView", "task item without a class with lives, skipped", record);
        if (item)
            item->dispose();
        return;
    }
    disposeObjectAt(column, row);
    addObjectToGameField(item, column, row);
    // Unlike the layout's objects it keeps its first turn, so its first move
    // does not count down its time to live.
    item->setIsStable(true);
    item->setMaxLives(ValueConvert::toInt32(field("lives")));
    const int32_t featured = ValueConvert::toInt32(field("featuredObjectColor"));
    if (item->is(Capability::IImmunity))
        item->setImmunityColor(featured);
    if (item->is(Capability::IVulnerability))
        item->setVulnerabilityColor(featured);
    if (item->is(Capability::ITaskItemBossThrowObjects) && bossThrow.is_object()) {
        const platform::Value throws = bossThrow.value("throwObjects", platform::Value::array());
        item->setThrowObjects(RateManager::createBossThrow(throws));
        item->setThrowInterval(ValueConvert::toInt32(bossThrow.value("throwInterval", platform::Value(0))));
    }
    item->updateRigText();
    item->updateRigMultiplierText();
}

void GameFieldView::addBodyParts() {
    const Board& state = board();
    for (int32_t row = 0; row < state.rows; ++row) {
        for (int32_t column = 0; column < state.columnCount; ++column) {
            GameObjectPtr master = getObjectFromCell(column, row);
            if (!master || !master->is(Capability::IComplexBodyObject))
                continue;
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
void GameFieldView::addBodyPart(const GameObjectPtr& master, int32_t column, int32_t row) {
    if (!isGameFieldCell(column, row))
        return;
    disposeObject(getObjectFromCell(column, row));
    GameObjectPtr part = createObject(Id::OBJECT_TASKITEM_BODY_PART, column, row, true);
    if (!part)
        return;
    part->setMasterObject(master);
    master->addBodyPartRef(part);
    part->setIsStable(master->isStable());
}

// Rows and columns made of holes only are trimmed off; an empty cell is not
// a hole. Holes never move, so this is done once per level.
void GameFieldView::computeBounds() {
    Board& state = board();
    const auto holeAt = [](int32_t column, int32_t row) {
        const GameObjectPtr& object = getObjectFromMatrixCell(column, row);
        return object && GameConsts::isHole(object->objectType());
    };
    const auto rowOfHoles = [&](int32_t row) {
        for (int32_t column = 0; column < state.columnCount; ++column) {
            if (!holeAt(column, row))
                return false;
        }
        return true;
    };
    const auto columnOfHoles = [&](int32_t column) {
        for (int32_t row = 0; row < state.rows; ++row) {
            if (!holeAt(column, row))
                return false;
        }
        return true;
    };
    const auto trim = [](int32_t count, const auto& allHoles, int32_t& first, int32_t& last) {
        first = 0;
        last = count - 1;
        int32_t top = 0;
        while (top < count && allHoles(top))
            ++top;
        if (top == count)
            return;
        int32_t bottom = count - 1;
        while (allHoles(bottom))
            --bottom;
        first = top;
        last = bottom;
    };
    trim(state.rows, rowOfHoles, state.firstRow, state.lastRow);
    trim(state.columnCount, columnOfHoles, state.firstColumn, state.lastColumn);
    const std::string rule(40, '=');
    LogUtil::log(rule);
    LogUtil::log("gameFieldFirstRow", state.firstRow, "gameFieldLastRow", state.lastRow,
                 "gameFieldFirstColumn", state.firstColumn, "gameFieldLastColumn", state.lastColumn);
    LogUtil::log(rule);
}

// --- Registration ------------------------------------------------------------------

// The row is not kept: it follows from the object's position.
void GameFieldView::addObjectToGameField(const GameObjectPtr& object, int32_t column,
                                         [[maybe_unused]] int32_t row) {
    if (!object)
        return;
    object->setHashX(column);
    object->setIsOnBoard(true);
    Board& state = board();
    if (!state.slotOf.contains(object.get()))
        state.list(object);
}

void GameFieldView::removeObjectFromGameField(GameObjectPtr object) {
    if (!object)
        return;
    const GameObjectPtr* found = occupant(object->getCellX(), object->getCellY());
    if (!found || *found != object)
        return;
    if (object->is(Capability::IComplexBodyObject)) {
        Objects parts = object->bodyParts();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            removeSimpleObjectFromGameField(*part);
    }
    removeSimpleObjectFromGameField(object);
}

void GameFieldView::removeSimpleObjectFromGameField(const GameObjectPtr& object) {
    if (!object)
        return;
    GameObjectPtr held = object;
    held->setIsOnBoard(false);
    releaseSlot(*held);
}

void GameFieldView::releaseSlot(const AbstractGameObject& object) {
    board().release(object);
}

void GameFieldView::disposeObject(GameObjectPtr object) {
    if (!object)
        return;
    if (object->is(Capability::IComplexBodyObject)) {
        // A disposed master has no parts left to let go of.
        if (object->isDisposed())
            return;
        Objects parts = object->bodyParts();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (!*part)
                continue;
            releaseSlot(**part);
            (*part)->dispose();
        }
    }
    // A jelly tile has no slot here and stays in the jelly list.
    releaseSlot(*object);
    object->dispose();
}

void GameFieldView::disposeObjectAt(int32_t column, int32_t row) {
    GameObjectPtr object = getObjectFromCell(column, row);
    if (object && !GameConsts::isHole(object->objectType()))
        disposeObject(std::move(object));
}

void GameFieldView::swapObjectsEx(const GameObjectPtr& a, const GameObjectPtr& b) {
    if (!a || !b)
        return;
    const GameObjectPtr first = a;
    const GameObjectPtr second = b;
    const int32_t firstColumn = first->hashX();
    first->setHashX(second->hashX());
    second->setHashX(firstColumn);
    const bool firstStable = first->isStable();
    first->setIsStable(second->isStable());
    second->setIsStable(firstStable);
    const bool firstOnBoard = first->isOnBoard();
    first->setIsOnBoard(second->isOnBoard());
    second->setIsOnBoard(firstOnBoard);
    const double firstX = first->x();
    const double firstY = first->y();
    first->setPosition(second->x(), second->y());
    second->setPosition(firstX, firstY);
}

void GameFieldView::fillColumnArray(int32_t column, ColumnArray& result, bool holes) {
    const Board& state = board();
    result.assign(static_cast<std::size_t>(state.rows + 4), nullptr);
    for (std::size_t slot : state.columns.slots(column)) {
        AbstractGameObject* object = state.objects[slot].get();
        if (!object || !object->isOnBoard() || object->hashX() != column)
            continue;
        if (GameConsts::isHole(object->objectType()) != holes)
            continue;
        const int index = columnArrayIndex(object->getCellY());
        if (index >= 0 && static_cast<std::size_t>(index) < result.size())
            result[static_cast<std::size_t>(index)] = object;
    }
}

void GameFieldView::getOnBoardColumnArrays(int32_t column, ColumnArray& objects, ColumnArray& holes) const {
    const Board& state = board();
    const auto size = static_cast<std::size_t>(state.rows + 4);
    objects.assign(size, nullptr);
    holes.assign(size, nullptr);
    for (std::size_t slot : state.columns.slots(column)) {
        // The rows -1 to rows + 2 lie inside the filed rows: an object not
        // filed is off the board or outside them.
        const int32_t row = state.filedRow(slot);
        if (row == Board::NO_ROW)
            continue;
        AbstractGameObject* object = state.objects[slot].get();
        const int index = columnArrayIndex(row);
        if (index < 0 || static_cast<std::size_t>(index) >= size)
            continue;
        if (GameConsts::isHole(object->objectType()))
            holes[static_cast<std::size_t>(index)] = object;
        else
            placeInColumn(objects, index, object);
    }
}

void GameFieldView::placeInColumn(ColumnArray& objects, int index, AbstractGameObject* object) {
    AbstractGameObject*& taken = objects[static_cast<std::size_t>(index)];
    if (!taken) {
        taken = object;
        return;
    }
    const double line = GameConsts::BLOCK_SIZE * (index - columnArrayIndex(0));
    AbstractGameObject* away = taken;
    AbstractGameObject* stays = object;
    if (std::abs(object->y() - line) > std::abs(taken->y() - line))
        std::swap(away, stays);
    const int beside = index + (away->y() < line ? -1 : 1);
    taken = stays;
    if (beside >= 0 && static_cast<std::size_t>(beside) < objects.size() &&
        !objects[static_cast<std::size_t>(beside)])
        objects[static_cast<std::size_t>(beside)] = away;
}

void GameFieldView::getOnBoardObjectsInColumnArrayNoHoles(int32_t column, ColumnArray& result) const {
    fillColumnArray(column, result, false);
}

void GameFieldView::getOnBoardHoleObjectsInColumnArray(int32_t column, ColumnArray& result) const {
    fillColumnArray(column, result, true);
}

// --- Sweeps ----------------------------------------------------------------------------

template <class Call>
void GameFieldView::sweep(bool bottomFirst, Call call) const {
    const Board& state = board();
    for (int32_t step = 0; step < state.rows; ++step) {
        const int32_t row = bottomFirst ? state.rows - 1 - step : step;
        for (int32_t column = 0; column < state.columnCount; ++column) {
            if (GameObjectPtr object = getObjectFromCell(column, row))
                call(*object);
        }
    }
}

void GameFieldView::updateGameFieldObjects() {
    sweep(true, [](AbstractGameObject& object) { object.update(); });
}

void GameFieldView::updateBeforeStartObjects() {
    sweep(true, [](AbstractGameObject& object) { object.updateBeforeStart(); });
}

void GameFieldView::resetAllObjectTurns() {
    sweep(false, [](AbstractGameObject& object) { object.setIsTurnFinished(false); });
}

void GameFieldView::prepareTurn() {
    sweep(false, [](AbstractGameObject& object) { object.prepareTurn(); });
}

void GameFieldView::updateGameObjectsZOrder() {
    if (!BoardRuntime::HAS_VIEW)
        return;
    for (int32_t row = gameFieldRows(); row >= -1; --row) {
        for (int pass = 0; pass < 3; ++pass)
            bringRowToFront(row, pass);
    }
}

// Pass 0 brings every occupant of the row forward, pass 1 all but the
// bottom-z ones, pass 2 the top-z ones.
void GameFieldView::bringRowToFront(int32_t row, int pass) const {
    for (int32_t column = 0; column < gameFieldColumns(); ++column) {
        const GameObjectPtr* object = occupant(column, row);
        if (!object)
            continue;
        const AbstractGameObject& occupier = **object;
        if ((pass == 1 && occupier.isBottomZ()) || (pass == 2 && !occupier.isTopZ()))
            continue;
        bringToFront(occupier);
    }
}

void GameFieldView::traceGameField() const {
    LogUtil::log("GAME FIELD:");
    for (int32_t row = 0; row < gameFieldRows(); ++row) {
        std::string line;
        for (int32_t column = 0; column < gameFieldColumns(); ++column) {
            const GameObjectPtr* object = occupant(column, row);
            line += std::to_string(object ? (*object)->objectType() : 0) + " ";
        }
        LogUtil::log(line);
    }
}

void GameFieldView::checkGameField() const {
    LogUtil::log("CHECK GAME FIELD:");
    for (int32_t row = 0; row < gameFieldRows(); ++row) {
        for (int32_t column = 0; column < gameFieldColumns(); ++column) {
            const GameObjectPtr* object = occupant(column, row);
            if (!object)
                continue;
            const int32_t ownColumn = (*object)->getCellX();
            const int32_t ownRow = (*object)->getCellY();
            if (ownColumn != column || ownRow != row)
                LogUtil::log("DETECT!", column, row, ownColumn, ownRow);
        }
    }
}

// --- Snapshots -------------------------------------------------------------------------

void GameFieldView::createEmptyMatrixes() {
    Board& state = board();
    const auto cells = static_cast<std::size_t>(state.rows * state.columnCount);
    state.objectMatrix.assign(cells, nullptr);
    state.jellyMatrix.assign(cells, nullptr);
}

// The objects' snapshot copies each cell's occupant; the jelly's walks each
// column's slots once, in slot order: the first tile of a cell met is the
// one a lookup answers. Only cells whose occupant changed are written.
void GameFieldView::updateMatrixes() {
    Board& state = board();
    const auto cells = static_cast<std::size_t>(state.rows * state.columnCount);
    if (state.objectMatrix.size() != cells) {
        createEmptyMatrixes();
        state.changedSinceSnapshot = true;
    }
    // A board at rest has nothing new to copy; jelly is not followed (its
    // tiles leave the cells by being removed, not by moving), so its
    // snapshot is taken whenever the level has any.
    for (int32_t column = 0; column < state.columnCount; ++column) {
        if (state.changedSinceSnapshot)
            snapshotOccupants(column);
        if (!state.jelly.empty())
            snapshotColumn(column, state.jellyColumns, state.jelly, state.jellyMatrix, isJellyAt);
    }
    state.changedSinceSnapshot = false;
}

void GameFieldView::snapshotOccupants(int32_t column) {
    Board& state = board();
    for (int32_t row = 0; row < state.rows; ++row) {
        const GameObjectPtr* found = state.occupant(column, row);
        GameObjectPtr& cell = state.objectMatrix[state.matrixIndex(column, row)];
        if (!found)
            cell.reset();
        else if (cell != *found)
            cell = *found;
    }
}

template <class Occupies>
void GameFieldView::snapshotColumn(int32_t column, const BoardColumnIndex& index, const Objects& listed,
                                   Objects& matrix, Occupies occupiesCell) {
    Board& state = board();
    state.columnScratch.assign(static_cast<std::size_t>(state.rows), nullptr);
    for (std::size_t slot : index.slots(column)) {
        const GameObjectPtr& object = listed[slot];
        if (!object)
            continue;
        const int32_t row = object->getCellY();
        if (row < 0 || row >= state.rows || state.columnScratch[static_cast<std::size_t>(row)])
            continue;
        if (occupiesCell(*object, column, row))
            state.columnScratch[static_cast<std::size_t>(row)] = &object;
    }
    for (int32_t row = 0; row < state.rows; ++row) {
        const GameObjectPtr* found = state.columnScratch[static_cast<std::size_t>(row)];
        GameObjectPtr& cell = matrix[state.matrixIndex(column, row)];
        if (!found)
            cell.reset();
        else if (cell != *found)
            cell = *found;
    }
}

// --- Group search ------------------------------------------------------------------

bool GameFieldView::checkObjectIgnoreRecursiveConditions(const AbstractGameObject& object) {
    return object.isChecked() || object.isBeforeExplode() || !object.isOnBoard() || !object.isStable() ||
           object.isBlockedForInteraction();
}

bool GameFieldView::checkBombIgnoreConditions(const AbstractGameObject* object) {
    return !object || object->isBeforeExplode() || !object->isOnBoard() || !object->isStable() ||
           object->isBlockedForInteraction();
}

// The flood fills, depth first in the order left, right, up, down: the visits
// wait on a stack, each checked only when it is taken, as a recursion would.
// `enter` decides on the occupant of a visited cell (and the object the
// visit came from) whether the fill spreads on from it.
template <class Enter>
void GameFieldView::floodFill(const platform::Point& cell, Enter enter) {
    _visits.clear();
    _visits.push_back({cellOf(cell.x), cellOf(cell.y), nullptr});
    while (!_visits.empty()) {
        const Visit visit = _visits.back();
        _visits.pop_back();
        if (!isGameFieldCell(visit.column, visit.row))
            continue;
        const GameObjectPtr* found = occupant(visit.column, visit.row);
        if (!found || !enter(*found, visit.previous))
            continue;
        for (auto direction = GameConsts::DIRECTIONS.rbegin(); direction != GameConsts::DIRECTIONS.rend();
             ++direction) {
            _visits.push_back({visit.column + static_cast<int32_t>(direction->x),
                               visit.row + static_cast<int32_t>(direction->y), found->get()});
        }
    }
}

void GameFieldView::searchByColor(const platform::Point& cell, int32_t color, bool skipNearHits) {
    floodFill(cell, [&](const GameObjectPtr& found, const AbstractGameObject* previous) {
        AbstractGameObject& object = *found;
        if (checkObjectIgnoreRecursiveConditions(object))
            return false;
        // Obstacles with lives and body parts stay unmarked, so that every
        // member next to them reaches them again.
        if (!object.is(Capability::ILivesObject) && !object.is(Capability::IBodyPartObject))
            object.setIsChecked(true);
        if (object.is(Capability::IMatchingObject)) {
            if (object.objectColor() != color)
                return false;
            _matchList.push_back(found);
            return true;
        }
        if (!skipNearHits && object.is(Capability::ITaskItem) && object.is(Capability::IMatchNearObject) &&
            previous && previous->is(Capability::IMatchingObject) &&
            !previous->is(Capability::IReshuffleCheckObstacle))
            _matchNearList.push_back(found);
        return false;
    });
}

Objects GameFieldView::getMatchObjectsByColor(const platform::Point& cell, int32_t color) {
    _matchList.clear();
    _matchNearList.clear();
    clearCheckMarks();
    searchByColor(cell, color, false);
    return _matchList;
}

Objects GameFieldView::getHighlightObjectsByColor(const platform::Point& cell, int32_t color) {
    _matchList.clear();
    _matchNearList.clear();
    searchByColor(cell, color, true);
    Objects members = std::move(_matchList);
    _matchList.clear();
    _matchNearList.clear();
    return members;
}

void GameFieldView::searchBombs(const platform::Point& cell) {
    floodFill(cell, [&](const GameObjectPtr& found, const AbstractGameObject*) {
        if (!found->asBomb() || checkObjectIgnoreRecursiveConditions(*found))
            return false;
        found->setIsChecked(true);
        _bombList.push_back(found);
        return true;
    });
}

Objects GameFieldView::getBombsRecursive(const platform::Point& cell) {
    _bombList.clear();
    clearCheckMarks();
    searchBombs(cell);
    Objects bombs = std::move(_bombList);
    _bombList.clear();
    return bombs;
}

void GameFieldView::clearCheckMarks() const {
    for (const GameObjectPtr& object : board().objects) {
        if (object)
            object->setIsChecked(false);
    }
}

void GameFieldView::clearHighlights() const {
    for (const GameObjectPtr& object : board().objects) {
        if (object)
            object->setIsHighlight(false);
    }
}

void GameFieldView::clearMatchMarks() {
    for (const GameObjectPtr& object : board().objects) {
        if (object)
            object->setIsMatched(false);
    }
}

void GameFieldView::updateMatchedObjects(const Objects& list) {
    for (auto member = list.rbegin(); member != list.rend(); ++member) {
        (*member)->setIsChecked(true);
        if ((*member)->is(Capability::IMatchOnObject))
            (*member)->onMatchOn();
    }
}

void GameFieldView::excludeMatchedObjectsExceptions(Objects& list) {
    std::erase_if(
        list, [](const GameObjectPtr& object) { return GameConsts::isAnchorObject(object->objectType()); });
}

void GameFieldView::updateMatchNearObjects(const Objects& list, int32_t color) {
    for (const GameObjectPtr& object : list) {
        if (!isIgnoreMatchNearObjectByColor(*object, color))
            object->onMatchNear();
    }
}

bool GameFieldView::isIgnoreMatchNearObjectByColor(const AbstractGameObject& object, int32_t color) {
    return object.ignoresNearHitOfColor(color);
}

// --- Queries ---------------------------------------------------------------------------

bool GameFieldView::isAvailable(const AbstractGameObject& object) {
    return object.isOnBoard() && object.isStable() && !object.isBeforeExplode();
}

template <class Test>
Objects GameFieldView::listed(Test test) {
    Objects found;
    for (const GameObjectPtr& object : board().objects) {
        if (object && test(*object))
            found.push_back(object);
    }
    return found;
}

Objects GameFieldView::getAllObjectsByType(int32_t type, bool ignoreMarks) {
    return listed([&](const AbstractGameObject& object) {
        return isAvailable(object) && object.objectType() == type &&
               !(ignoreMarks && object.markObjectType() != 0);
    });
}

Objects GameFieldView::getAllObjectsByColor(int32_t color) {
    return listed([&](const AbstractGameObject& object) {
        return isAvailable(object) && object.objectColor() == color;
    });
}

Objects GameFieldView::getAllMarkedRegularCubes(int32_t markType) {
    return listed([&](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isRegularCube(object.objectType()) &&
               object.markObjectType() == markType;
    });
}

Objects GameFieldView::getAllMarkedAnchoredCubes() {
    return listed([](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedAnchoredCube(object.objectType());
    });
}

Objects GameFieldView::getAllMarkedIceCubes() {
    return listed([](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedIceCube(object.objectType());
    });
}

Objects GameFieldView::getAllMarkedOilCubes() {
    return listed([](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedOilCube(object.objectType());
    });
}

Objects GameFieldView::getAllNotRigMarkObstacles() {
    return listed([](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isObstacle(object.objectType()) &&
               ((!object.rigMark1() && object.rigValue1() != 0) ||
                (!object.rigMark2() && object.rigValue2() != 0));
    });
}

Objects GameFieldView::getAllJelly() {
    Objects tiles;
    for (const GameObjectPtr& tile : board().jelly) {
        if (tile && !tile->isDirty())
            tiles.push_back(tile);
    }
    return tiles;
}

int32_t GameFieldView::getObjectCountByType(int32_t type) const {
    return static_cast<int32_t>(
        listed([&](const AbstractGameObject& object) { return object.objectType() == type; }).size());
}

Objects GameFieldView::getAllRegularBlocks(bool includeRandom) const {
    return listed([&](const AbstractGameObject& object) {
        const int32_t type = object.objectType();
        const bool plain =
            GameConsts::isRegularCube(type) || (includeRandom && type == Id::OBJECT_BLOCK_RANDOM);
        return object.isOnBoard() && !object.isBeforeExplode() && object.y() >= 0 && plain &&
               object.markObjectType() == 0;
    });
}

GameObjectPtr GameFieldView::getRandomRegularBlockFromGameField(bool includeRandom) const {
    Objects blocks = getAllRegularBlocks(includeRandom);
    if (blocks.empty())
        return nullptr;
    return blocks[static_cast<std::size_t>(MathUtil::randomInt(0, static_cast<int32_t>(blocks.size()) - 1))];
}

int32_t GameFieldView::getRandomBlockColor() {
    const CharacterManager* characters = GameController::getCharacterManager();
    return characters ? GameObjectFactory::getRandomObjectFromArray(characters->levelActiveColors())
                      : GameConsts::OBJECT_COLOR_NONE;
}

platform::Point GameFieldView::getRandomBoardPosition() {
    const int32_t column = MathUtil::randomInt(0, std::max(gameFieldColumns() - 1, 0));
    const int32_t row = MathUtil::randomInt(0, std::max(gameFieldRows() - 1, 0));
    return platform::Point(static_cast<float>(column), static_cast<float>(row));
}

Objects GameFieldView::getAllBombs(bool onlyFirst, bool onlyFinal) const {
    Objects bombs;
    for (const GameObjectPtr& object : board().objects) {
        if (!object || !object->isOnBoard() || object->isBeforeExplode())
            continue;
        AbstractBomb* bomb = object->asBomb();
        if (!bomb || (onlyFinal && !bomb->isFinalBomb()))
            continue;
        bombs.push_back(object);
        if (onlyFirst)
            break;
    }
    return bombs;
}

bool GameFieldView::checkActivatedFinalBombs() const {
    return std::any_of(board().objects.begin(), board().objects.end(), [](const GameObjectPtr& object) {
        AbstractBomb* bomb = object ? object->asBomb() : nullptr;
        return bomb && bomb->isFinalBomb() && bomb->isActivated();
    });
}

Objects GameFieldView::getAllBossThrowObjects() const {
    return listed([](const AbstractGameObject& object) {
        return object.is(Capability::ITaskItemBossThrowObjects) && object.isOnBoard() &&
               !object.isBeforeExplode();
    });
}

Objects GameFieldView::getAllRegeneratingObjects() const {
    return listed([](const AbstractGameObject& object) {
        const GameObjectPtr* found = occupant(object.getCellX(), object.getCellY());
        return object.is(Capability::IRegeneratingObject) && object.isOnBoard() && found &&
               found->get() == &object;
    });
}

Objects GameFieldView::getAllSpreadObjectsShuffle() const {
    Objects spreaders = listed([](const AbstractGameObject& object) {
        return object.is(Capability::ISpreadObject) && object.isOnBoard() && !object.isSpreadGenerator();
    });
    Objects generators = listed([](const AbstractGameObject& object) {
        return object.is(Capability::ISpreadObject) && object.isOnBoard() && object.isSpreadGenerator();
    });
    ArrayUtil::shuffleSource(spreaders);
    ArrayUtil::shuffleSource(generators);
    spreaders.insert(spreaders.end(), generators.begin(), generators.end());
    return spreaders;
}

std::vector<platform::Rectangle> GameFieldView::getAllCellBubbles() const {
    std::vector<platform::Rectangle> cells;
    for (int32_t row = 0; row < gameFieldRows(); ++row) {
        for (int32_t column = 0; column < gameFieldColumns(); ++column) {
            const GameObjectPtr* object = occupant(column, row);
            if (object && GameConsts::isHole((*object)->objectType()))
                continue;
            cells.emplace_back(static_cast<float>(column), static_cast<float>(row), 1.0f, 1.0f);
        }
    }
    return cells;
}

// --- Difficulty marks ------------------------------------------------------------------

void GameFieldView::clearRigMarks() {
    const auto clear = [](AbstractGameObject& object) {
        object.setRigMark1(false);
        object.setRigMark2(false);
        object.setRigIgnoreAsObstacle1(false);
        object.setRigIgnoreAsObstacle2(false);
        object.setRigDisplayValue(false);
    };
    for (const GameObjectPtr& object : board().objects) {
        if (object)
            clear(*object);
    }
    for (const GameObjectPtr& tile : board().jelly) {
        if (tile)
            clear(*tile);
    }
}

void GameFieldView::updateRigObjects() {
    const auto refresh = [](AbstractGameObject& object) {
        object.updateRigText();
        object.updateRigMultiplierText();
    };
    for (const GameObjectPtr& object : board().objects) {
        if (object && isAvailable(*object))
            refresh(*object);
    }
    for (const GameObjectPtr& tile : board().jelly) {
        if (tile && !tile->isDirty())
            refresh(*tile);
    }
}

// --- Lifetime --------------------------------------------------------------------------

void GameFieldView::disposeListed() {
    Board& state = board();
    // Disposing a multi-cell object empties its parts' slots as it goes.
    for (std::size_t slot = 0; slot < state.objects.size(); ++slot) {
        if (GameObjectPtr object = state.objects[slot])
            disposeObject(std::move(object));
    }
    // A tile the removal has disposed already is left as it is.
    for (const GameObjectPtr& tile : state.jelly) {
        if (tile && !tile->isDisposed())
            tile->dispose();
    }
    state.reset();
}

void GameFieldView::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _matchList.clear();
    _matchNearList.clear();
    _bombList.clear();
    _visits.clear();
    // A registry made since owns the lists now.
    if (_current == this) {
        disposeListed();
        _current = nullptr;
    }
    _objectsLayer.reset();
    _charactersLayer.reset();
}

}  // namespace dromly

/*
 * Keeps the board of the running level and is the one door through which other code looks up,
 * adds, removes and disposes its objects. The registry built last is the current one: static calls
 * reach its cells through live() and give null, zero or an empty list when there is none, while
 * member calls go through cells(). Lookups, searches, queries and drawing order are passed on to
 * BoardCells, GroupSearch, BoardQueries and BoardDrawOrder. A registry is constructed, given its
 * layers by init, filled by generateLevel, and emptied by dispose, which the destructor also
 * calls.
 */
#include "single/board/registry/GameFieldView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/registry/BoardCells.h"
#include "single/board/registry/BoardDrawOrder.h"
#include "single/board/registry/BoardQueries.h"
#include "single/board/registry/GroupSearch.h"
#include "single/board/registry/LevelBuilder.h"
#include "single/board/types/GameConsts.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Objects = GameFieldView::Objects;

// Lookups that return a reference need something lasting to refer to when there is no board or no
// object; these two serve for that.
const GameObjectPtr NO_OBJECT;
const Objects NO_OBJECTS;

// Floor, not a plain cast, which would round towards zero: -0.5 becomes cell -1 here, where a cast
// would give 0 and count a touch just outside the board as one in the first column.
int32_t cellOf(float coordinate) {
    return static_cast<int32_t>(std::floor(coordinate));
}

}  // namespace

GameFieldView::GameFieldView()
    : _cells(std::make_unique<BoardCells>()), _search(std::make_unique<GroupSearch>()) {
    // A board left undisposed must not leave its pictures behind.
    if (_current)
        _current->disposeListed();
    // Set only after the old board has been emptied. disposeListed finds its board through
    // cells(), which follows _current, so an earlier switch would empty this new registry and
    // leave the old objects alone.
    _current = this;
}

// An earlier explicit call to dispose does no harm, as the second one returns at once.
GameFieldView::~GameFieldView() {
    dispose();
}

// Null before the first registry is made and after the current one has been disposed; callers must
// test for it.
BoardCells* GameFieldView::live() {
    return _current ? _current->_cells.get() : nullptr;
}

// The current registry's board wins even when the call is made on an older instance. Only when
// there is no current registry does an instance fall back on its own cells, so a reference is
// always available.
BoardCells& GameFieldView::cells() const {
    return _current ? *_current->_cells : *_cells;
}

// --- Lookup and geometry ----------------------------------------------------------

GameObjectPtr GameFieldView::getObjectFromCell(int32_t column, int32_t row) {
    // The pointer is copied out of the board's storage, so the caller may go on to change the
    // board while holding the object.
    const BoardCells* board = live();
    const GameObjectPtr* found = board ? board->occupant(column, row) : nullptr;
    return found ? *found : nullptr;
}

GameObjectPtr GameFieldView::getJellyFromCell(int32_t column, int32_t row) {
    const BoardCells* board = live();
    const GameObjectPtr* found = board ? board->jellyAt(column, row) : nullptr;
    return found ? *found : nullptr;
}

// Answers from the snapshot that updateMatrixes took last, so it may name an object that has since
// moved or gone; getObjectFromCell gives the present state. The result is a reference, so copy it
// if it must outlast a change of the board.
const GameObjectPtr& GameFieldView::getObjectFromMatrixCell(int32_t column, int32_t row) {
    const BoardCells* board = live();
    const GameObjectPtr* found = board ? board->objectSnapshot(column, row) : nullptr;
    return found ? *found : NO_OBJECT;
}

const GameObjectPtr& GameFieldView::getJellyFromMatrixCell(int32_t column, int32_t row) {
    const BoardCells* board = live();
    const GameObjectPtr* found = board ? board->jellySnapshot(column, row) : nullptr;
    return found ? *found : NO_OBJECT;
}

bool GameFieldView::isGameFieldCell(int32_t column, int32_t row) {
    const BoardCells* board = live();
    return board && board->inside(column, row);
}

bool GameFieldView::isGameFieldCellPoint(const platform::Point& cell) {
    return isGameFieldCell(cellOf(cell.x), cellOf(cell.y));
}

GameObjectPtr GameFieldView::getTouchedObject(const platform::Point& cell) const {
    // Tested first, so a touch outside the field gives null even if an object stands just beyond
    // the edge.
    if (!isGameFieldCellPoint(cell))
        return nullptr;
    return getObjectFromCell(cellOf(cell.x), cellOf(cell.y));
}

const Objects& GameFieldView::objects() {
    const BoardCells* board = live();
    return board ? board->objects() : NO_OBJECTS;
}

bool GameFieldView::listsAny(Capability capability) {
    const BoardCells* board = live();
    return board && board->listsAny(capability);
}

bool GameFieldView::listsBombs() {
    const BoardCells* board = live();
    return board && board->listsBombs();
}

const Objects& GameFieldView::jelly() {
    const BoardCells* board = live();
    return board ? board->jelly() : NO_OBJECTS;
}

int32_t GameFieldView::gameFieldRows() {
    const BoardCells* board = live();
    return board ? board->rows() : 0;
}

// Without a current registry the value is dropped.
void GameFieldView::setGameFieldRows(int32_t rows) {
    if (BoardCells* board = live())
        board->setRows(rows);
}

int32_t GameFieldView::gameFieldColumns() {
    const BoardCells* board = live();
    return board ? board->columns() : 0;
}

void GameFieldView::setGameFieldColumns(int32_t columns) {
    if (BoardCells* board = live())
        board->setColumns(columns);
}

int32_t GameFieldView::gameFieldFirstRow() {
    const BoardCells* board = live();
    return board ? board->firstRow() : 0;
}

// With no board the last row is -1 and the first is 0, so a loop from first to last runs zero
// times. The column pair works the same way.
int32_t GameFieldView::gameFieldLastRow() {
    const BoardCells* board = live();
    return board ? board->lastRow() : -1;
}

int32_t GameFieldView::gameFieldFirstColumn() {
    const BoardCells* board = live();
    return board ? board->firstColumn() : 0;
}

int32_t GameFieldView::gameFieldLastColumn() {
    const BoardCells* board = live();
    return board ? board->lastColumn() : -1;
}

// --- Level build -----------------------------------------------------------------------

void GameFieldView::init(platform::DisplayObjectContainerPtr objectsLayer,
                         platform::DisplayObjectContainerPtr charactersLayer) {
    // createObject hands the objects layer to the factory, so this must be called before objects
    // are made; those made earlier would get an empty layer.
    _objectsLayer = std::move(objectsLayer);
    _charactersLayer = std::move(charactersLayer);
}

void GameFieldView::generateLevel(const LevelVO& level) {
    BoardCells& board = cells();
    // A board is built once; building again starts from an empty one.
    if (!board.objects().empty() || !board.jelly().empty())
        disposeListed();
    const auto& layout = level.layout();
    board.setRows(static_cast<int32_t>(layout.size()));
    // The width is taken from the first row alone. A layout of 9 rows whose first has 7 entries
    // gives a board of 9 by 7; an empty layout gives 0 by 0.
    board.setColumns(layout.empty() ? 0 : static_cast<int32_t>(layout.front().size()));
    board.openSlots();
    LevelBuilder(*this, board).build(level);
    // The snapshots and bounds come after the build so that they reflect the objects just placed;
    // the matrixes are made empty first and then filled.
    board.createEmptyMatrixes();
    board.updateMatrixes();
    board.computeBounds();
}

GameObjectPtr GameFieldView::generateCell(const std::string& code, int32_t column, int32_t row, bool enter) {
    return LevelBuilder(*this, cells()).generateCell(code, column, row, enter);
}

// Makes an object and places it at its cell, in units of BLOCK_SIZE. Without enter it stays
// unregistered and no lookup finds it until addObjectToGameField is called.
GameObjectPtr GameFieldView::createObject(int32_t type, int32_t column, int32_t row, bool enter) {
    GameObjectPtr object = GameObjectFactory::createObject({type, _objectsLayer});
    if (object)
        object->setPosition(column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE);
    if (enter) {
        // The cell is cleared before the new object is listed; afterwards the lookup might find
        // the new one and dispose it. If the factory returned nothing the cell is still cleared,
        // and the null is ignored by the next call.
        disposeObjectAt(column, row);
        addObjectToGameField(object, column, row);
    }
    return object;
}

// --- Registration ------------------------------------------------------------------

// The row is not kept: it follows from the object's position.
void GameFieldView::addObjectToGameField(const GameObjectPtr& object, int32_t column,
                                         [[maybe_unused]] int32_t row) {
    if (!object)
        return;
    // Column and board flag are set before listing, so the object enters the list with both in
    // place. For an object listed already these two lines are the whole effect, and it never gets
    // a second slot.
    object->setHashX(column);
    object->setIsOnBoard(true);
    BoardCells& board = cells();
    if (!board.isListed(*object))
        board.list(object);
}

void GameFieldView::removeObjectFromGameField(GameObjectPtr object) {
    if (!object)
        return;
    const GameObjectPtr* found = cells().occupant(object->getCellX(), object->getCellY());
    // Only the object that its own cell answers with may be removed. One that is covered by
    // another, or has left the list, stays as it is.
    if (!found || *found != object)
        return;
    if (object->is(Capability::IComplexBodyObject)) {
        // The parts are copied into a local list and taken from last to first, the master
        // following after them, so the loop does not depend on what a removal does to the master's
        // own list.
        Objects parts = object->bodyParts();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            removeSimpleObjectFromGameField(*part);
    }
    removeSimpleObjectFromGameField(object);
}

void GameFieldView::removeSimpleObjectFromGameField(const GameObjectPtr& object) {
    if (!object)
        return;
    // The argument may refer to the very slot that release empties, so a copy keeps the object
    // alive until the end. The object is taken off the board but not disposed, and can be added
    // again.
    GameObjectPtr held = object;
    held->setIsOnBoard(false);
    cells().release(*held);
}

// Takes the pointer by value for the same reason removal copies it: releasing the slot must not
// destroy the object halfway. Unlike removal, it does not ask whether the object is the one its
// cell answers with.
void GameFieldView::disposeObject(GameObjectPtr object) {
    if (!object)
        return;
    BoardCells& board = cells();
    if (object->is(Capability::IComplexBodyObject)) {
        // A disposed master has no parts left to let go of.
        if (object->isDisposed())
            return;
        Objects parts = object->bodyParts();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (!*part)
                continue;
            // The slot is given up before the part is disposed, so the list is not left holding a
            // disposed part.
            board.release(**part);
            (*part)->dispose();
        }
    }
    // A jelly tile has no slot here and stays in the jelly list.
    board.release(*object);
    object->dispose();
}

void GameFieldView::disposeObjectAt(int32_t column, int32_t row) {
    const GameObjectPtr* found = cells().occupant(column, row);
    // The lookup points into the board's own storage, so the object is copied out before disposal
    // changes that storage.
    GameObjectPtr object = found ? *found : nullptr;
    // Holes belong to the board's shape and stay when a cell is cleared.
    if (object && !GameConsts::isHole(object->objectType()))
        disposeObject(std::move(object));
}

// Trades places by exchanging column, stability, board flag and position. The list slots are not
// exchanged, so slot order, and every query that answers in it, stays as before. With columns 2
// and 5, the first object ends in column 5 at the second one's position.
void GameFieldView::swapObjectsEx(const GameObjectPtr& a, const GameObjectPtr& b) {
    if (!a || !b)
        return;
    // The arguments can be references into the board's storage, as getObjectFromMatrixCell returns
    // them; the copies hold on to both objects throughout.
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

void GameFieldView::getOnBoardColumnArrays(int32_t column, ColumnArray& objects, ColumnArray& holes) const {
    cells().fillColumnArrays(column, objects, holes);
}

uint64_t GameFieldView::columnMotionStamp(int32_t column) const {
    return cells().motionStamp(column);
}

void GameFieldView::getOnBoardObjectsInColumnArrayNoHoles(int32_t column, ColumnArray& result) const {
    cells().fillColumnArray(column, result, false);
}

void GameFieldView::getOnBoardHoleObjectsInColumnArray(int32_t column, ColumnArray& result) const {
    cells().fillColumnArray(column, result, true);
}

// --- Sweeps ----------------------------------------------------------------------------

template <class Call>
void GameFieldView::sweep(bool bottomFirst, Call call) const {
    // Each cell is looked up when its turn comes, so a call that moves objects affects what the
    // later cells show. Rows and columns outside the board are not visited.
    const BoardCells& board = cells();
    for (int32_t step = 0; step < board.rows(); ++step) {
        // With 9 rows, bottom first visits row 8, then 7, down to 0.
        const int32_t row = bottomFirst ? board.rows() - 1 - step : step;
        for (int32_t column = 0; column < board.columns(); ++column) {
            // The copy keeps the object alive even if the call removes it from the board.
            const GameObjectPtr* found = board.occupant(column, row);
            if (GameObjectPtr object = found ? *found : nullptr)
                call(*object);
        }
    }
}

void GameFieldView::updateGameFieldObjects() {
    // Bottom first, because an object that drops during its update lands in a row already visited.
    // From the top it would be met again lower down and updated twice in one sweep.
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
    BoardDrawOrder::update(cells());
}

void GameFieldView::traceGameField() const {
    const BoardCells& board = cells();
    LogUtil::log("GAME FIELD:");
    for (int32_t row = 0; row < board.rows(); ++row) {
        std::string line;
        for (int32_t column = 0; column < board.columns(); ++column) {
            const GameObjectPtr* object = board.occupant(column, row);
            // An empty cell is printed as 0, so the columns of the log stay in line with those of
            // the board.
            line += std::to_string(object ? (*object)->objectType() : 0) + " ";
        }
        LogUtil::log(line);
    }
}

void GameFieldView::checkGameField() const {
    const BoardCells& board = cells();
    LogUtil::log("CHECK GAME FIELD:");
    for (int32_t row = 0; row < board.rows(); ++row) {
        for (int32_t column = 0; column < board.columns(); ++column) {
            const GameObjectPtr* object = board.occupant(column, row);
            if (!object)
                continue;
            const int32_t ownColumn = (*object)->getCellX();
            const int32_t ownRow = (*object)->getCellY();
            // The cell used for the lookup is compared with the one the object works out for
            // itself. A mismatch is logged with the looked-up column and row first, then the
            // object's own.
            if (ownColumn != column || ownRow != row)
                LogUtil::log("DETECT!", column, row, ownColumn, ownRow);
        }
    }
}

// --- Snapshots -------------------------------------------------------------------------

void GameFieldView::createEmptyMatrixes() {
    if (BoardCells* board = live())
        board->createEmptyMatrixes();
}

void GameFieldView::updateMatrixes() {
    if (BoardCells* board = live())
        board->updateMatrixes();
}

// --- Group search ------------------------------------------------------------------

bool GameFieldView::checkObjectIgnoreRecursiveConditions(const AbstractGameObject& object) {
    return GroupSearch::ignoresRecursive(object);
}

bool GameFieldView::checkBombIgnoreConditions(const AbstractGameObject* object) {
    return GroupSearch::ignoresBomb(object);
}

Objects GameFieldView::getMatchObjectsByColor(const platform::Point& cell, int32_t color) {
    // The board comes from cells() but the search state belongs to this instance. Searches,
    // getMatchNearObjectsCopy and clearLastColorMarks therefore have to be called on the same
    // registry to see each other's results.
    return _search->matchByColor(cells(), cell, color);
}

Objects GameFieldView::getHighlightObjectsByColor(const platform::Point& cell, int32_t color) {
    return _search->highlightByColor(cells(), cell, color);
}

void GameFieldView::getHighlightObjectsByColor(const platform::Point& cell, int32_t color, Objects& group) {
    _search->highlightByColor(cells(), cell, color, group);
}

Objects GameFieldView::getBombsRecursive(const platform::Point& cell) {
    return _search->bombsFrom(cells(), cell);
}

Objects GameFieldView::getMatchNearObjectsCopy() const {
    // What the search object remembers, handed over as a separate list, so the caller can keep or
    // change it while new searches run.
    return _search->nearHits();
}

void GameFieldView::clearCheckMarks() const {
    GroupSearch::clearCheckMarks(cells().objects());
}

// Works from what the search remembers marking, where clearCheckMarks and clearHighlights are
// given the whole object list.
void GameFieldView::clearLastColorMarks() const {
    _search->clearLastColorMarks();
}

void GameFieldView::clearHighlights() const {
    GroupSearch::clearHighlights(cells().objects());
}

void GameFieldView::clearMatchMarks() {
    GroupSearch::clearMatchMarks(objects());
}

// This and the next two work on the list they are given and do not look at the board.
void GameFieldView::updateMatchedObjects(const Objects& list) {
    GroupSearch::updateMatchedObjects(list);
}

void GameFieldView::excludeMatchedObjectsExceptions(Objects& list) {
    GroupSearch::excludeMatchedObjectsExceptions(list);
}

void GameFieldView::updateMatchNearObjects(const Objects& list, int32_t color) {
    GroupSearch::updateMatchNearObjects(list, color);
}

bool GameFieldView::isIgnoreMatchNearObjectByColor(const AbstractGameObject& object, int32_t color) {
    return object.ignoresNearHitOfColor(color);
}

// --- Queries ---------------------------------------------------------------------------

Objects GameFieldView::getAllObjectsByType(int32_t type, bool ignoreMarks) {
    // With no board, objects() is the shared empty list, so the static queries return an empty
    // result and need no test of their own.
    return BoardQueries::allByType(objects(), type, ignoreMarks);
}

Objects GameFieldView::getAllObjectsByColor(int32_t color) {
    return BoardQueries::allByColor(objects(), color);
}

Objects GameFieldView::getAllMarkedRegularCubes(int32_t markType) {
    return BoardQueries::markedRegularCubes(objects(), markType);
}

Objects GameFieldView::getAllMarkedAnchoredCubes() {
    return BoardQueries::markedAnchoredCubes(objects());
}

Objects GameFieldView::getAllMarkedIceCubes() {
    return BoardQueries::markedIceCubes(objects());
}

Objects GameFieldView::getAllMarkedOilCubes() {
    return BoardQueries::markedOilCubes(objects());
}

Objects GameFieldView::getAllNotRigMarkObstacles() {
    return BoardQueries::notRigMarkObstacles(objects());
}

Objects GameFieldView::getAllJelly() {
    // Tiles come from the jelly list, which is separate from the object list; disposed tiles
    // remain in it, hence the filter.
    return BoardQueries::remainingJelly(jelly());
}

int32_t GameFieldView::getObjectCountByType(int32_t type) const {
    return BoardQueries::countByType(cells().objects(), type);
}

Objects GameFieldView::getAllRegularBlocks(bool includeRandom) const {
    return BoardQueries::regularBlocks(cells().objects(), includeRandom);
}

GameObjectPtr GameFieldView::getRandomRegularBlockFromGameField(bool includeRandom) const {
    Objects blocks = getAllRegularBlocks(includeRandom);
    // Without this exit the range below would be 0 to -1. With 5 blocks the index is drawn from 0
    // to 4.
    if (blocks.empty())
        return nullptr;
    return blocks[static_cast<std::size_t>(MathUtil::randomInt(0, static_cast<int32_t>(blocks.size()) - 1))];
}

int32_t GameFieldView::getRandomBlockColor() {
    const CharacterManager* characters = GameController::getCharacterManager();
    // The colours come from the character manager; while there is none, the answer is the
    // no-colour constant, which callers have to expect.
    return characters ? GameObjectFactory::getRandomObjectFromArray(characters->levelActiveColors())
                      : GameConsts::OBJECT_COLOR_NONE;
}

platform::Point GameFieldView::getRandomBoardPosition() {
    // The clamp keeps the range valid when the board has no columns or rows: 0 - 1 becomes 0, and
    // the answer is cell 0,0 although no such cell exists.
    const int32_t column = MathUtil::randomInt(0, std::max(gameFieldColumns() - 1, 0));
    const int32_t row = MathUtil::randomInt(0, std::max(gameFieldRows() - 1, 0));
    return platform::Point(static_cast<float>(column), static_cast<float>(row));
}

Objects GameFieldView::getAllBombs(bool onlyFirst, bool onlyFinal) const {
    return BoardQueries::bombs(cells().objects(), onlyFirst, onlyFinal);
}

bool GameFieldView::checkActivatedFinalBombs() const {
    return BoardQueries::hasActivatedFinalBombs(cells().objects());
}

Objects GameFieldView::getAllBossThrowObjects() const {
    return BoardQueries::bossThrowObjects(cells().objects());
}

Objects GameFieldView::getAllRegeneratingObjects() const {
    const BoardCells& board = cells();
    return BoardQueries::listedWhere(board.objects(), [&board](const AbstractGameObject& object) {
        // The object must also be the one its cell answers with, so one hidden under another
        // occupant does not regenerate.
        const GameObjectPtr* found = board.occupant(object.getCellX(), object.getCellY());
        return object.is(Capability::IRegeneratingObject) && object.isOnBoard() && found &&
               found->get() == &object;
    });
}

Objects GameFieldView::getAllSpreadObjectsShuffle() const {
    return BoardQueries::spreadObjectsShuffled(cells().objects());
}

std::vector<platform::Rectangle> GameFieldView::getAllCellBubbles() const {
    const BoardCells& board = cells();
    std::vector<platform::Rectangle> bubbles;
    for (int32_t row = 0; row < board.rows(); ++row) {
        for (int32_t column = 0; column < board.columns(); ++column) {
            const GameObjectPtr* object = board.occupant(column, row);
            // Holes get no bubble, but empty cells do. Each rectangle is one by one in cell units,
            // not pixels, and they are listed row by row from the top.
            if (object && GameConsts::isHole((*object)->objectType()))
                continue;
            bubbles.emplace_back(static_cast<float>(column), static_cast<float>(row), 1.0f, 1.0f);
        }
    }
    return bubbles;
}

// --- Difficulty marks ------------------------------------------------------------------

void GameFieldView::clearRigMarks() {
    // Jelly tiles carry difficulty marks too, and they are not in the object list, so both lists
    // are passed.
    BoardQueries::clearRigMarks(objects(), jelly());
}

void GameFieldView::updateRigObjects() {
    BoardQueries::updateRigObjects(objects(), jelly());
}

// --- Lifetime --------------------------------------------------------------------------

void GameFieldView::disposeListed() {
    BoardCells& board = cells();
    // Disposing a multi-cell object empties its parts' slots as it goes.
    for (std::size_t slot = 0; slot < board.objects().size(); ++slot) {
        // The pointer is copied first because disposal empties this slot. Slots are reached by
        // index and the size is read on each turn, so no iterator has to survive the changes.
        if (GameObjectPtr object = board.objects()[slot])
            disposeObject(std::move(object));
    }
    // A tile the removal has disposed already is left as it is.
    for (const GameObjectPtr& tile : board.jelly()) {
        if (tile && !tile->isDisposed())
            tile->dispose();
    }
    // The searches keep what they last marked, by plain pointers: forgotten
    // with the objects, or the next search of a new level would clear marks
    // in freed memory.
    _search->clear();
    // Last, since both loops above read the lists that this throws away.
    board.reset();
}

void GameFieldView::dispose() {
    if (_disposed)
        return;
    // Set before anything is disposed, so a call that comes back here during the clean-up returns
    // at once.
    _disposed = true;
    // Done even when a newer registry has taken over, because the remembered pointers are this
    // instance's own.
    _search->clear();
    // A registry made since owns the lists now.
    if (_current == this) {
        // _current still points here while the objects are disposed, so static lookups made
        // meanwhile reach this board; only then is it cleared.
        disposeListed();
        _current = nullptr;
    }
    // The layers are let go after the objects that were created with them.
    _objectsLayer.reset();
    _charactersLayer.reset();
}

}  // namespace dromly

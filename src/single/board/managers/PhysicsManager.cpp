#include "single/board/managers/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/RateManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;
constexpr double CELL = GameConsts::BLOCK_SIZE;

std::shared_ptr<const LevelVO> currentLevel() {
    return Context::levelsModel().getLevel(Context::userModel().currentLevel());
}

// Level fields the record leaves out read as NaN: they count 0.
double orZero(double value) {
    return std::isnan(value) ? 0 : value;
}

bool between(int32_t type, int32_t first, int32_t last) {
    return type >= first && type <= last;
}

// The level's percentage of a bag entry and the entry itself, in bag order.
struct DropShare {
    double (LevelVO::*percent)() const;
    int32_t bagType;
};

constexpr std::array<DropShare, 10> DROP_SHARES = {{
    {&LevelVO::snowmanPercent, Id::OBJECT_TASKITEM_SNOWBALL},
    {&LevelVO::dropPenguinPercent, Id::OBJECT_TOY_BABY_PENGUIN_RANDOM},
    {&LevelVO::birdsInCagePercent, Id::OBJECT_TASKITEM_CAGE},
    {&LevelVO::toxicBarrel1xPercent, Id::OBJECT_TASKITEM_BASKET_1X},
    {&LevelVO::toxicBarrel2xPercent, Id::OBJECT_TASKITEM_BASKET_2X},
    {&LevelVO::movesBombPercent, Id::OBJECT_BLOCK_RANDOM_TIME_BOMB},
    {&LevelVO::randomColorBlockPercent, Id::OBJECT_BLOCK_CHAMELEON_RANDOM},
    {&LevelVO::lockedBlockPercent, Id::OBJECT_BLOCK_ANCHOR_RANDOM},
    {&LevelVO::mysteryBlockPercent, Id::OBJECT_TASKITEM_MYSTERY_RANDOM},
    {&LevelVO::blackMarkPercent, Id::OBJECT_BLOCK_RANDOM_MARKED},
}};

// The percentage that governs a type and the bag entry it stands for; no
// share for the types the bag never holds.
std::optional<DropShare> shareOf(int32_t type) {
    auto governedBy = [type](int32_t bagType) -> std::optional<DropShare> {
        for (const DropShare& share : DROP_SHARES) {
            if (share.bagType == bagType)
                return DropShare{share.percent, type};
        }
        return std::nullopt;
    };
    auto family = [&governedBy](int32_t bagType) -> std::optional<DropShare> {
        std::optional<DropShare> share = governedBy(bagType);
        if (share)
            share->bagType = bagType;
        return share;
    };
    if (type == Id::OBJECT_TASKITEM_SNOWBALLS)
        return governedBy(Id::OBJECT_TASKITEM_SNOWBALL);
    if (type == Id::OBJECT_TOY_BIRD)
        return family(Id::OBJECT_TASKITEM_CAGE);
    if (between(type, Id::OBJECT_BLOCK_RED_TIME_BOMB, Id::OBJECT_BLOCK_RANDOM_TIME_BOMB) ||
        type == Id::OBJECT_TOY_TIME_BOMB_COMMON)
        return family(Id::OBJECT_BLOCK_RANDOM_TIME_BOMB);
    if (between(type, Id::OBJECT_BLOCK_CHAMELEON_RED, Id::OBJECT_BLOCK_CHAMELEON_RANDOM) ||
        type == Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON)
        return family(Id::OBJECT_BLOCK_CHAMELEON_RANDOM);
    if (between(type, Id::OBJECT_BLOCK_ANCHOR_RED, Id::OBJECT_BLOCK_ANCHOR_RANDOM) ||
        type == Id::OBJECT_TOY_ANCHOR_CUBE_COMMON)
        return family(Id::OBJECT_BLOCK_ANCHOR_RANDOM);
    if (between(type, Id::OBJECT_TASKITEM_MYSTERY_RED, Id::OBJECT_TASKITEM_MYSTERY_RANDOM) ||
        type == Id::OBJECT_TOY_MYSTERY_CRATE_COMMON)
        return family(Id::OBJECT_TASKITEM_MYSTERY_RANDOM);
    // Snowballs, baby penguins, cages, both baskets and jewel cubes are bag
    // entries themselves.
    return governedBy(type);
}

double percentOf(const std::optional<DropShare>& share) {
    const std::shared_ptr<const LevelVO> record = currentLevel();
    return share && record ? orZero(((*record).*share->percent)()) : 0;
}

}  // namespace

PhysicsManager::PhysicsManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    resetClassState();
}

void PhysicsManager::resetClassState() {
    _forcePause.reset();
    _isBoardStable = false;
    _wasBoardStableBefore = false;
    _isBoardStablePhysically = false;
    _canRefill = false;
}

// --- The level's bags ------------------------------------------------------------------

void PhysicsManager::initDropObjects() {
    const std::shared_ptr<const LevelVO> record = currentLevel();
    _antigravity = record && record->antigravity();
    const int32_t columns = GameFieldView::gameFieldColumns();
    _dropColumns.assign(static_cast<std::size_t>(std::max(columns, 0)), false);
    _dropColumnCount = 0;
    if (record && !record->dropColumns().empty()) {
        _dropColumnCount = static_cast<int32_t>(record->dropColumns().size());
        for (int32_t number : record->dropColumns()) {
            if (number >= 1 && number <= columns)
                _dropColumns[static_cast<std::size_t>(number - 1)] = true;
        }
    }
    platform::Value rates = platform::Value::array();
    double sum = 0;
    for (const DropShare& share : DROP_SHARES) {
        const double percent = record ? orZero(((*record).*share.percent)()) : 0;
        rates.push_back({{"rate", percent}, {"objectType", share.bagType}});
        sum = std::trunc(sum + percent);
    }
    if (100 - sum > 0)
        rates.push_back({{"rate", 100 - sum}, {"objectType", Id::OBJECT_BLOCK_RANDOM}});
    _dropObjects = RateManager::createShuffledArrayByRate(rates);
    _dropCursor = 0;
    _excludeDropObjects.clear();
    _dropPenguins = {Id::OBJECT_TOY_BABY_PENGUIN1, Id::OBJECT_TOY_BABY_PENGUIN2, Id::OBJECT_TOY_BABY_PENGUIN3,
                     Id::OBJECT_TOY_BABY_PENGUIN4};
}

void PhysicsManager::initRandomColumns() {
    const int32_t columns = std::max(GameFieldView::gameFieldColumns(), 0);
    _randomColumns.resize(static_cast<std::size_t>(columns));
    for (int32_t column = 0; column < columns; ++column)
        _randomColumns[static_cast<std::size_t>(column)] = column;
    _columnRefills.assign(static_cast<std::size_t>(columns), ColumnRefill{});
    _columnRests.assign(static_cast<std::size_t>(columns), ColumnRest{});
    // Rows -1 to rows + 2: the steps refill these in place.
    const auto cells = static_cast<std::size_t>(std::max(GameFieldView::gameFieldRows(), 0) + 4);
    _columnObjects.reserve(cells);
    _columnHoles.reserve(cells);
    if (_dropColumns.size() != static_cast<std::size_t>(columns))
        _dropColumns.resize(static_cast<std::size_t>(columns), false);
}

void PhysicsManager::initRegularCubeRates() {
    std::vector<int32_t> colors;
    if (CharacterManager* characters = GameController::getCharacterManager())
        colors = characters->levelActiveColors();
    const std::vector<int32_t> cubes = GameObjectFactory::filterByColors(GameConsts::REGULAR_BLOCKS, colors);
    _regularCubeRates = platform::Value::array();
    const double rate = cubes.empty() ? 0 : std::floor(100.0 / static_cast<double>(cubes.size()));
    for (int32_t cube : cubes)
        _regularCubeRates.push_back({{"rate", rate}, {"objectType", cube}});
    fillRegularCubesByRates();
}

void PhysicsManager::fillRegularCubesByRates() {
    _regularCubes = RateManager::createShuffledArrayByRate(_regularCubeRates);
}

bool PhysicsManager::isDropColumn(int32_t column) const {
    return column >= 0 && static_cast<std::size_t>(column) < _dropColumns.size() &&
           _dropColumns[static_cast<std::size_t>(column)];
}

void PhysicsManager::addToExcludeDropObjects(int32_t type) {
    const std::optional<DropShare> share = shareOf(type);
    if (percentOf(share) > 0)
        _excludeDropObjects.insert(share->bagType);
}

double PhysicsManager::getRateByObjectType(int32_t type) {
    return percentOf(shareOf(type));
}

// --- Drawing new objects -------------------------------------------------------------

int32_t PhysicsManager::getNextDropObject() {
    if (_dropObjects.empty())
        return Id::OBJECT_BLOCK_RANDOM;
    const int32_t type = _dropObjects[_dropCursor];
    if (++_dropCursor >= _dropObjects.size()) {
        ArrayUtil::shuffleSource(_dropObjects);
        _dropCursor = 0;
    }
    return _excludeDropObjects.contains(type) ? Id::OBJECT_BLOCK_RANDOM : type;
}

// Without rates to deal from (a level without colours, or rates the
// difficulty system set all below 1) the refill still needs a cube: the
// level's first colour, else red.
int32_t PhysicsManager::getRandomRegularCubeWithRate() {
    if (_regularCubes.empty())
        fillRegularCubesByRates();
    if (_regularCubes.empty()) {
        if (BoardRuntime::firstReport("empty cube bag"))
            LogUtil::log("PhysicsManager",
                         "the cube bag has no cubes to deal; the refill deals the first colour");
        int32_t color = GameConsts::OBJECT_COLOR_RED;
        if (CharacterManager* characters = GameController::getCharacterManager();
            characters && !characters->levelActiveColors().empty())
            color = characters->levelActiveColors().front();
        const int32_t cube = Id::memberOf(Id::Family::Block, color);
        return cube != Id::OBJECT_NONE ? cube : Id::OBJECT_BLOCK_RED;
    }
    const auto at =
        static_cast<std::size_t>(MathUtil::randomInt(0, static_cast<int32_t>(_regularCubes.size()) - 1));
    const int32_t cube = _regularCubes[at];
    _regularCubes.erase(_regularCubes.begin() + static_cast<std::ptrdiff_t>(at));
    return cube;
}

GameObjectPtr PhysicsManager::createRandomObject(int32_t column) {
    int32_t type = getNextDropObject();
    if (type == Id::OBJECT_TOY_BABY_PENGUIN_RANDOM)
        type = resolveDropPenguin();
    if (_dropColumnCount > 0 && !isDropColumn(column) && GameConsts::isOnlyLevelDropColumnObject(type))
        type = Id::OBJECT_BLOCK_RANDOM;
    type = buildableOrRandomCube(type);
    if (type == Id::OBJECT_BLOCK_RANDOM)
        type = getRandomRegularCubeWithRate();
    platform::DisplayObjectContainerPtr layer = _gameFieldView ? _gameFieldView->objectsLayer() : nullptr;
    GameObjectPtr object = GameObjectFactory::createObject({type, std::move(layer)});
    if (object)
        object->setIsFirstTurn(false);
    return object;
}

// A kind of bag entry this build has no class for is dealt as a random cube.
int32_t PhysicsManager::buildableOrRandomCube(int32_t type) const {
    if (type == Id::OBJECT_BLOCK_RANDOM || GameObjectFactory::buildsType(type))
        return type;
    if (BoardRuntime::firstReport("refill cannot build " + std::to_string(type)))
        LogUtil::log("PhysicsManager",
                     "the refill has no object of type " + std::to_string(type) + " and drops a random cube");
    return Id::OBJECT_BLOCK_RANDOM;
}

// The first kind (in a fresh random order) the board still needs.
int32_t PhysicsManager::resolveDropPenguin() {
    ArrayUtil::shuffleSource(_dropPenguins);
    for (int32_t kind : _dropPenguins) {
        if (!isEnoughDropPenguins(kind))
            return kind;
    }
    return Id::OBJECT_BLOCK_RANDOM;
}

// Counts take every listed penguin, on the board or leaving it.
bool PhysicsManager::isEnoughDropPenguins(int32_t kind) const {
    if (!_gameFieldView)
        return true;
    const std::shared_ptr<const LevelVO> record = currentLevel();
    const double maxCount = record ? orZero(record->maxDropPenguinCount()) : 0;
    int32_t onBoard = 0;
    for (int32_t type = Id::OBJECT_TOY_BABY_PENGUIN1; type <= Id::OBJECT_TOY_BABY_PENGUIN4; ++type)
        onBoard += _gameFieldView->getObjectCountByType(type);
    return maxCount <= onBoard ||
           GoalManager::getObjectAmount(kind) <= _gameFieldView->getObjectCountByType(kind);
}

// --- The step ------------------------------------------------------------------------

PhysicsManager::Gravity PhysicsManager::gravity() const {
    return {_antigravity ? -1 : 1, GameFieldView::gameFieldRows()};
}

void PhysicsManager::processGamePhysics() {
    if (forcePause() || !_gameFieldView)
        return;
    const Gravity direction = gravity();
    dropObjects(direction);
    refillObjects(direction);
    GameFieldView::updateMatrixes();
    judgeBoard();
}

void PhysicsManager::fillColumn(int32_t column) {
    _gameFieldView->getOnBoardColumnArrays(column, _columnObjects, _columnHoles);
}

AbstractGameObject*& PhysicsManager::objectAt(int32_t row) {
    return _columnObjects[static_cast<std::size_t>(GameFieldView::columnArrayIndex(row))];
}

AbstractGameObject* PhysicsManager::holeAt(int32_t row) const {
    return _columnHoles[static_cast<std::size_t>(GameFieldView::columnArrayIndex(row))];
}

// Each column from the far end toward the entry, so that an object sees the
// cells the objects ahead of it have just left.
void PhysicsManager::dropObjects(const Gravity& gravity) {
    const int32_t first = gravity.sign > 0 ? gravity.rows - 1 : 0;
    const int32_t last = gravity.sign > 0 ? -1 : gravity.rows + 2;
    const int32_t columns = GameFieldView::gameFieldColumns();
    for (int32_t column = 0; column < columns; ++column) {
        if (static_cast<std::size_t>(column) < _columnRests.size())
            _columnRests[static_cast<std::size_t>(column)].stepStamp =
                _gameFieldView->columnMotionStamp(column);
        if (atRest(column))
            continue;
        fillColumn(column);
        AbstractGameObject* next = nullptr;
        for (int32_t row = first; row != last - gravity.sign; row -= gravity.sign) {
            AbstractGameObject* object = objectAt(row);
            if (!object)
                continue;
            if (!object->isFixed())
                fallObject(*object, row, next, gravity);
            shiftHistory(*object);
            next = object;
        }
    }
}

void PhysicsManager::fallObject(AbstractGameObject& object, int32_t row, AbstractGameObject* next,
                                const Gravity& gravity) {
    // Written once, at the end: a resting object's step then writes nothing
    // new.
    bool stable = false;
    const int32_t room = roomAhead(row, gravity);
    bool moving = true;
    if (room > 0) {
        // The cell is the object's for this step; the objects behind it see
        // its row free.
        objectAt(row + gravity.sign * room) = &object;
        objectAt(row) = nullptr;
        object.setImpulse(object.impulse() + 1);
    } else if (gravity.reached(object.y(), CELL * row)) {
        object.setY(CELL * row);
        stable = true;
        moving = false;
    }
    if (moving)
        accelerate(object, gravity);
    if (next && gravity.reached(object.y(), next->y() - gravity.sign * CELL)) {
        landOn(object, *next, moving, gravity);
        stable = true;
    }
    if (gravity.reached(object.y(), gravity.edgeY())) {
        object.setY(gravity.edgeY());
        stable = true;
        if (!object.isBouncing() && moving)
            object.bounceTween(gravity.sign);
    }
    object.setIsStable(stable);
}

// The cells the object can still move ahead: empty cells and holes (with or
// without an object passing through) are passed up to the first cell that
// holds an object and no hole. After a hole only the cells up to the last
// empty one count, so nothing comes to rest in a hole.
int32_t PhysicsManager::roomAhead(int32_t row, const Gravity& gravity) const {
    const int32_t end = gravity.sign > 0 ? gravity.rows - 1 : 0;
    int32_t passed = 0;
    int32_t lastEmpty = 0;
    bool hole = false;
    for (int32_t at = row + gravity.sign; gravity.sign > 0 ? at <= end : at >= end; at += gravity.sign) {
        AbstractGameObject* object =
            _columnObjects[static_cast<std::size_t>(GameFieldView::columnArrayIndex(at))];
        const bool holed = holeAt(at) != nullptr;
        if (object && !holed)
            break;
        ++passed;
        hole = hole || holed;
        if (!object && !holed)
            lastEmpty = passed;
    }
    return hole ? lastEmpty : passed;
}

void PhysicsManager::accelerate(AbstractGameObject& object, const Gravity& gravity) {
    const int index = std::clamp(static_cast<int>(object.accelerationIndex()), 0, MAX_ACCELERATION_INDEX);
    const double acceleration = ACCELERATION_TABLE[static_cast<std::size_t>(index)];
    object.setAccelerationY(acceleration);
    object.setAccelerationIndex(index + 1);
    double velocity = std::min(object.velocityY() + acceleration, MAX_VELOCITY);
    if (acceleration < 0)
        velocity = std::max(velocity, MIN_FALL_VELOCITY);
    object.setVelocityY(velocity);
    object.setY(object.y() + gravity.sign * object.velocityY());
}

// The object closes up on the one ahead and moves with it. Landing on one
// at rest (whose history already shows no move in this step) or on a
// bouncing one, it takes over that one's last impulse and bounces by it.
void PhysicsManager::landOn(AbstractGameObject& object, AbstractGameObject& next, bool moved,
                            const Gravity& gravity) {
    object.setY(next.y() - gravity.sign * CELL);
    object.setVelocityY(next.velocityY());
    object.setAccelerationY(next.accelerationY());
    object.setAccelerationIndex(next.accelerationIndex());
    const bool nextStill = next.prev2Y() == next.y();
    if (object.isBouncing() || !((moved && nextStill) || next.isBouncing()))
        return;
    if (next.prevImpulse() > 0) {
        object.setImpulse(next.prevImpulse());
        next.setPrevImpulse(0);
    }
    object.bounceTween(gravity.sign);
}

// An object that has not moved over two steps but still carries speed has
// stopped; then the last two positions move on.
void PhysicsManager::shiftHistory(AbstractGameObject& object) {
    if (object.prev2Y() == object.y() && object.velocityY() > 1) {
        object.setAccelerationIndex(0);
        object.setAccelerationY(0);
        object.setVelocityY(0);
    }
    object.setPrev2Y(object.prevY());
    object.setPrevY(object.y());
}

// --- Refill --------------------------------------------------------------------------

void PhysicsManager::refillObjects(const Gravity& gravity) {
    _canRefill = false;
    const int32_t frontRow = gravity.sign > 0 ? 0 : gravity.rows - 1;
    bool dropping = false;
    for (int32_t column : _randomColumns) {
        ColumnRefill& refill = _columnRefills[static_cast<std::size_t>(column)];
        if (atRest(column)) {
            refill = ColumnRefill{};
            continue;
        }
        fillColumn(column);
        refill.front = objectAt(frontRow);
        refill.taken = entryTaken(gravity);
        refill.drops = !refill.taken && hasRoomForNewObject(gravity);
        _canRefill = _canRefill || refill.taken || refill.drops;
        dropping = dropping || refill.drops;
    }
    // The columns take their new objects in a fresh random order. A step
    // that drops nothing draws nothing: how many frames a board rests before
    // the next tap never changes what falls in after it.
    if (dropping)
        ArrayUtil::shuffleSource(_randomColumns);
    for (int32_t column : _randomColumns) {
        const ColumnRefill& refill = _columnRefills[static_cast<std::size_t>(column)];
        if (refill.drops)
            dropNewObject(column, refill.front, gravity);
        // A refill object that has come to rest no longer leads a chain.
        if (refill.front && refill.front->y() == refill.front->prev2Y())
            refill.front->setRefillMark(false);
    }
    for (std::size_t column = 0; column < _columnRests.size(); ++column) {
        ColumnRest& rest = _columnRests[column];
        const uint64_t now = _gameFieldView->columnMotionStamp(static_cast<int32_t>(column));
        const ColumnRefill& refill = _columnRefills[column];
        rest.restStamp = now == rest.stepStamp && !refill.taken && !refill.drops ? now : 0;
    }
}

bool PhysicsManager::atRest(int32_t column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= _columnRests.size())
        return false;
    const uint64_t stamp = _gameFieldView->columnMotionStamp(column);
    return stamp != 0 && stamp == _columnRests[static_cast<std::size_t>(column)].restStamp;
}

// One object enters a column at a time: the next waits until the previous
// one has left the entry cell (both entry rows below an antigravity board).
bool PhysicsManager::entryTaken(const Gravity& gravity) {
    if (gravity.sign > 0)
        return objectAt(-1) != nullptr;
    return objectAt(gravity.rows) != nullptr || objectAt(gravity.rows + 1) != nullptr;
}

// Free cells (no object, no hole) outnumber the objects passing through
// holes, counted from the entry side up to the first fixed object: cells
// behind a fixed object are never refilled from the entry.
bool PhysicsManager::hasRoomForNewObject(const Gravity& gravity) const {
    int32_t freeCells = 0;
    int32_t passing = 0;
    const int32_t first = gravity.sign > 0 ? 0 : gravity.rows - 1;
    for (int32_t row = first; row >= 0 && row < gravity.rows; row += gravity.sign) {
        AbstractGameObject* object =
            _columnObjects[static_cast<std::size_t>(GameFieldView::columnArrayIndex(row))];
        if (object && object->isFixed())
            break;
        const bool holed = holeAt(row) != nullptr;
        if (!object && !holed)
            ++freeCells;
        else if (object && holed)
            ++passing;
    }
    return freeCells > passing;
}

void PhysicsManager::dropNewObject(int32_t column, AbstractGameObject* front, const Gravity& gravity) {
    GameObjectPtr object = createRandomObject(column);
    if (!object)
        return;
    const int32_t entryRow = gravity.sign > 0 ? -1 : gravity.rows + 2;
    _gameFieldView->addObjectToGameField(object, column, entryRow);
    double velocity = 0;
    if (front && front->refillMark()) {
        velocity = CHAIN_VELOCITY;
        front->setRefillMark(false);
    }
    object->setRefillMark(true);
    const double entryY = gravity.sign > 0 ? ENTRY_Y : CELL * (gravity.rows + 1) + GameConsts::BLOCK_SIZE_2;
    object->setPosition(CELL * column, entryY);
    object->setVelocityY(velocity);
}

// --- Board judgement -----------------------------------------------------------------

void PhysicsManager::judgeBoard() {
    bool stable = true;
    bool resting = true;
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (!object || !object->isOnBoard())
            continue;
        resting = resting && object->isStable();
        stable = stable && object->isStable() && !object->isBeforeExplode() && !object->inAction() &&
                 !object->isBlockedForInteraction();
    }
    _wasBoardStableBefore = _isBoardStable;
    _isBoardStable = stable;
    _isBoardStablePhysically = resting;
}

void PhysicsManager::resetImpulses() {
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (object && object->isOnBoard())
            object->setImpulse(0);
    }
}

void PhysicsManager::dispose() {
    _gameFieldView = nullptr;
    _dropObjects.clear();
    _excludeDropObjects.clear();
    _regularCubes.clear();
    _regularCubeRates = platform::Value::array();
    _randomColumns.clear();
    _columnRefills.clear();
    _columnRests.clear();
    _columnObjects.clear();
    _columnHoles.clear();
}

}  // namespace dromly

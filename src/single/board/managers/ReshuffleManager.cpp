#include "single/board/managers/ReshuffleManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/managers/LayersManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/tween/Curve.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using platform::DisplayProperty;
using platform::TweenProperty;
using platform::TweenVars;

// Marked cubes (a jewel) never move.
bool isMarked(const AbstractGameObject& object) {
    return object.markObjectType() != 0 || object.markAnimation() != nullptr;
}

bool isRestingAndIdle(const AbstractGameObject& object) {
    return object.isStable() && !object.isBeforeExplode();
}

bool countsForMove(const AbstractGameObject& object) {
    return isRestingAndIdle(object) && object.is(Capability::IReshuffleCheckObject);
}

// Two anchored cubes of one colour are no move; an anchored cube beside a
// cube of its colour is one.
bool makeMove(const AbstractGameObject& a, const AbstractGameObject* b) {
    return b && countsForMove(*b) && a.objectColor() > 0 && b->objectColor() == a.objectColor() &&
           !(a.is(Capability::IReshuffleCheckObstacle) && b->is(Capability::IReshuffleCheckObstacle));
}

bool isAutoreshuffleLevel() {
    const auto record = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    return record && record->autoreshuffle();
}

double sign(double value) {
    return static_cast<double>((value > 0) - (value < 0));
}

TweenVars linear() {
    TweenVars vars;
    vars.ease = &platform::Easing::linear;
    return vars;
}

}  // namespace

ReshuffleManager::ReshuffleManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    _isInProgress = false;
}

ReshuffleManager::~ReshuffleManager() {
    dispose();
}

// --- The per-frame check ----------------------------------------------------------------

void ReshuffleManager::processReshuffleObjects(double seconds) {
    if (!Context::gameModel().started() || _isInProgress || FinalManager::isFinalIteration())
        return;
    _physicsPausedAtRequest = PhysicsManager::forcePause();
    _isInProgress = true;
    _time = seconds;
    _completionSignalled = false;
    if (PhysicsManager::isBoardStable() && !GameBoardManager::hasBombsActivated() && !hasBombs() &&
        (!hasMatches() || isAutoreshuffleLevel())) {
        BoardRuntime::tweener().delayedCall(
            REQUEST_DELAY, [this] { reshuffleObjects(false); }, nullptr, _lifetime.ref());
        Context::soundsManager().playSound(RESHUFFLE_SOUND);
        return;
    }
    complete();
}

bool ReshuffleManager::hasMatches() const {
    const int32_t rows = GameFieldView::gameFieldRows();
    const int32_t columns = GameFieldView::gameFieldColumns();
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const GameObjectPtr a = GameFieldView::getObjectFromCell(column, row);
            if (!a || !countsForMove(*a))
                continue;
            if (column < columns - 1 && makeMove(*a, GameFieldView::getObjectFromCell(column + 1, row).get()))
                return true;
            if (row < rows - 1 && makeMove(*a, GameFieldView::getObjectFromCell(column, row + 1).get()))
                return true;
        }
    }
    return false;
}

bool ReshuffleManager::hasBombs() const {
    if (!GameFieldView::listsBombs())
        return false;
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            const GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            if (const AbstractBomb* bomb = object ? object->asBomb() : nullptr; bomb && !bomb->isActivated())
                return true;
        }
    }
    return false;
}

// --- The rearrangement ------------------------------------------------------------------

void ReshuffleManager::reshuffleObjects(bool fast) {
    if (!_gameFieldView) {
        _isInProgress = false;
        return;
    }
    // A fast run at the build comes without a request.
    _isInProgress = true;
    if (fast)
        _time = FAST_TIME;
    Pair pair;
    const Objects pool = collectPool(pair);
    if (!pair.isSetUp() && mayEndLevel()) {
        Context::gameModel().endGame(GameModel::END_BLOW);
        complete();
        return;
    }
    swapRandomPairs(pool, pair);
    Objects flying = pool;
    // The cube that made room beside a moved too, even when it was not
    // resting enough to join the pool.
    if (pair.c && std::find(flying.begin(), flying.end(), pair.c) == flying.end())
        flying.push_back(pair.c);
    for (const GameObjectPtr& object : flying)
        startFlight(object, fast);
    _gameFieldView->updateGameObjectsZOrder();
    if (!fast)
        showBag();
    BoardRuntime::tweener().delayedCall(
        COMPLETION_FACTOR * _time, [this] { complete(); }, nullptr, _lifetime.ref());
}

// The plain cubes that may move, colour by colour in a random order, and
// the first group of two that can be set up among them.
ReshuffleManager::Objects ReshuffleManager::collectPool(Pair& pair) {
    std::vector<int32_t> types = GameConsts::REGULAR_BLOCKS;
    ArrayUtil::shuffleSource(types);
    Objects pool;
    for (int32_t type : types) {
        Objects sameType = GameFieldView::getAllObjectsByType(type);
        ArrayUtil::shuffleSource(sameType);
        for (const GameObjectPtr& object : sameType) {
            if (isMarked(*object))
                continue;
            pool.push_back(object);
            if (!pair.isSetUp())
                setUpPair(object, sameType, pair);
        }
    }
    return pool;
}

// The first neighbour c of a (left, right, up, down) that is an unmarked
// plain cube of another type gives its cell to b, another cube of a's type.
void ReshuffleManager::setUpPair(const GameObjectPtr& a, const Objects& sameType, Pair& pair) {
    const auto partner = std::find_if(sameType.begin(), sameType.end(), [&a](const GameObjectPtr& other) {
        return other != a && !isMarked(*other);
    });
    if (partner == sameType.end())
        return;
    for (const platform::Point& direction : GameConsts::DIRECTIONS) {
        const int32_t column = a->getCellX() + static_cast<int32_t>(direction.x);
        const int32_t row = a->getCellY() + static_cast<int32_t>(direction.y);
        if (!GameFieldView::isGameFieldCell(column, row))
            continue;
        const GameObjectPtr c = GameFieldView::getObjectFromCell(column, row);
        if (!c || isMarked(*c) || !c->is(Capability::IReshuffleObject) || c->objectType() == a->objectType())
            continue;
        swap(**partner, *c);
        _gameFieldView->updateGameObjectsZOrder();
        pair = {a, *partner, c};
        return;
    }
}

// Only a board without a move that cannot change by itself is lost: with
// physics held or cubes still to come the cubes are mixed anyway, and a
// board that still has a move (a group on a level that reshuffles at every
// settling, or a bomb) is mixed without a guaranteed pair rather than ended.
bool ReshuffleManager::mayEndLevel() const {
    return !_physicsPausedAtRequest && !PhysicsManager::forcePause() && !PhysicsManager::canRefill() &&
           !hasMatches() && !hasBombs();
}

// The first half of the pool trades places with the second; a, b and c
// stay. With an odd pool the last cube keeps its cell.
void ReshuffleManager::swapRandomPairs(const Objects& pool, const Pair& pair) {
    const std::size_t half = pool.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        if (pair.holds(pool[i]) || pair.holds(pool[i + half]))
            continue;
        swap(*pool[i], *pool[i + half]);
    }
}

// The objects trade cells in the board model at once; their pictures stay
// where they were and travel back to them in the flight.
void ReshuffleManager::swap(AbstractGameObject& first, AbstractGameObject& second) {
    const int32_t firstColumn = first.hashX();
    first.setHashX(second.hashX());
    second.setHashX(firstColumn);
    const double dx = std::trunc(second.x() - first.x());
    const double dy = std::trunc(second.y() - first.y());
    for (AbstractGameObject* object : {&first, &second}) {
        object->setIsBlockedForInteraction(true);
        object->setIsContainerLocked(true);
    }
    first.setPosition(first.x() + dx, first.y() + dy);
    second.setPosition(second.x() - dx, second.y() - dy);
    if (platform::Sprite* box = first.container()) {
        box->setX(static_cast<float>(box->x() - dx));
        box->setY(static_cast<float>(box->y() - dy));
    }
    if (platform::Sprite* box = second.container()) {
        box->setX(static_cast<float>(box->x() + dx));
        box->setY(static_cast<float>(box->y() + dy));
    }
}

// --- Flights ------------------------------------------------------------------------------

// The wait before a slow flight decides when the board is stable again, so
// it is a rule draw, made with or without a view; the landing is a call of
// the manager's at the flight's end.
void ReshuffleManager::startFlight(const GameObjectPtr& object, bool fast) {
    const double wait = fast ? 0 : FLIGHT_WAIT_MIN + FLIGHT_WAIT_SPREAD * MathUtil::randomNumber(0, 1);
    const double length = fast ? _time : wait + FLIGHT_TO_BAG + FLIGHT_IN_BAG + FLIGHT_BACK;
    // Nothing takes a cube on its way.
    object->setIsBlockedForInteraction(true);
    object->setIsContainerLocked(true);
    platform::DisplayObjectContainerPtr parent;
    GameObjectView* view = BoardRuntime::HAS_VIEW ? object->view() : nullptr;
    if (view && view->node()->parent())
        parent = std::static_pointer_cast<platform::DisplayObjectContainer>(
            view->node()->parent()->shared_from_this());
    if (view && fast) {
        platform::Sprite& box = *view->container();
        BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(box), _time,
                                   {DisplayProperty::x(box, 0), DisplayProperty::y(box, 0)});
    } else if (view) {
        if (platform::Sprite* overlay = Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER))
            overlay->addChild(view->node());
        drawSlowFlight(*object, wait);
    }
    BoardRuntime::tweener().delayedCall(
        length, [this, object, parent] { land(object, parent); }, nullptr, _lifetime.ref());
}

// Into the bag, shrinking and turning on the way, and back into the cell.
void ReshuffleManager::drawSlowFlight(AbstractGameObject& object, double wait) {
    platform::Sprite& box = *object.container();
    const double cx = box.x();
    const double cy = box.y();
    const platform::Point cubes = GameConsts::toBoard(CUBES_POINT);
    const double dx = std::trunc(cubes.x - (object.x() + cx));
    const double dy = std::trunc(cubes.y - (object.y() + cy));
    const double bagX = cx + dx;
    const double bagY = cy + dy;

    TweenVars vars;
    vars.delay = wait;
    vars.owner = object.lifetime();
    auto steps = BoardRuntime::tweener().timeline(std::move(vars));
    const void* target = static_cast<const platform::DisplayObject*>(&box);

    // The picture shrinks from full to half size over the first 85 % of
    // the way and stays at half size after.
    auto progress = std::make_shared<double>(0);
    TweenVars toBag;
    toBag.onUpdate = [&box, progress] {
        constexpr double SHRINK_END = 0.85;
        const double scale = *progress < SHRINK_END ? 0.5 + 0.5 * (SHRINK_END - *progress) / SHRINK_END : 0.5;
        box.setScale(static_cast<float>(scale));
    };
    steps->to(target, FLIGHT_TO_BAG,
              {DisplayProperty::x(box, bagX).through({cx + 40 * sign(dx), bagX}),
               DisplayProperty::y(box, bagY).through({cy - 80 * sign(dy), bagY - 40}),
               DisplayProperty::rotation(box, sign(dx) * std::numbers::pi / 2),
               TweenProperty::shared("progress", progress, 1)},
              std::move(toBag));
    steps->call([&box] { box.setRotation(0); });
    // A second in the bag, then a short step back to the bag's mouth.
    steps->appendDelay(FLIGHT_IN_BAG - 0.1);
    steps->to(target, 0.1, {DisplayProperty::y(box, bagY - 40)}, linear());
    steps->to(target, FLIGHT_BACK,
              {DisplayProperty::x(box, 0).through({bagX}), DisplayProperty::y(box, 0).through({bagY}),
               DisplayProperty::scaleX(box, 1), DisplayProperty::scaleY(box, 1)},
              linear());
}

void ReshuffleManager::land(const GameObjectPtr& object, platform::DisplayObjectContainerPtr parent) {
    if (GameObjectView* view = object->view()) {
        if (parent && !object->isDisposed())
            parent->addChild(view->node());
        platform::Sprite& box = *view->container();
        BoardRuntime::tweener().killTweensOf(static_cast<const platform::DisplayObject*>(&box));
        box.setX(0);
        box.setY(0);
        box.setScale(1);
        box.setRotation(0);
    }
    object->setIsBlockedForInteraction(false);
    object->setIsContainerLocked(false);
    if (_gameFieldView)
        _gameFieldView->updateGameObjectsZOrder();
}

// The bag is drawn at its stage point, wherever the overlay layer stands.
void ReshuffleManager::showBag() const {
    if (!BoardRuntime::HAS_VIEW)
        return;
    platform::Sprite* overlay = Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
    if (!overlay)
        return;
    const platform::Point at = overlay->globalToLocal(BAG_POINT);
    GameBoardManager::playReshuffleBag(at.x, at.y, overlay);
}

void ReshuffleManager::complete() {
    _isInProgress = false;
    if (_completionSignalled)
        return;
    _completionSignalled = true;
    _signalComplete.dispatch();
}

void ReshuffleManager::dispose() {
    _lifetime.end();
    _signalComplete.removeAll();
    _gameFieldView = nullptr;
    _isInProgress = false;
}

}  // namespace dromly

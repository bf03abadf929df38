/*
 * Handles the end of a move and the end of a level. After a played move bosses throw objects onto
 * the board and the objects get their turn end; then the moves are checked or, with the goals
 * achieved, the remaining moves fly in as bonus bombs and the final iteration begins. A run
 * completes at once or when that iteration starts. Delayed steps are bound to a lifetime that
 * dispose() ends, and a null field tells other late callbacks to stop. The static move and time
 * checks reach the level through the current manager.
 */
#include "single/board/managers/FinalManager.h"

#include <algorithm>

#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/HighlightManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;

int32_t currentLevel() {
    return Context::userModel().currentLevel();
}

bool isAntigravityLevel() {
    const auto level = Context::levelsModel().getLevel(currentLevel());
    // A level without a record counts as one with ordinary gravity.
    return level && level->antigravity();
}

// Only the picture changes layers; the object's cell and position stay as they are.
void moveToLayer(const AbstractGameObject& object, platform::DisplayObjectContainer* layer) {
    if (platform::Sprite* node = object.displayObject(); node && layer)
        layer->addChild(node->sharedFromThis());
}

platform::Sprite* overlayLayer() {
    return Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
}

}  // namespace

FinalManager::FinalManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    // The flag is static, so a new level has to lower it; DirtyManager sends no souls while it is
    // up. The newest manager becomes the one the static checks use.
    _isFinalIteration = false;
    _current = this;
}

std::shared_ptr<platform::Tween> FinalManager::later(double seconds, std::function<void()> step) {
    // Binding the step to the lifetime lets dispose() cover all calls made through here without
    // keeping their handles. Only the moves deduction keeps its handle, because it may be brought
    // forward.
    return BoardRuntime::tweener().delayedCall(seconds, std::move(step), nullptr, _lifetime.ref());
}

// --- A run -----------------------------------------------------------------------------

void FinalManager::processFinalObjects() {
    // Started before any exit, since the paths below may complete the run at once.
    _completion.startRun();
    if (!_gameFieldView) {
        _completion.complete();
        return;
    }
    processRegenerating();
    // Throws and the turn end belong to a played move; a run without one only regenerates objects
    // and checks for the end.
    if (Context::gameModel().isMoveDone()) {
        doBossThrow();
        processFinishTurn();
    }
    checkGameEnding();
}

void FinalManager::processRegenerating() {
    for (const GameObjectPtr& object : _gameFieldView->getAllRegeneratingObjects())
        object->doRegenerate();
}

void FinalManager::checkGameEnding() {
    _gameFieldView->updateGameFieldObjects();
    if (!Context::gameModel().goalsAchieved()) {
        checkOutOfMoves();
        _completion.complete();
        return;
    }
    // The run signals when the final iteration starts.
    if (_bonusStarted)
        return;
    // Keeps later runs from starting a second bonus while the delay or the wait for a stable board
    // is on.
    _bonusStarted = true;
    // The fixed delay comes first, then the wait for a board at rest. That second wait is not
    // bound to the lifetime, so its callback tests the field itself.
    later(LEVEL_END_DELAY, [this] {
        GameBoardManager::waitStableBoardAndDoCallback([this] {
            if (_gameFieldView)
                processBombs();
        });
    });
}

// --- Boss throws -----------------------------------------------------------------------

void FinalManager::doBossThrow() {
    for (const GameObjectPtr& thrower : _gameFieldView->getAllBossThrowObjects()) {
        // Both refusals come before the type is read, because that read has a side effect: a
        // thrower that sits out keeps its next type.
        if (!thrower->wantThrow())
            continue;
        // An item damaged to 100 percent or more throws nothing, even if it still wants to.
        if (AbstractTaskItem* item = thrower->asTaskItem(); item && item->damagePercent() >= 100)
            continue;
        // Reading the type moves the thrower on to its next one.
        const int32_t type = thrower->thrownObjectType();
        if (type == 0)
            continue;
        // Picked one throw at a time, so the cube of an earlier throw is already off the board
        // when the next one is chosen.
        if (GameObjectPtr cube = _gameFieldView->getRandomRegularBlockFromGameField())
            throwObject(thrower, type, cube);
    }
}

// The thrown object holds the cube's cell from now on; the cube stays in
// sight, if it rests, until the throw reaches it.
void FinalManager::throwObject(const GameObjectPtr& thrower, int32_t type, const GameObjectPtr& cube) {
    const int32_t column = cube->getCellX();
    const int32_t row = cube->getCellY();
    // Given up before createObject() puts the thrown object into the same cell.
    cube->setIsOnBoard(false);
    if (platform::Sprite* node = cube->displayObject(); node && !cube->isStable())
        node->setVisible(false);
    GameObjectPtr thrown = _gameFieldView->createObject(type, column, row, true);
    if (!thrown) {
        LogUtil::log("ERROR", "FinalManager", "a boss throws a kind the board cannot make:", type);
        // Without this the cube would stay out of play with nothing to replace it.
        cube->setIsOnBoard(true);
        return;
    }
    // Both holds last until onThrowObjectComplete(), because doThrowObject() moves the container
    // itself in the meantime.
    thrown->setIsContainerLocked(true);
    thrown->setIsBlockedForInteraction(true);
    // Out of sight during the first delay; doThrowObject() shows it when the rise begins.
    if (platform::Sprite* node = thrown->displayObject())
        node->setVisible(false);
    moveToLayer(*thrown, overlayLayer());
    if (thrower->objectType() == Id::OBJECT_TASKITEM_BOSS)
        thrower->playDropAnimation();
    later(THROW_DELAY, [this, thrower, thrown] { doThrowObject(thrower, thrown); });
    // The cube vanishes as the curve ends and the settling leg begins, and it is disposed one
    // settling time later.
    later(THROW_DELAY + THROW_RISE_TIME + THROW_CURVE_TIME, [cube] {
        if (platform::Sprite* node = cube->displayObject())
            node->setVisible(false);
    });
    later(THROW_DELAY + THROW_RISE_TIME + THROW_CURVE_TIME + THROW_SETTLE_TIME,
          [this, thrown, cube] { onThrowObjectComplete(thrown, cube); });
}

// The picture rises from the boss's hands, swings over its head and drops
// onto its cell; the rules already hold it there.
void FinalManager::doThrowObject(const GameObjectPtr& thrower, const GameObjectPtr& thrown) {
    platform::Sprite* node = thrown->displayObject();
    platform::Sprite* box = thrown->container();
    // The throw still ends properly without a picture, because throwObject() has timed
    // onThrowObjectComplete() separately.
    if (!node || !box)
        return;
    node->setVisible(true);
    // The container moves relative to the thrown object's cell, so (0, 0) is the target and (left,
    // top) the thrower. With the thrower at x 200 and the cell at x 80, left is 120 and the first
    // leg runs from x 239.7 to 120.
    const double left = thrower->x() - thrown->x();
    const double top = thrower->y() - thrown->y();
    const double sideX = 13.3 * MathUtil::signum(left);
    const double sideY = 13.3 * MathUtil::signum(top);
    struct Leg {
        std::vector<double> x;
        std::vector<double> y;
        double fromScale;
        double toScale;
        double seconds;
        double delay;
    };
    // The legs must join: each starts at the point and scale where the one before ended, and its
    // delay is the sum of the earlier durations. Changing one end means changing the start of the
    // next.
    const std::vector<Leg> legs = {
        {{left + 119.7, left}, {top + 39.9, top + 39.9}, 0.5, 0.75, THROW_RISE_TIME, 0},
        {{left, left - 39.9, sideX}, {top + 39.9, top, sideY}, 0.75, 1, THROW_CURVE_TIME, THROW_RISE_TIME},
        {{sideX, 0}, {sideY, 0}, 1, 1, THROW_SETTLE_TIME, THROW_RISE_TIME + THROW_CURVE_TIME},
    };
    // Set at once, so the container does not show at its resting place before the first update.
    box->setX(static_cast<float>(left + 119.7));
    box->setY(static_cast<float>(top + 66.5));
    box->setScale(0.5f);
    for (const Leg& leg : legs) {
        // Each leg has its own progress from 0 to 1. It is shared because the tween writes it and
        // the update reads it after this method has returned; the leg is captured by copy for the
        // same reason.
        auto progress = std::make_shared<double>(0);
        platform::TweenVars vars;
        vars.ease = &platform::Easing::linear;
        vars.delay = leg.delay;
        vars.onUpdate = [box, progress, leg] {
            const double p = *progress;
            box->setX(static_cast<float>(platform::Curve::through(leg.x, p)));
            box->setY(static_cast<float>(platform::Curve::through(leg.y, p)));
            box->setScale(static_cast<float>(leg.fromScale + (leg.toScale - leg.fromScale) * p));
            box->setRotation(0);
        };
        BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), leg.seconds,
                                   {platform::TweenProperty::shared("progress", progress, 1)},
                                   std::move(vars));
    }
}

void FinalManager::onThrowObjectComplete(const GameObjectPtr& thrown, const GameObjectPtr& cube) {
    if (!_gameFieldView)
        return;
    // The cell already belongs to the thrown object, so the cube is disposed by its pointer and
    // not by its cell.
    _gameFieldView->disposeObject(cube);
    thrown->setIsContainerLocked(false);
    thrown->setIsBlockedForInteraction(false);
    if (platform::Sprite* box = thrown->container()) {
        // The container has to end with no shift at all, since effects add its position to the
        // object's own.
        box->setX(0);
        box->setY(0);
        box->setScale(1);
    }
    if (platform::Sprite* node = thrown->displayObject())
        node->setVisible(true);
    // Leaves the overlay used for the flight and joins the ordinary objects again.
    moveToLayer(*thrown, _gameFieldView->objectsLayer().get());
}

// --- The turn end ----------------------------------------------------------------------

void FinalManager::processFinishTurn() {
    // A move played before the deduction came takes it first.
    if (_movesDeduction)
        decMovesLeftBarCounter();
    GameModel& model = Context::gameModel();
    // Cleared only after a waiting deduction has read the old count. Whatever is above 0 after
    // finishTurn() therefore belongs to this turn.
    model.setTimeBombsBlowCount(0);
    finishTurn();
    if (model.timeBombsBlowCount() > 0)
        _movesDeduction = later(MOVES_DEDUCTION_DELAY, [this] { decMovesLeftBarCounter(); });
}

void FinalManager::finishTurn() {
    if (!_gameFieldView)
        return;
    // Spreaders come before the other cells, in shuffled order. One spreader's turn end may take
    // another off the board, hence the check at each step.
    for (const GameObjectPtr& spreader : _gameFieldView->getAllSpreadObjectsShuffle()) {
        if (spreader->isOnBoard())
            spreader->finishTurn();
    }
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            // The cell is read when its turn comes, so the walk follows any change made by the
            // objects before it.
            if (GameObjectPtr object = GameFieldView::getObjectFromCell(column, row))
                object->finishTurn();
        }
    }
}

void FinalManager::decMovesLeftBarCounter() {
    // Killing the timer keeps it from deducting a second time when the next move has brought this
    // call forward.
    if (_movesDeduction) {
        _movesDeduction->kill();
        _movesDeduction.reset();
    }
    GameModel& model = Context::gameModel();
    // With 5 moves left and 2 bombs blown, 3 remain. A result below 0 counts as out of moves just
    // as 0 does.
    model.setMovesLeft(model.movesLeft() - model.timeBombsBlowCount());
    checkOutOfMoves();
}

// --- Out of moves ----------------------------------------------------------------------

void FinalManager::checkOutOfMoves() {
    GameModel& model = Context::gameModel();
    // A level played on time keeps its moves counter at 0: its end comes
    // with its clock.
    if (model.mode() == GameModel::TIME_MODE)
        return;
    if (model.isOutOfMoves() || model.movesLeft() > 0 || GameController::isPaused() || model.isPreWin() ||
        model.goalsComplete())
        return;
    // Both are set before the delay starts, so a second check made meanwhile stops at the test
    // above and the alert is asked for once.
    model.pauseGame(true);
    model.setIsOutOfMoves(true);
    FinalManager* manager = _current;
    if (!manager)
        return;
    manager->later(OUT_OF_MOVES_DELAY, [manager] {
        GameBoardManager::waitStableBoardAndDoCallback([manager] {
            if (manager->_gameFieldView)
                openOutOfMovesAlert();
        });
    });
}

void FinalManager::openOutOfMovesAlert() {
    GameModel& model = Context::gameModel();
    // Tested again because the goals may have been completed while the board came to rest.
    if (model.isPreWin() || model.goalsComplete())
        return;
    // A score level that runs out of moves is won if its threshold is reached; otherwise it gets
    // the same alert as the other modes.
    if (model.mode() == GameModel::SCORE_MODE && wonOnScore()) {
        model.endGame(GameModel::END_SUCCESS);
        return;
    }
    LogUtil::log("FinalManager", "no moves left", "asking for", OpenAlertEvent::OUT_OF_MOVES_ALERT);
    OpenAlertEvent alert(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    BoardRuntime::send(alert);
}

// --- Out of time ----------------------------------------------------------------------

void FinalManager::checkOutOfTime() {
    const GameModel& model = Context::gameModel();
    FinalManager* manager = _current;
    if (!manager || model.mode() != GameModel::TIME_MODE || model.timeLeft() > 0 || !model.started())
        return;
    // Nothing is paused or flagged here; endOutOfTime() reads the state afresh once the board is
    // at rest.
    GameBoardManager::waitStableBoardAndDoCallback([manager] {
        if (manager->_gameFieldView)
            endOutOfTime();
    });
}

void FinalManager::endOutOfTime() {
    GameModel& model = Context::gameModel();
    // More time may have come meanwhile, or the level ended its own way.
    if (!model.started() || model.timeLeft() > 0 || model.isPreWin() || model.goalsComplete())
        return;
    if (wonOnScore()) {
        model.endGame(GameModel::END_SUCCESS);
        return;
    }
    LogUtil::log("FinalManager", "no time left", "asking for", OpenAlertEvent::OUT_OF_TIME_ALERT);
    OpenAlertEvent alert(OpenAlertEvent::OUT_OF_TIME_ALERT, {{"offset", {{"x", 0}, {"y", -30}}}});
    BoardRuntime::send(alert);
}

bool FinalManager::wonOnScore() {
    // Reaching the threshold exactly is enough: 1000 points win against a threshold of 1000.
    return Context::gameModel().score() >= Context::levelsModel().getLevelThreshold(1, currentLevel());
}

// --- The level-end bonus ---------------------------------------------------------------

void FinalManager::processBombs() {
    GameModel& model = Context::gameModel();
    // Physics stays paused while the cells are chosen and the bombs fly, until doFinalIteration()
    // lifts the pause.
    PhysicsManager::setForcePause(true);
    if (HighlightManager* highlights = GameController::getHighlightManager())
        highlights->stopHighlight();
    // The hook may be unset. It is called before the bonus bombs begin to use up the moves.
    if (REPORT_STATS_DATA)
        REPORT_STATS_DATA(MOVES_LEFT_AT_ENDING, model.movesLeft());
    // With no bonus to give, the final iteration starts at once, which also lifts the pause set
    // above.
    if (currentLevel() == FIRST_LEVEL || model.movesLeft() <= 0) {
        doFinalIteration();
        return;
    }
    const std::vector<platform::Point> cells = prepareBombPositions(model.movesLeft());
    const platform::Point bar = LayoutManager::toPoint(LayoutManager::ask(MOVES_BAR_KEY));
    const platform::Point start = GameConsts::toBoard(bar);
    const auto count = static_cast<int>(cells.size());
    // Cells are taken from the end of the list: with 3 cells, k = 1, 2, 3 takes indexes 2, 1, 0.
    // Repeated cells, which were added last, are therefore served first and the plain cubes last.
    for (int k = 1; k <= count; ++k)
        launchBonusBomb(cells[static_cast<std::size_t>(count - k)], k, start);
    // The bracket is the moment the last bomb lands: with 3 cells, 4 steps. The margin scales that
    // time, so it must not fall below 1, or the iteration would start with bombs still in the air.
    later(FINAL_ITERATION_MARGIN * (BONUS_BOMB_STEP * count + BONUS_BOMB_STEP),
          [this] { doFinalIteration(); });
}

void FinalManager::launchBonusBomb(const platform::Point& cell, int k, const platform::Point& start) {
    const auto column = static_cast<int32_t>(cell.x);
    const auto row = static_cast<int32_t>(cell.y);
    const int32_t type =
        GameConsts::BOMBS_IN_FINAL[ArrayUtil::randomIndex(GameConsts::BOMBS_IN_FINAL.size())];
    // Created without being placed, so whatever stands in the cell stays until the landing. If no
    // bomb can be made, no move is spent, as the counter goes down only on landing.
    GameObjectPtr bomb = _gameFieldView->createObject(type, column, row);
    if (!bomb)
        return;
    bomb->setPosition(start.x, start.y);
    if (AbstractBomb* bonus = bomb->asBomb()) {
        bonus->setIsFinalBomb(true);
        bonus->setWantActivation(true);
    }
    bomb->setIsStable(true);
    // Kept so that dispose() can reach a bomb that has not landed yet.
    _bonusBombs.push_back(bomb);
    // Bomb k leaves at step k and flies for one step, so it lands as the next one leaves: bomb 2
    // is under way from step 2 to step 3.
    later(BONUS_BOMB_STEP * k, [bomb, column, row] {
        Context::soundsManager().playSound(MOVES_FLY_SOUND);
        GameBoardManager::runMoveTween(bomb, column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE,
                                       {}, &platform::Easing::linear, BONUS_BOMB_STEP);
    });
    later(BONUS_BOMB_STEP * (k + 1), [this, bomb, cell] { onRandomBombMoveTweenComplete(bomb, cell); });
}

// The bomb takes its cell (a hole stays beneath it) and the moves counter
// gives up one move.
void FinalManager::onRandomBombMoveTweenComplete(const GameObjectPtr& bomb, const platform::Point& cell) {
    const auto column = static_cast<int32_t>(cell.x);
    const auto row = static_cast<int32_t>(cell.y);
    // Has to come before the bomb is added, or it would clear the bomb itself out of the cell.
    _gameFieldView->disposeObjectAt(column, row);
    // Sets the exact cell position, whatever the move tween left behind.
    bomb->setPosition(column * GameConsts::BLOCK_SIZE, row * GameConsts::BLOCK_SIZE);
    _gameFieldView->addObjectToGameField(bomb, column, row);
    moveToLayer(*bomb, overlayLayer());
    GameModel& model = Context::gameModel();
    model.setMovesLeft(model.movesLeft() - 1);
    // The position sent lies half a cell above the bomb's own: for row 3 it is 2.5 cells down.
    ScoreEvent score(ScoreEvent::EXTRA_MOVE_BOMB,
                     platform::Value{{"pos",
                                      {{"x", column * GameConsts::BLOCK_SIZE},
                                       {"y", row * GameConsts::BLOCK_SIZE - GameConsts::BLOCK_SIZE_2}}}});
    BoardRuntime::send(score);
}

// One cell per move left: the plain cubes first, in random order, then the
// other cells that hold something other than a hole or a body part, in
// random order. Only when every such cell has its bomb does a cell get a
// second one (the later landing replaces the earlier), so no bonus bomb is
// lost while a cell is free; a board with no such cell ends the list early.
std::vector<platform::Point> FinalManager::prepareBombPositions(int32_t count) const {
    PhysicsManager::resetImpulses();
    // A negative count would turn into a huge unsigned number, so it is raised to 0 first.
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));
    std::vector<platform::Point> chosen;
    GameFieldView::Objects cubes = _gameFieldView->getAllRegularBlocks();
    ArrayUtil::shuffleSource(cubes);
    // With 10 moves, 6 cubes and 3 other cells, this loop gives 6 cells, the next one 3, and the
    // last repeats one of those 9.
    for (std::size_t i = 0; i < cubes.size() && chosen.size() < wanted; ++i)
        chosen.push_back(cubes[i]->cellPosition());
    std::vector<platform::Point> others = otherBonusCells(chosen);
    ArrayUtil::shuffleSource(others);
    for (std::size_t i = 0; i < others.size() && chosen.size() < wanted; ++i)
        chosen.push_back(others[i]);
    if (chosen.empty() && wanted > 0) {
        LogUtil::log("FinalManager", "no cell left for", count, "bonus bombs");
        return chosen;
    }
    // Fixed before the loop, so repeats are drawn evenly from the distinct cells and not from
    // repeats already added.
    const std::size_t distinct = chosen.size();
    while (chosen.size() < wanted)
        chosen.push_back(chosen[ArrayUtil::randomIndex(distinct)]);
    return chosen;
}

// The cells a bonus bomb may take that are not among `chosen`, top row first.
std::vector<platform::Point> FinalManager::otherBonusCells(const std::vector<platform::Point>& chosen) {
    std::vector<platform::Point> cells;
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            // Column and row in the same form as cellPosition(), so that std::find can match the
            // chosen cells.
            const platform::Point cell(static_cast<float>(column), static_cast<float>(row));
            if (isBonusCell(column, row) && std::find(chosen.begin(), chosen.end(), cell) == chosen.end())
                cells.push_back(cell);
        }
    }
    return cells;
}

bool FinalManager::isBonusCell(int32_t column, int32_t row) {
    GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
    return object && !GameConsts::isHole(object->objectType()) &&
           object->objectType() != Id::OBJECT_TASKITEM_BODY_PART;
}

void FinalManager::doFinalIteration() {
    // Raised before the run completes, so whoever hears of it already finds the final iteration on
    // and the physics running.
    _isFinalIteration = true;
    PhysicsManager::setForcePause(false);
    _completion.complete();
}

GameObjectPtr FinalManager::getFinalBomb() {
    if (currentLevel() == FIRST_LEVEL || !_gameFieldView)
        return nullptr;
    GameFieldView::Objects bombs = _gameFieldView->getAllBombs(false, true);
    // The second query is tried only when the first finds nothing. If the first finds bombs that
    // all have to wait, the method returns null and does not widen the search.
    if (bombs.empty())
        bombs = _gameFieldView->getAllBombs(false);
    if (bombs.empty())
        return nullptr;
    // A bomb still falling (or on its way from a penguin) is set off once it
    // rests: set off in mid-fall it would stop between two rows. One passing
    // through a hole counts as resting when it has closed up on the objects
    // falling ahead of it, but the hole holds its cell: its blast would start
    // from the hole and never reach the bomb, which would be set off again
    // on every frame and the level would never end.
    std::erase_if(bombs, [](const GameObjectPtr& bomb) {
        return GameFieldView::checkBombIgnoreConditions(bomb.get()) ||
               GameFieldView::getObjectFromCell(bomb->getCellX(), bomb->getCellY()) != bomb;
    });
    // Null here means that no bomb can go off yet, not that none is left.
    if (bombs.empty())
        return nullptr;
    // The front of the sorted list is the bomb returned, so this direction, reversed on an
    // antigravity level, sets the order of the final blasts.
    if (isAntigravityLevel())
        GameBoardManager::sortArrayByXYBottomTopLeftRight(bombs);
    else
        GameBoardManager::sortArrayByXYTopBottomLeftRight(bombs);
    _finalBomb = bombs.front();
    return _finalBomb;
}

// --- End -------------------------------------------------------------------------------

void FinalManager::dispose() {
    // Ended first, so that no delayed step runs against what is torn down below.
    _lifetime.end();
    _completion.dispose();
    // Bombs still on their way belong to nobody else.
    for (const GameObjectPtr& bomb : _bonusBombs) {
        // Bombs that have landed are the field's and are left alone here.
        if (!bomb->isOnBoard())
            bomb->dispose();
    }
    _bonusBombs.clear();
    _finalBomb.reset();
    _movesDeduction.reset();
    _gameFieldView = nullptr;
    // A newer manager may already have taken this place, and its pointer must survive.
    if (_current == this)
        _current = nullptr;
}

}  // namespace dromly

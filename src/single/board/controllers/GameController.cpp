/*
 * Runs one board: it makes the managers, builds the level, steps the engine on the stage's frame
 * event and carries a touched cell through a chain of stages. A move goes from boosters to bombs
 * to matches and then to the final stage, each stage started by the completion signal of the one
 * before. The frame loop judges whether the board has settled, and hints, tutorial events and the
 * level end depend on that. Both paths meet in the physics pause and the awake flag. The level has
 * to be generated before the game starts, and disposal ends everything still awaited.
 */
#include "single/board/controllers/GameController.h"

#include "core/utils/LogUtil.h"
#include "platform/clock/Clock.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/BoardCounts.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/HighlightManager.h"
#include "single/board/managers/HintManager.h"
#include "single/board/managers/MatchManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/managers/ToyManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/events/GameEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

// The class-wide state is cleared before the new board begins, and the controller becomes the
// current one before its managers are made. A static getter called from a manager's constructor
// therefore answers this board's managers: those made so far, and null for the rest.
GameController::GameController() {
    resetClassState();
    BoardRuntime::beginBoard();
    _current = this;
    makeManagers();
}

GameController::~GameController() {
    dispose();
}

// In the order the managers need each other.
void GameController::makeManagers() {
    // The managers borrow the field view and one another as raw pointers, so whatever is passed on
    // has to exist by then: the bomb manager, for one, takes the goal, dirty and combo managers
    // made above it.
    _gameFieldView = std::make_unique<GameFieldView>();
    GameFieldView* registry = _gameFieldView.get();
    _boosterManager = std::make_unique<BoosterManager>(registry);
    _goalManager = std::make_unique<GoalManager>();
    _goalManager->signalGoalsComplete().add([this] { onGoalsComplete(); }, _lifetime.ref());
    _goalManager->signalGoalsAchieved().add([this] { onGoalsAchieved(); }, _lifetime.ref());
    _characterManager = std::make_unique<CharacterManager>(registry);
    // The level build reads the level's colours from it.
    _characterManager->init();
    _dirtyManager = std::make_unique<DirtyManager>(registry, _goalManager.get(), _characterManager.get());
    _bombComboManager = std::make_unique<BombComboManager>(registry);
    _bombManager = std::make_unique<BombManager>(registry, _goalManager.get(), _dirtyManager.get(),
                                                 _bombComboManager.get());
    _matchManager = std::make_unique<MatchManager>(registry, _dirtyManager.get());
    _physicsManager = std::make_unique<PhysicsManager>(registry);
    _toyManager = std::make_unique<ToyManager>(registry);
    _taskItemManager = std::make_unique<TaskItemManager>(registry, _dirtyManager.get());
    _spreadManager = std::make_unique<SpreadManager>(registry);
    _reshuffleManager = std::make_unique<ReshuffleManager>(registry);
    _finalManager = std::make_unique<FinalManager>(registry);
    _highlightManager = std::make_unique<HighlightManager>(registry);
    _hintManager = std::make_unique<HintManager>(registry);
}

// The managers reset their own class-wide state when they are made; what
// is left is the controller's own and what no manager of this level resets.
void GameController::resetClassState() {
    // The controller clears state here that would otherwise carry over from the previous board,
    // such as a pause, a board lock or a hovered object.
    _isPaused = false;
    _lockBoard.reset();
    _tick = 0;
    _hoverObject.reset();
    _hoverObjectColor = 0;
    _isBoardStable = false;
    _wasBoardStable = false;
    BoosterManager::resetClassState();
    BombManager::resetClassState();
    BombColorBomb::resetArmedColorBomb();
    // Every level starts at one charge a cube.
    RigSystemManager::setRigAnimalChargeValue(1);
}

// --- Level build and start ------------------------------------------------------------

void GameController::generateLevel(const LevelVO& level, platform::DisplayObjectContainerPtr objectsLayer,
                                   platform::DisplayObjectContainerPtr charactersLayer) {
    GameModel& model = Context::gameModel();
    model.setGoalsComplete(false);
    model.setIsOutOfMoves(false);
    model.setGoalsAchieved(false);
    model.setIsPreWin(false);
    model.setMovesBought(false);
    // Touches are refused by canProcessObjects from here until startGame clears the flag.
    _isProcessObjects = true;
    _levelEndScheduled = false;

    const auto& layout = level.layout();
    // The size comes from the layout, with the first row giving the columns: 9 rows whose first
    // has 8 cells make a field of 9 by 8, and an empty layout makes 0 by 0. It is set before the
    // field view and the managers below work on the field.
    GameFieldView::setGameFieldRows(static_cast<int32_t>(layout.size()));
    GameFieldView::setGameFieldColumns(layout.empty() ? 0 : static_cast<int32_t>(layout.front().size()));
    _physicsManager->initDropObjects();
    _gameFieldView->init(std::move(objectsLayer), std::move(charactersLayer));
    _gameFieldView->generateLevel(level);
    _gameFieldView->updateGameFieldObjects();
    _gameFieldView->updateBeforeStartObjects();
    _gameFieldView->updateGameObjectsZOrder();
    _physicsManager->initRandomColumns();
    _characterManager->createCharacters();
    _physicsManager->initRegularCubeRates();
    _hintManager->init();
    // A level must not open without a possible match. The count follows last, so it sees the board
    // as the reshuffle left it.
    if (!_reshuffleManager->hasMatches())
        _reshuffleManager->reshuffleObjects(true);
    BoardCounts::countBoard();
}

void GameController::startGame() {
    _isProcessObjects = false;
    _tick = static_cast<int64_t>(BoardRuntime::clock().milliseconds());
    _hintManager->resetHintTimer();
    // A repeated start resets the flag, tick and hint timer but does not attach the frame listener
    // a second time.
    if (!_attached) {
        platform::Stage& stage = Context::stage();
        stage.addEventListener(platform::Event::ENTER_FRAME, this, &GameController::onEnterFrame);
        _stage = stage.sharedFromThis();
        _attached = true;
    }
}

void GameController::startPreLevelBoosters() {
    _isProcessObjects = true;
    // Subscribed before the work starts, because a manager with nothing to do may signal
    // completion within the call; the signal would otherwise be missed and the board would stay
    // blocked.
    _boosterManager->signalComplete().addOnce([this] { onPreLevelBoostersComplete(); }, _lifetime.ref());
    _boosterManager->processPreLevelBoosters();
}

void GameController::onPreLevelBoostersComplete() {
    _isProcessObjects = false;
}

// --- The engine, every frame ------------------------------------------------------------

void GameController::onEnterFrame(platform::EnterFrameEvent&) {
    if (_disposed)
        return;
    // A move holds this pause while its stages run. Only the physics step is skipped: stability,
    // bombs and the level end are still handled in such a frame.
    if (!PhysicsManager::forcePause())
        stepPhysics();
    _wasBoardStable = _isBoardStable;
    _isBoardStable = GameBoardManager::checkStableBoardCondition();
    if (!GameConsts::DEBUG_MATCH_HIGHLIGHT_OFF)
        _highlightManager->processHighlightObjects();
    const bool settled = frameSettled();
    // Takes effect in the next frame, as this frame's physics step has already run. A settled
    // board thus stops its physics until a move, the level-end bonus or an unstable check wakes
    // it.
    _isAwake = !settled;
    if (settled) {
        logOpenRemovalPhases();
        _hintManager->processHints();
    }
    // No hint shows while an in-game booster is armed.
    if (const auto& helper = Context::gameModel().activeHelper(); helper && !helper->empty())
        _hintManager->resetHintTimer();
    _bombManager->processBombsToExplodeOnStableBoardPhysically();
    _bombManager->processObjectsToExplodeVisual();
    sendSettledEvents(settled);
    processLevelEnd(settled);
    _tick = static_cast<int64_t>(BoardRuntime::clock().milliseconds());
}

void GameController::stepPhysics() {
    // The level-end bonus keeps the physics running even on settled frames. Reshuffling and toys
    // below do not depend on the awake flag, so they also proceed on a sleeping board.
    if (FinalManager::isFinalIteration())
        _isAwake = true;
    if (_isAwake)
        _physicsManager->processGamePhysics();
    _reshuffleManager->processReshuffleObjects();
    _toyManager->processToyObjects();
}

// Two stable frames in a row are required. With checks of unstable, stable, stable, the second
// frame still counts as moving and the third is the first settled one, so a single quiet frame
// between two falls does not pass for rest.
bool GameController::frameSettled() const {
    return _wasBoardStable && _isBoardStable;
}

// Both counters are expected to be zero once the board rests. A leftover is logged on each settled
// frame and nothing is corrected.
void GameController::logOpenRemovalPhases() const {
    if (DirtyManager::counterPhase1() != 0)
        LogUtil::log("ERROR", "GameController",
                     "counterPhase1 on a settled board:", DirtyManager::counterPhase1());
    if (DirtyManager::counterPhase2() != 0)
        LogUtil::log("ERROR", "GameController",
                     "counterPhase2 on a settled board:", DirtyManager::counterPhase2());
}

// Once per settled stretch: the tutorials hear that the board rests.
void GameController::sendSettledEvents(bool settled) {
    if (!settled) {
        _settledEventsSent = false;
        return;
    }
    if (_settledEventsSent)
        return;
    // Set before the events go out, so a listener that leads back here does not send them again.
    // The next unsettled frame clears it.
    _settledEventsSent = true;
    TutorialEvent trigger(
        TutorialEvent::TRIGGER_TUTORIAL,
        {{"trigger", "stableBoard"}, {"triggerValue", Context::userModel().currentLevel()}});
    BoardRuntime::send(trigger);
    if (RigSystemManager::isRigSystemEnabled()) {
        GameEvent stats(GameEvent::RIG_STATS_UPDATE);
        BoardRuntime::send(stats);
    }
}

// In the level-end bonus the bonus bombs go off one at a time; the level ends
// a little after the first settled frame without one.
void GameController::processLevelEnd(bool settled) {
    if (!FinalManager::isFinalIteration() || _gameFieldView->checkActivatedFinalBombs())
        return;
    // The frame ends here whether or not the object turned out to be a bomb, so at most one bonus
    // bomb is set off per frame. While an activated one remains, the check above returns first;
    // once none is left to fetch, the level end below is considered.
    if (GameObjectPtr bomb = _finalManager->getFinalBomb()) {
        if (AbstractBomb* finalBomb = bomb->asBomb())
            _bombManager->activateBombAndExplode(*finalBomb);
        return;
    }
    // The board stays settled during the delay, so without the flag each of those frames would
    // schedule another level end.
    if (_levelEndScheduled || !settled)
        return;
    LogUtil::log("Final iteration is done.");
    _levelEndScheduled = true;
    _gameFieldView->updateGameObjectsZOrder();
    // Bound to the controller's lifetime: a board disposed during the delay does not end the game.
    BoardRuntime::tweener().delayedCall(
        LEVEL_END_DELAY, [this] { endLevel(); }, nullptr, _lifetime.ref());
}

void GameController::endLevel() {
    _gameFieldView->updateGameObjectsZOrder();
    Context::gameModel().endGame(GameModel::END_SUCCESS);
}

// --- A move --------------------------------------------------------------------------------

bool GameController::canProcessObjects(const platform::Point& cell) const {
    // Callers have to ask this before processObjects, which itself checks only for disposal. The
    // processing flag refuses a second touch while a move is under way, and the model's flags
    // refuse one once the level is decided.
    const GameModel& model = Context::gameModel();
    return !_disposed && GameFieldView::isGameFieldCellPoint(cell) && !isLockedBoard() && !_isPaused &&
           !_isProcessObjects && !model.goalsComplete() && !model.isPreWin() && !model.isOutOfMoves() &&
           !model.isOutOfTime();
}

// A hole passes: it reaches the stages, and none of them acts on it.
GameObjectPtr GameController::touchableObjectAt(const platform::Point& cell) const {
    GameObjectPtr object = _gameFieldView->getTouchedObject(cell);
    if (!object || object->isExploded() || object->isBeforeExplode() || !object->isOnBoard() ||
        object->isDirty() || object->isBlockedForInteraction())
        return nullptr;
    if (const AbstractBomb* bomb = object->asBomb(); bomb && bomb->isActivated())
        return nullptr;
    return object;
}

void GameController::processObjects(const platform::Point& cell) {
    if (_disposed)
        return;
    LogUtil::log("Processing objects...");
    _isAwake = true;
    // The pause keeps objects from moving under the stages. The count records that this controller
    // holds it, so that finishMove can tell whether there is one to give back.
    PhysicsManager::setForcePause(true);
    ++_heldPauses;
    GameModel& model = Context::gameModel();
    // These flags describe a single move. The move-done flag in particular is read at the end of
    // the chain, where a value left from the last move would make a fruitless touch count as a
    // move.
    model.setIsMoveDone(false);
    model.setIsBoosterHummerInGameUsed(false);
    model.setIsBoosterRowBombInGameUsed(false);
    model.setIsBoosterColumnBombInGameUsed(false);
    model.setIsBoosterColorBombInGameUsed(false);
    _spreadManager->reset();
    _gameFieldView->resetAllObjectTurns();
    _gameFieldView->prepareTurn();
    _touchedCell = cell;
    // Null when the cell holds nothing touchable. The move still runs, and the helpers receive the
    // cell alongside the missing object.
    _touchedObject = touchableObjectAt(cell);
    _isProcessObjects = true;
    _boosterManager->signalComplete().addOnce([this] { onBoostersComplete(); }, _lifetime.ref());
    // The stages may finish the move, and forget the touched object, before
    // they return: each gets its own reference.
    const GameObjectPtr touched = _touchedObject;
    _boosterManager->processHelpersInGame(touched, cell);
}

void GameController::onBoostersComplete() {
    // An ignored booster ends the move here, before bombs and matches are looked at; finishMove
    // still has to run to release the pause and the processing flag.
    if (BoosterManager::isBoosterInGameIgnored()) {
        finishMove();
        return;
    }
    _bombManager->signalComplete().addOnce([this] { onBombsComplete(); }, _lifetime.ref());
    const GameObjectPtr touched = _touchedObject;
    _bombManager->processBombObjects(touched);
}

void GameController::onBombsComplete() {
    _matchManager->signalComplete().addOnce([this] { onMatchComplete(); }, _lifetime.ref());
    const GameObjectPtr touched = _touchedObject;
    _matchManager->processMatchObjects(touched);
}

// The removal is not awaited: the end of the move follows at once.
void GameController::onMatchComplete() {
    // No stage marked the move as done, so there is nothing to remove and the final stage is
    // skipped.
    if (!Context::gameModel().isMoveDone()) {
        finishMove();
        return;
    }
    _dirtyManager->processDirtyObjects(MOVE_REMOVAL_TIME, _touchedCell);
    runFinalStage();
}

void GameController::runFinalStage() {
    _finalManager->signalComplete().addOnce([this] { finishMove(); }, _lifetime.ref());
    _finalManager->processFinalObjects();
}

void GameController::finishMove() {
    LogUtil::log("Processing objects is done.");
    _gameFieldView->updateGameObjectsZOrder();
    // finishMove also ends a final stage that no move started. A move raises the count from 0 to 1
    // and its end brings it back to 0; a later call from the goals finds 0 and leaves the physics
    // pause alone.
    if (_heldPauses > 0) {
        --_heldPauses;
        PhysicsManager::setForcePause(false);
    }
    // A touch that changed nothing leaves the hint timer running, so idle tapping does not put off
    // the hint.
    if (Context::gameModel().isMoveDone())
        _hintManager->resetHintTimer();
    _isProcessObjects = false;
    _touchedObject.reset();
    _touchedCell.reset();
}

// --- Goals -----------------------------------------------------------------------------------

void GameController::onGoalsComplete() {
    // Blocks further moves at once through canProcessObjects, while the bonus waits for
    // onGoalsAchieved.
    Context::gameModel().setGoalsComplete(true);
    GameEvent event(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL);
    BoardRuntime::send(event);
}

// The last goal objects may arrive after the move that freed them has
// finished: the level-end bonus starts from here then.
void GameController::onGoalsAchieved() {
    GameModel& model = Context::gameModel();
    // The signal may come more than once, but the flag lets only the first start the final stage;
    // generateLevel clears it for the next level.
    if (model.goalsAchieved())
        return;
    model.setGoalsAchieved(true);
    runFinalStage();
}

// --- Class-wide state ----------------------------------------------------------------------

void GameController::pingEngine() {
    // Forces the board to prove itself at rest again. On a sleeping board the next frame sees
    // false and stable, counts as unsettled and wakes the physics; the frame after may settle, and
    // the settled events are then sent anew.
    _isBoardStable = false;
    _wasBoardStable = false;
}

const std::vector<GameObjectPtr>& GameController::objects() const {
    return GameFieldView::objects();
}

// The getters from here on answer for the current board and give null when there is none. The
// pointers are borrowed and must not be kept beyond that controller's life.
GameFieldView* GameController::getGameFieldView() {
    return _current ? _current->_gameFieldView.get() : nullptr;
}
GoalManager* GameController::getGoalManager() {
    return _current ? _current->_goalManager.get() : nullptr;
}
CharacterManager* GameController::getCharacterManager() {
    return _current ? _current->_characterManager.get() : nullptr;
}
DirtyManager* GameController::getDirtyManager() {
    return _current ? _current->_dirtyManager.get() : nullptr;
}
BombComboManager* GameController::getBombComboManager() {
    return _current ? _current->_bombComboManager.get() : nullptr;
}
BombManager* GameController::getBombManager() {
    return _current ? _current->_bombManager.get() : nullptr;
}
PhysicsManager* GameController::getPhysicsManager() {
    return _current ? _current->_physicsManager.get() : nullptr;
}
TaskItemManager* GameController::getTaskItemManager() {
    return _current ? _current->_taskItemManager.get() : nullptr;
}
SpreadManager* GameController::getSpreadManager() {
    return _current ? _current->_spreadManager.get() : nullptr;
}
HighlightManager* GameController::getHighlightManager() {
    return _current ? _current->_highlightManager.get() : nullptr;
}

// --- End ----------------------------------------------------------------------------------------

void GameController::dispose() {
    if (_disposed)
        return;
    // Set first, so a nested call returns at once, and frames or touches that still arrive are
    // turned away.
    _disposed = true;
    // A board disposed while the display framework goes leaves with its stage.
    if (std::shared_ptr<platform::DisplayObject> stage = _stage.lock(); _attached && stage)
        stage->removeEventListener(platform::Event::ENTER_FRAME, this, &GameController::onEnterFrame);
    _attached = false;
    // The pending level end and every stage still awaited lapse.
    _lifetime.end();
    // The managers are disposed after the lifetime has ended, so a completion signalled during
    // their teardown does not restart a stage. The objects themselves live until the controller is
    // destroyed, which keeps their borrowed pointers to one another valid throughout.
    _gameFieldView->dispose();
    _boosterManager->dispose();
    _characterManager->dispose();
    _matchManager->dispose();
    _bombManager->dispose();
    _bombComboManager->dispose();
    _goalManager->dispose();
    _physicsManager->dispose();
    _toyManager->dispose();
    _taskItemManager->dispose();
    _spreadManager->dispose();
    _reshuffleManager->dispose();
    _dirtyManager->dispose();
    _finalManager->dispose();
    _highlightManager->dispose();
    _hintManager->dispose();
    _touchedObject.reset();
    _touchedCell.reset();
    // A board made since has ended this one's calls already.
    if (_current != this)
        return;
    // Reached only by the current board. If board B was made while A still existed, disposing A
    // stops above, and B keeps its runtime and its place as the current one.
    BoardRuntime::endBoard();
    _current = nullptr;
}

}  // namespace dromly

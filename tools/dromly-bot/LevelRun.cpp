#include "LevelRun.h"

#include <sstream>
#include <utility>

#include "BotShell.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/controller/AutoPopController.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/bars/TimeLeftBar.h"
#include "single/view/game/RigSystemRateView.h"
#include "single/view/game/RigSystemView.h"

namespace dromly::bot {

namespace {

platform::Point cellOf(const Tap& tap) {
    return platform::Point(static_cast<float>(tap.column), static_cast<float>(tap.row));
}

}  // namespace

LevelRun::LevelRun(BotShell& shell, int32_t level, std::vector<std::string> boosters)
    : _shell(shell), _level(level), _boosters(std::move(boosters)) {
    std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level);
    if (!record)
        return;
    listen(true);
    _autoreshuffle = record->autoreshuffle();
    startLevel(*record);
}

LevelRun::~LevelRun() {
    if (Context::hasInstance()) {
        listen(false);
        Context::stage().removeEventListener(platform::Event::ENTER_FRAME, this, &LevelRun::onEnterFrame);
    }
    for (const platform::SpritePtr& view :
         {platform::SpritePtr(_rigSystemView), platform::SpritePtr(_rigSystemRateView),
          platform::SpritePtr(_timeLeftBar)}) {
        if (view)
            view->dispose();
    }
    if (_controller)
        _controller->dispose();
}

void LevelRun::listen(bool add) {
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(OpenAlertEvent::OUT_OF_MOVES_ALERT, this, &LevelRun::onAlert);
        bus.addEventListener(OpenAlertEvent::OUT_OF_TIME_ALERT, this, &LevelRun::onOutOfTime);
        bus.addEventListener(GameEvent::START_GAME, this, &LevelRun::onStartGame);
    } else {
        bus.removeEventListener(OpenAlertEvent::OUT_OF_MOVES_ALERT, this, &LevelRun::onAlert);
        bus.removeEventListener(OpenAlertEvent::OUT_OF_TIME_ALERT, this, &LevelRun::onOutOfTime);
        bus.removeEventListener(GameEvent::START_GAME, this, &LevelRun::onStartGame);
    }
    listenToBoosters(add);
}

// The game screen's start of a board, without its show: it pauses the board
// and holds the physics while the level's goals are shown, then lets both go
// and lands the boosters chosen before the level. A level against the clock
// gets the screen's time bar, listening before the level starts so that it
// takes the level's time, and counting from "gameStarted".
void LevelRun::startLevel(const LevelVO& record) {
    GameModel& model = Context::gameModel();
    AutoPopController::registerGameEndData(nullptr);
    if (record.mode() && *record.mode() == GameModel::TIME_MODE) {
        _timeLeftBar = std::make_shared<TimeLeftBar>();
        _timeLeftBar->setupListeners(true);
    }
    model.startGame(_level);
    if (!model.started())
        return;
    for (const auto& task : model.tasks())
        _goalAmounts.push_back(task->amount());
    _startMs = _shell.clock().milliseconds();
    model.setPlaying(true);
    _controller = std::make_unique<GameController>();
    _objectsLayer = std::make_shared<platform::Sprite>();
    _charactersLayer = std::make_shared<platform::Sprite>();
    _controller->generateLevel(record, _objectsLayer, _charactersLayer);
    // Ahead of the engine's step on the stage's frame, where a touch reaches
    // the game's board.
    Context::stage().addEventListener(platform::Event::ENTER_FRAME, this, &LevelRun::onEnterFrame);
    _controller->startGame();
    GameEvent started(GameEvent::GAME_STARTED);
    Context::dispatcher()->dispatchEvent(started);
    RigSystemManager::init();
    GameController::setIsPaused(true);
    PhysicsManager::setForcePause(true);
    GameController::setIsPaused(false);
    PhysicsManager::setForcePause(false);
    stockBoosters();
    BoosterManager::selectedBoosters = _boosters;
    _controller->startPreLevelBoosters();
    _started = true;
}

LevelRun::Stop LevelRun::advance() {
    if (!_started)
        return Stop::Ended;
    const double bound = _shell.clock().milliseconds() + STUCK_SECONDS * 1000;
    for (;;) {
        step();
        if (ended())
            return Stop::Ended;
        if (atDecisionPoint())
            return Stop::Decision;
        if (_shell.clock().milliseconds() >= bound) {
            _stuckReason = boardState();
            return Stop::Stuck;
        }
    }
}

void LevelRun::step() {
    _shell.advanceFrame();
    ++_frames;
    const GameModel& model = Context::gameModel();
    if (!_movesLeftAtGoals && model.started() && model.goalsComplete())
        _movesLeftAtGoals = model.movesLeft();
    if (_givingUp)
        giveUp();
    if (!Context::gameModel().started() && _summary.is_null())
        _summary = AutoPopController::gameEndData().is_null() ? platform::Value::object()
                                                              : AutoPopController::gameEndData();
}

// A settled frame; on a level that reshuffles at every settling, whose board
// never settles for two frames, a frame on which only the pending reshuffle
// keeps it from settling, after one like it.
bool LevelRun::atDecisionPoint() {
    const bool nearly = _autoreshuffle && nearlySettled();
    const bool nearlyBefore = _nearlySettledBefore;
    _nearlySettledBefore = nearly;
    // A move is played out once the moves its time bombs cost are taken.
    if (!canTap({0, 0}) || FinalManager::isMovesDeductionPending())
        return false;
    if (GameController::wasBoardStable() && GameController::isBoardStable())
        return true;
    return nearly && nearlyBefore;
}

bool LevelRun::nearlySettled() const {
    return ReshuffleManager::isInProgress() && GameBoardManager::firstUnstableTerm(true) == nullptr;
}

bool LevelRun::isOnBoard(const Tap& tap) {
    return GameFieldView::isGameFieldCell(tap.column, tap.row);
}

bool LevelRun::canTap(const Tap& tap) const {
    return _controller && !ended() && _controller->canProcessObjects(cellOf(tap));
}

// The controller gets the tap on the next frame, where the game's board
// gets a touch: after the frame's tweens and timers, before the engine's
// step. The move's timers then start at the same moment of the engine's
// steps as in the game, so the same taps deal the same refills.
bool LevelRun::tap(const Tap& tap) {
    if (!canTap(tap))
        return false;
    _pendingTap = tap;
    return true;
}

void LevelRun::onEnterFrame(platform::Event&) {
    const std::optional<Tap> tap = std::exchange(_pendingTap, std::nullopt);
    if (!tap || !canTap(*tap))
        return;
    if (!tap->booster.empty())
        arm(tap->booster);
    _controller->processObjects(cellOf(*tap));
}

// --- Boosters ----------------------------------------------------------------------------------

void LevelRun::stockBoosters() {
    HelpersModel& helpers = Context::helpersModel();
    for (const auto* names : {&BotOptions::inGameBoosters(), &BotOptions::preLevelBoosters()}) {
        for (const std::string& name : *names)
            helpers.awardHelper(name, BOOSTERS_OWNED - helpers.getAmount(name), false);
    }
}

// As the boosters bar does: one from the stock, which the game then holds
// armed.
void LevelRun::arm(const std::string& booster) {
    if (!Context::helpersModel().consumeHelper(booster))
        LogUtil::log("ERROR", "dromly-bot", "no booster left to arm:", booster);
}

// The game view's part: the booster taken from the stock is armed, and
// disarmed once the board has used it.
void LevelRun::listenToBoosters(bool add) {
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(HelperEvent::ACTIVATE_HELPER, this, &LevelRun::onActivateHelper);
        bus.addEventListener(HelperEvent::HELPER_USED, this, &LevelRun::onHelperSpent);
        return;
    }
    bus.removeEventListener(HelperEvent::ACTIVATE_HELPER, this, &LevelRun::onActivateHelper);
    bus.removeEventListener(HelperEvent::HELPER_USED, this, &LevelRun::onHelperSpent);
}

void LevelRun::onActivateHelper(platform::Event& event) {
    auto* helper = dynamic_cast<HelperEvent*>(&event);
    if (helper && helper->helper())
        Context::gameModel().setActiveHelper(*helper->helper());
}

void LevelRun::onHelperSpent(platform::Event&) {
    Context::gameModel().setActiveHelper(std::nullopt);
}

bool LevelRun::lastTapMadeMove() const {
    return Context::gameModel().isMoveDone();
}

// The board view makes the difficulty panels and chooses the attempt's
// difficulty mode while the level starts, before the level-start analytics;
// the statistics panel then runs the update on every settled board.
void LevelRun::onStartGame(platform::Event&) {
    _rigSystemRateView = std::make_shared<RigSystemRateView>();
    _rigSystemView = std::make_shared<RigSystemView>();
    RigSystemManager::selectRigMode();
}

// The alert opens on the bus; the runner answers it on the next frame, as a
// player would press its button.
void LevelRun::onAlert(platform::Event&) {
    _givingUp = GameModel::END_MOVESOUT;
}

void LevelRun::onOutOfTime(platform::Event&) {
    _givingUp = GameModel::END_TIMEOUT;
}

void LevelRun::giveUp() {
    const std::string ending = *std::exchange(_givingUp, std::nullopt);
    GameModel& model = Context::gameModel();
    if (model.started())
        model.endGame(ending);
}

std::optional<int32_t> LevelRun::timeLeft() const {
    return _timeLeftBar ? std::optional<int32_t>(_timeLeftBar->timeLeft()) : std::nullopt;
}

double LevelRun::milliseconds() const {
    return _shell.clock().milliseconds() - _startMs;
}

std::vector<GoalCount> LevelRun::goals() const {
    std::vector<GoalCount> goals;
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    for (std::size_t i = 0; i < tasks.size() && i < _goalAmounts.size(); ++i)
        goals.push_back({tasks[i]->target(), _goalAmounts[i], tasks[i]->achieved()});
    return goals;
}

std::string LevelRun::boardState() const {
    const char* term = GameBoardManager::firstUnstableTerm();
    std::ostringstream state;
    const char* held = term ? term : canTap({0, 0}) ? "nothing" : "nothing (the tap gate is closed)";
    state << "held by " << held << "; counter " << DirtyManager::counter() << ", forcePause "
          << PhysicsManager::forcePauseCount() << ", board lock " << GameController::lockBoardCount()
          << ", paused " << (GameController::isPaused() ? 1 : 0) << ", move in progress "
          << (_controller && _controller->isProcessObjects() ? 1 : 0);
    return state.str();
}

}  // namespace dromly::bot

/*
 * Builds and runs the screen a level is played on. The first show builds the parts and starts
 * listening on the shared dispatcher; later shows reuse them, until a teardown makes the next show
 * build again. Showing starts the level, then keeps its board hidden and paused. The screen-ready
 * event leads, after a delay, to a queue of steps, where each step but the last must bring about
 * the next one and the last lets the board go. Bars get screen positions from layout keys, which
 * are turned into strip positions once the bars have their content.
 */
#include "single/view/screens/GameScreen.h"

#include <algorithm>
#include <initializer_list>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/utils/ActionsQueue.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/bars/CashBar.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/bars/CurrentLevelBar.h"
#include "single/view/bars/ExperienceBar.h"
#include "single/view/bars/GoalsBar.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/bars/LivesBar.h"
#include "single/view/bars/LongBar.h"
#include "single/view/bars/MovesLeftBar.h"
#include "single/view/bars/StarsBar.h"
#include "single/view/bars/TargetBar.h"
#include "single/view/bars/TasksBar.h"
#include "single/view/bars/TimeLeftBar.h"
#include "single/view/bars/TotalScoreBar.h"
#include "single/view/game/Background.h"
#include "single/view/game/Game.h"
#include "single/view/panels/SettingsPanel2.h"

namespace dromly {

namespace {

const std::string LOCALE_CHANGE = "localeChange";
const std::string RESIZE = "resize";
const std::string TIME_MODE = "time";
const std::string LANDING_SOUND = "boosterLanding";
const platform::Point GOAL_ALERT_OFFSET{0, -80};
constexpr float MOBILE_ICON_SCALE = 0.8f;
constexpr float WEB_ICON_SCALE = 0.65f;
// Booster icons start this far past the stage's right edge: at x 900 on a stage 800 wide.
constexpr float ICON_ENTRY_X = 100;
// An icon starts at half the stage's height plus a random distance between 0 and this.
constexpr double ICON_ENTRY_SPREAD = 40;
constexpr float DEBUG_BUTTONS_BELOW = 80;
constexpr float LOSE_BUTTON_X = 80;
constexpr int32_t WIN_SCORE = 1000000;

// A null object is skipped, so callers can pass parts that may not have been built.
void placeBy(platform::DisplayObject* object, const std::string& key) {
    if (object)
        LayoutManager::position(object, key);
}

// Gives back the bar it was handed, so a single statement can make a bar, place it, store it and
// add it to the screen.
template <class Bar>
std::shared_ptr<Bar> addPlaced(std::shared_ptr<Bar> bar, const std::string& key) {
    placeBy(bar.get(), key);
    return bar;
}

}  // namespace

GameScreen::GameScreen() = default;

GameScreen::~GameScreen() {
    // The dispatcher was given this screen's address with each listener, so they have to come off
    // before the screen is gone.
    listen(false);
}

Screen::AssetList GameScreen::getRequiredAssets(const platform::Value& initObj) {
    AssetList list = AssetsMap::getCommonAssets();
    // The background depends on the level, so the list can differ from one entry to the next. An
    // object without a level counts as level 0.
    const std::string background =
        initObj.is_object() ? Background::getBackgroundForLevel(initObj.value("level", 0)) : std::string();
    AssetList game = AssetsMap::getGameAssets(background);
    list.insert(list.end(), game.begin(), game.end());
    return list;
}

Screen::AssetList GameScreen::getAssetsToUnload() {
    return AssetsMap::getGameAssets();
}

// --- Building -----------------------------------------------------------------------

void GameScreen::build() {
    // Children added later are drawn above earlier ones, so the order of the calls in this method
    // is also the stacking: background, board, strip and bars, effect layers, menu.
    _background = std::make_shared<Background>();
    addChild(_background);
    setScale(float(GameConsts::MOBILE_SCALE));
    _game = std::make_shared<Game>();
    addChild(_game);

    _longBar = std::make_shared<LongBar>();
    placeBy(_longBar.get(), "GameScreen.longBar");
    goalsBar = std::make_shared<GoalsBar>(_longBar);
    placeBy(goalsBar.get(), "GameScreen.goalsBar");
    addChild(_longBar);
    addChild(goalsBar);
    // Goal counting gets the bar here and is given null in teardown; the two calls belong
    // together.
    Context::bindSlot(&GoalManager::setGoalsBar, goalsBar);

    _txtLevel = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("GameScreen.txtLevel"));
    _txtLevel->setTouchable(false);
    addChild(_txtLevel);
    // The optional bars of the switches: the start-up turns every one off in
    // this game.
    if (ENABLE_CASH)
        addChild(_cashBar = addPlaced(std::make_shared<CashBar>(), "GameScreen.cashBar"));
    if (ENABLE_EXPERIENCE)
        addChild(_experienceBar = addPlaced(std::make_shared<ExperienceBar>(), "GameScreen.experienceBar"));
    if (ENABLE_TOTAL_SCORE)
        addChild(_totalScoreBar = addPlaced(std::make_shared<TotalScoreBar>(), "GameScreen.totalScoreBar"));
    if (ENABLE_COINS)
        addChild(_coinsBar = addPlaced(std::make_shared<CoinsBar>(), "GameScreen.coinsBar"));
    if (ENABLE_TARGET)
        addChild(_targetBar = addPlaced(std::make_shared<TargetBar>(), "GameScreen.targetBar"));
    if (ENABLE_CURRENT_LEVEL && !Context::isMobile())
        addChild(_currentLevelBar =
                     addPlaced(std::make_shared<CurrentLevelBar>(), "GameScreen.currentLevelBar"));
    if (ENABLE_LIVES) {
        // Only the scale is set here. The position depends on the bar's scaled size and on the
        // stage, so placeLivesBar works it out during layout.
        addChild(_livesBar = std::make_shared<LivesBar>());
        LayoutManager::scale(_livesBar.get(), "GameScreen.livesBar");
    }

    _starsBar = std::make_shared<StarsBar>();
    placeBy(_starsBar.get(), "GameScreen.starsBar");
    addChild(_starsBar);
    _movesLeftBar = std::make_shared<MovesLeftBar>();
    placeBy(_movesLeftBar.get(), "GameScreen.movesLeftBar");
    addChild(_movesLeftBar);
    // Shown in place of the moves in a level played against the clock.
    _timeLeftBar = std::make_shared<TimeLeftBar>();
    // Hidden until show knows whether the level is timed. It shares the layout key of the moves
    // bar, since only one of the two is visible at a time.
    _timeLeftBar->setVisible(false);
    placeBy(_timeLeftBar.get(), "GameScreen.movesLeftBar");
    addChild(_timeLeftBar);
    _helpersBar = std::make_shared<HelpersBar>();
    placeBy(_helpersBar.get(), "GameScreen.helpersBar");
    addChild(_helpersBar);

    // The effect layers, above the board and its bars, at the board's origin.
    for (platform::SpritePtr* layer : {&gameDebrisLayer, &gameOverlayLayer}) {
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->setX(GameConsts::GAME_FIELD_INIT_POINT.x);
        sprite->setY(GameConsts::GAME_FIELD_INIT_POINT.y);
        sprite->setTouchable(false);
        addChild(sprite);
        // Fills the shared slot with the new layer; teardown sets it back to null.
        Context::bindSlot(*layer, std::move(sprite));
    }
    _settingsPanel = std::make_shared<SettingsPanel2>();
    _settingsPanel->init();
    placeBy(_settingsPanel.get(), "GameScreen.settingsPanel2");
    addChild(_settingsPanel);
    buildDebugButtons();

    _levelStartQueue = std::make_unique<ActionsQueue>(Context::clock());
    placeBarsInStrip();
    // Outside the mobile build the first layout waits for onStartGame or a resize.
    if (Context::isMobile())
        layout();
    // Set last, because onStartGame and onLocaleChange do nothing until it is true.
    _created = true;
}

void GameScreen::buildDebugButtons() {
    const platform::Value& config = Context::config();
    // Read from the moves bar, so that bar has to be built and placed before this method runs. A
    // bar at y 20 puts the buttons at 100.
    const float y = _movesLeftBar->y() + DEBUG_BUTTONS_BELOW;
    AssetsManager& assets = Context::assetsManager();
    // The key is looked up only in a config that is an object, and a missing key counts as off.
    if (config.is_object() && config.value("SHOW_WIN_BUTTON", false)) {
        _winButton = Button::createButton(assets.getTexture("panels/checkedBox"), [](const auto&) {
            // The score goes in first, so that it is already in the model when the level ends.
            Context::gameModel().setScore(WIN_SCORE);
            Context::gameModel().endGame(GameModel::END_SUCCESS);
        });
        _winButton->setY(y);
        addChild(_winButton);
    }
    if (config.is_object() && config.value("SHOW_LOSE_BUTTON", false)) {
        _loseButton = Button::createButton(assets.getTexture("panels/closeButton2"), [](const auto&) {
            Context::gameModel().endGame(GameModel::END_MOVESOUT);
        });
        _loseButton->setX(LOSE_BUTTON_X);
        _loseButton->setY(y);
        addChild(_loseButton);
    }
}

// The bars keep their coordinates, which from now on count from the strip.
void GameScreen::placeBarsInStrip() {
    for (const platform::DisplayObjectPtr& bar : std::initializer_list<platform::DisplayObjectPtr>{
             _starsBar, _movesLeftBar, _timeLeftBar, goalsBar, _helpersBar})
        _longBar->addChild(bar);
}

void GameScreen::listen(bool add) {
    // Asking for the state already in force does nothing, so a listener is not added twice.
    // Without a Context there is no dispatcher to reach, which matters when the screen is
    // destroyed after it.
    if (!Context::hasInstance() || add == _listening)
        return;
    _listening = add;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &GameScreen::onStartGame);
        bus.addEventListener(ScreenEvent::SCREEN_READY, this, &GameScreen::onScreenReady);
        bus.addEventListener(GameEvent::END_GAME, this, &GameScreen::onEndGame);
        bus.addEventListener(GameEvent::GAME_WIN, this, &GameScreen::onGameWin);
        bus.addEventListener(LOCALE_CHANGE, this, &GameScreen::onLocaleChange);
        bus.addEventListener(RESIZE, this, &GameScreen::onResize);
    } else {
        // These must mirror the pairs added above; one missed here would stay registered with this
        // screen's address.
        bus.removeEventListener(GameEvent::START_GAME, this, &GameScreen::onStartGame);
        bus.removeEventListener(ScreenEvent::SCREEN_READY, this, &GameScreen::onScreenReady);
        bus.removeEventListener(GameEvent::END_GAME, this, &GameScreen::onEndGame);
        bus.removeEventListener(GameEvent::GAME_WIN, this, &GameScreen::onGameWin);
        bus.removeEventListener(LOCALE_CHANGE, this, &GameScreen::onLocaleChange);
        bus.removeEventListener(RESIZE, this, &GameScreen::onResize);
    }
}

// --- Layout -------------------------------------------------------------------------

void GameScreen::layout() {
    // The strip stands for the whole set: the parts are built and torn down together. Without it
    // there is nothing to place, and with it the menu and the level text exist, which is why they
    // are used below without a check.
    if (!_longBar)
        return;
    _longBar->layout();
    placeBy(_helpersBar.get(), "GameScreen.helpersBar");
    placeBy(goalsBar.get(), "GameScreen.goalsBar");
    placeBy(_longBar.get(), "GameScreen.longBar");
    placeBy(_movesLeftBar.get(), "GameScreen.movesLeftBar");
    placeBy(_timeLeftBar.get(), "GameScreen.movesLeftBar");
    placeBy(_starsBar.get(), "GameScreen.starsBar");
    _settingsPanel->setX(0);
    _settingsPanel->setY(float(AlignUtil::STAGE_HEIGHT));
    Context::tutorialsModel().registerOrigin("settingsPanel2", _settingsPanel);
    // The level number stands just above the menu, its bottom on the top of
    // the folded menu: an open fan and its dim reach far higher.
    _txtLevel->setX(0);
    // The menu has to be placed first, since this is measured from it. A folded menu with its top
    // at 900 and a text 30 high give y 870.
    _txtLevel->setY(_settingsPanel->restingBounds(this).y - _txtLevel->height());
    placeLivesBar();
    // A resize during a level places the bars as the level start did, so
    // they do not stand at their screen places inside the strip.
    if (_hudPlaced)
        placeBarsOnPages();
}

// The row of optional bars under the strip is full, and the board comes right
// after it on a tablet: the lives stand in the corner opposite the menu, below
// the penguins under the board, the layout key giving their scale and their
// margins from the stage's bottom-right corner.
void GameScreen::placeLivesBar() {
    if (!_livesBar)
        return;
    const platform::Point margins = LayoutManager::askPoint("GameScreen.livesBar");
    // On a stage 800 wide, a bar 100 wide with a margin of 10 stands at x 690. The width is the
    // scaled one, so the scale must already be set.
    _livesBar->setX(float(AlignUtil::STAGE_WIDTH) - _livesBar->width() - margins.x);
    _livesBar->setY(float(AlignUtil::STAGE_HEIGHT) - _livesBar->height() - margins.y);
}

// Turns the screen positions that layout has just set into positions inside the strip. With the
// strip at y 10, a bar at y 30 moves to 20. It must run once after each placing by the layout
// keys: a second run on the same positions would take the strip's y off twice.
void GameScreen::placeBarsOnPages() {
    const float width = float(AlignUtil::STAGE_WIDTH);
    const float stripY = _longBar->y();
    // Centred on the second page, which begins one stage width to the right: on a stage 800 wide,
    // a bar 200 wide gets x 800 + 400 - 100 = 1100. The goals below are centred on the first page,
    // so a bar of that width gets 300.
    _helpersBar->setX(width + width / 2 - _helpersBar->width() / 2);
    _helpersBar->setY(_helpersBar->y() - stripY);
    goalsBar->setX(width / 2 - goalsBar->width() / 2);
    goalsBar->setY(goalsBar->y() - stripY);
    // The dial keeps the distance from the first page's right edge that the
    // design gives it, on a stage of any width.
    const float designWidth = LayoutManager::getDefaultLayoutSize().x;
    // With a design 700 wide and the dial at x 600, the distance is 100, so a stage 800 wide puts
    // it at 700.
    _starsBar->setX(width - (designWidth - _starsBar->x()));
    _starsBar->setY(_starsBar->y() - stripY);
    _movesLeftBar->setY(_movesLeftBar->y() - stripY);
    _timeLeftBar->setY(_timeLeftBar->y() - stripY);
}

void GameScreen::onStartGame(platform::Event& event) {
    if (!_created)
        return;
    removeTasksBar();
    // Cleared so that layout leaves the bars at their screen positions. Left true from an earlier
    // level, it would make layout call placeBarsOnPages, and the call below would then shift the
    // bars a second time.
    _hudPlaced = false;
    layout();
    _helpersBar->updateHelpers();
    goalsBar->createGoals();
    // Follows the filling of the helpers and goals, because the centring uses the bars' widths,
    // which their content can change.
    placeBarsOnPages();
    _hudPlaced = true;
    EndGameLoopModel& loop = Context::endGameLoopModel();
    auto* start = dynamic_cast<GameEvent*>(&event);
    // A started set in the loop model decides the number first, then a level above 0 carried by
    // the event, then the user's current level. An event with level 0 outside a set therefore
    // shows the user's current level.
    const int32_t level =
        loop.isSetStarted()
            ? loop.currentLevel()
            : (start && start->level() > 0 ? start->level() : Context::userModel().currentLevel());
    _txtLevel->setText(Context::langManager().getLang("currentLevel_label") + " " + std::to_string(level));
}

void GameScreen::showHelperButton(const std::string& helper) {
    if (_longBar && _helpersBar && _helpersBar->button(helper))
        _longBar->showHelpersPage();
}

void GameScreen::onResize(platform::Event&) {
    layout();
}

// --- Entering a level -----------------------------------------------------------------

void GameScreen::show(const platform::Value& initObj) {
    Screen::show(initObj);
    // Without an object there is no level to start, so only the base class's part of showing has
    // run.
    if (!initObj.is_object())
        return;
    // True on the first show and after a teardown. Listening begins before the level is started
    // below, so events sent during that start reach the handlers.
    if (!_created) {
        build();
        listen(true);
    }
    if (_coinsBar)
        _coinsBar->updateForFirstRun();
    const int32_t level = initObj.value("level", 0);
    const bool timed = Context::levelsModel().getMode(level) == TIME_MODE;
    _movesLeftBar->setVisible(!timed);
    // Its listeners before the level starts, so that it takes the level's time.
    _timeLeftBar->setVisible(timed);
    _timeLeftBar->setupListeners(timed);
    GameModel& model = Context::gameModel();
    model.startGame(level, initObj.value("boosters", platform::Value::array()));
    // A level the catalogue lacks starts nothing: no board to play or hold.
    if (!model.started())
        return;
    // Reached only once the level has started, so a start that fails neither pauses the map nor
    // holds the engine.
    MapEvent disposeMap(MapEvent::PAUSE_MAP);
    Context::dispatcher()->dispatchEvent(disposeMap);
    // runLevelStart makes the board visible again, after asking for the goal alert.
    setLevelVisible(false);
    model.setPlaying(true);
    GameEvent started(GameEvent::GAME_STARTED);
    Context::dispatcher()->dispatchEvent(started);
    // It counts what the board holds, so it comes once the board is built.
    // Among the bars, under the effect layers and the menu.
    if (ENABLE_TASKS)
        addChildAt(_tasksBar = addPlaced(std::make_shared<TasksBar>(), "GameScreen.tasksBar"),
                   std::max(0, getChildIndex(gameDebrisLayer.get())));
    // Held until the level start releases it.
    GameController::setIsPaused(true);
    PhysicsManager::setForcePause(true);
    if (SetupMap::FIRST_RUN)
        FunnelController::funnel("changedToGameScreen");
}

// Called when a new level starts, so the earlier level's bar goes before show adds the next one,
// and again from teardown.
void GameScreen::removeTasksBar() {
    if (!_tasksBar)
        return;
    _tasksBar->dispose();
    _tasksBar.reset();
}

// Covers just the board and its two effect layers; the strip, the other bars and the menu stay as
// they are.
void GameScreen::setLevelVisible(bool visible) {
    const std::initializer_list<platform::DisplayObject*> parts = {_game.get(), gameDebrisLayer.get(),
                                                                   gameOverlayLayer.get()};
    for (platform::DisplayObject* part : parts)
        if (part)
            part->setVisible(visible);
}

void GameScreen::onScreenReady(platform::Event&) {
    // The dispatcher is shared, so the event may be about another screen.
    if (Context::screensManager().currentScreen().get() != this)
        return;
    // Should a teardown fall within this delay, runLevelStart finds no game and returns.
    Context::tweener().delayedCall(
        LEVEL_START_DELAY, [this] { runLevelStart(); }, nullptr, lifetime());
}

// --- The level start ------------------------------------------------------------------

void GameScreen::next() {
    // A delayed call or the alert's callback can arrive after teardown has dropped the queue.
    if (_levelStartQueue)
        _levelStartQueue->executeNext();
}

// The goal alert, the flights of the boosters that land on a bar, then the
// board released with the chosen boosters placed on it.
void GameScreen::runLevelStart() {
    if (!_game || !_levelStartQueue)
        return;
    // One queue serves level after level until teardown, so steps left over from an earlier start
    // are dropped first.
    _levelStartQueue->clearActions();
    _levelStartQueue->pushAction([this] { openGoalAlert(); });
    std::vector<std::string> boosters;
    for (const platform::Value& name : initObj().value("boosters", platform::Value::array()))
        if (name.is_string())
            boosters.push_back(name.get<std::string>());
    if (!boosters.empty()) {
        BoosterManager::selectedBoosters = boosters;
        _levelStartQueue->pushAction([this, boosters] { flyBoosters(boosters); });
    }
    _levelStartQueue->pushAction([this] { releaseAndPlaceBoosters(); });
    // Runs the first step only. The alert's callback starts the second, and if that is the
    // flights, the last landing leads to the third. A step that never gets to next() would leave
    // the board paused.
    next();
    setLevelVisible(true);
}

void GameScreen::openGoalAlert() {
    OpenAlertEvent alert(OpenAlertEvent::LEVEL_GOAL_ALERT,
                         {{"initObj", {{"levelNo", Context::userModel().currentLevel()}}},
                          {"offset", {{"x", GOAL_ALERT_OFFSET.x}, {"y", GOAL_ALERT_OFFSET.y}}}});
    // The alert's callback may come when this screen is gone, so it carries its own handle on the
    // screen's lifetime and asks it before touching the screen.
    const platform::LifetimeRef alive = lifetime();
    alert.setCallback([this, alive] {
        if (alive.alive())
            next();
    });
    Context::dispatcher()->dispatchEvent(alert);
}

void GameScreen::flyBoosters(const std::vector<std::string>& names) {
    // Counts the landings still awaited. For the extra moves, the extra seconds and a booster
    // placed on the board, two icons are made and the count runs 2, 1, 0; reaching 0 ends the
    // step.
    _queuedBoosters = 0;
    const float width = float(AlignUtil::STAGE_WIDTH);
    const float height = float(AlignUtil::STAGE_HEIGHT);
    // Each flight is handed the function to call on landing, which is how they are chained after
    // the loop.
    std::vector<std::function<void(std::function<void()>)>> flights;
    for (const std::string& name : names) {
        // Boosters placed on the board have no bar to fly to; the extra
        // moves go to the moves and the extra seconds to the clock.
        const bool seconds = name == HelpersModel::TIME_BONUS;
        if (name != HelpersModel::MOVES_BONUS && !seconds)
            continue;
        const platform::DisplayObject& bar = seconds ? static_cast<platform::DisplayObject&>(*_timeLeftBar)
                                                     : static_cast<platform::DisplayObject&>(*_movesLeftBar);
        platform::TexturePtr texture = Context::assetsManager().getTexture("helpers/" + name);
        // No picture means no flight. The name is passed over before the count goes up, so the
        // step does not wait for a landing that cannot come.
        if (!texture)
            continue;
        auto icon = std::make_shared<platform::Image>(texture);
        icon->alignPivot();
        const float scale = Context::isMobile() ? MOBILE_ICON_SCALE : WEB_ICON_SCALE;
        icon->setScale(scale);
        icon->setX(width + ICON_ENTRY_X);
        icon->setY(height / 2 +
                   float(MathUtil::randomNumber(0, ICON_ENTRY_SPREAD, RandomSource::Stream::Pictures)));
        icon->setFilter(std::make_shared<platform::GlowFilter>(0xFFFFFF, 1, 2));
        // The icons are all made up front, and each stays hidden until its own flight begins.
        icon->setVisible(false);
        icon->setTouchable(false);
        addChild(icon);
        const platform::Point target(bar.x() + bar.width() / 2, bar.y() + bar.height() / 2);
        ++_queuedBoosters;
        flights.push_back([this, icon, name, target, scale](std::function<void()> then) {
            icon->setVisible(true);
            Context::soundsManager().playSound(LANDING_SOUND);
            AlignUtil::flyPath(icon.get(), target, scale, [this, icon, name, then] {
                onBoosterLanded(name, icon);
                then();
            });
        });
    }
    // With no flight there is no landing to call next(), so the step has to move the queue on
    // itself.
    if (_queuedBoosters == 0) {
        next();
        return;
    }
    // One after another: each landing starts the next flight.
    auto runFrom = std::make_shared<std::function<void(std::size_t)>>();
    *runFrom = [flights, runFrom](std::size_t i) {
        if (i < flights.size())
            flights[i]([runFrom, i] { (*runFrom)(i + 1); });
    };
    (*runFrom)(0);
}

void GameScreen::onBoosterLanded(const std::string& name,
                                 const std::shared_ptr<platform::DisplayObject>& icon) {
    platform::TweenVars fade;
    // The closure shares ownership of the icon, so it lives until the fade is over and it leaves
    // the screen.
    fade.onComplete = [icon] { icon->removeFromParent(true); };
    Context::tweener().to(*icon, ICON_FADE_TIME, {platform::DisplayProperty::alpha(*icon, 0)}, fade);
    // The booster is used up on landing, not when it is chosen or when its icon takes off.
    Context::helpersModel().useHelper(name);
    // The count goes down on each landing, even when the queue is gone. Only the landing that
    // brings it to 0, with the queue still there, schedules the next step.
    if (--_queuedBoosters > 0 || !_levelStartQueue)
        return;
    Context::tweener().delayedCall(
        AFTER_LANDING_DELAY, [this] { next(); }, nullptr, lifetime());
}

void GameScreen::releaseAndPlaceBoosters() {
    // Lifts both holds that show put on the engine before the game is asked to place the boosters.
    // This is the last step, so it does not call next().
    GameController::setIsPaused(false);
    PhysicsManager::setForcePause(false);
    if (_game)
        _game->startPreLevelBoosters();
}

// --- Controls and the level's end ----------------------------------------------------

void GameScreen::setControlsEnabled(bool enabled) {
    _controlsEnabled = enabled;
    // The coins bar is null when its switch is off, and all three are null after a teardown, which
    // a delayed call from onGameWin can meet.
    for (platform::DisplayObject* control : {static_cast<platform::DisplayObject*>(_settingsPanel.get()),
                                             static_cast<platform::DisplayObject*>(_helpersBar.get()),
                                             static_cast<platform::DisplayObject*>(_coinsBar.get())})
        if (control)
            control->setTouchable(enabled);
    // A fan left open could not be folded again before the level ends.
    if (!enabled && _settingsPanel && _settingsPanel->isOpen())
        _settingsPanel->close();
}

void GameScreen::onGameWin(platform::Event&) {
    setControlsEnabled(false);
    // onEndGame turns the controls back on; this call does so if no end event has come by then.
    Context::tweener().delayedCall(
        WIN_CONTROLS_OFF_TIME, [this] { setControlsEnabled(true); }, nullptr, lifetime());
}

void GameScreen::emptyLayer(const platform::SpritePtr& layer) {
    // Takes off the children from first to last and disposes of them; the layer itself stays for
    // the next level.
    if (layer)
        layer->removeChildren(0, -1, true);
}

void GameScreen::onEndGame(platform::Event&) {
    emptyLayer(gameDebrisLayer);
    emptyLayer(gameOverlayLayer);
    setControlsEnabled(true);
}

void GameScreen::onLocaleChange(platform::Event&) {
    if (!_created)
        return;
    // Drops the parts instead of changing their texts; the next show finds _created false and
    // builds them anew. Since teardown also stops the listening, it is turned on again here, and
    // the listen(true) in show then changes nothing.
    teardown();
    listen(true);
}

// --- Disposal -------------------------------------------------------------------------

void GameScreen::teardown() {
    // Goes first, so that no event reaches a half-emptied screen. Everything below copes with
    // parts that are already gone, so running it on a screen not built does no harm.
    listen(false);
    for (platform::SpritePtr* layer : {&gameDebrisLayer, &gameOverlayLayer}) {
        if (*layer) {
            // The slots are static and outlast this screen, so each layer is emptied and removed
            // and its slot set to null; a new build fills them again.
            emptyLayer(*layer);
            (*layer)->removeFromParent(true);
            layer->reset();
        }
    }
    // The queued steps hold this screen and work on the game, so the queue goes before the game
    // does.
    if (_levelStartQueue)
        _levelStartQueue->destroy();
    _levelStartQueue.reset();
    if (_game)
        _game->dispose();
    _game.reset();
    // Undoes the hand-over made in build, before this screen gives up its own reference to the
    // bar.
    GoalManager::setGoalsBar(nullptr);
    // Disposes of what is still on the screen; the resets that follow release the screen's own
    // references, so the accessors return null.
    removeChildren(0, -1, true);
    goalsBar.reset();
    _longBar.reset();
    _background.reset();
    _starsBar.reset();
    _coinsBar.reset();
    _movesLeftBar.reset();
    _targetBar.reset();
    removeTasksBar();
    _currentLevelBar.reset();
    if (_timeLeftBar)
        _timeLeftBar->dispose();
    _timeLeftBar.reset();
    _helpersBar.reset();
    _cashBar.reset();
    _experienceBar.reset();
    _totalScoreBar.reset();
    _livesBar.reset();
    _txtLevel.reset();
    _settingsPanel.reset();
    _winButton.reset();
    _loseButton.reset();
    // With no strip and both flags false, a resize or a start event places nothing, and the next
    // show builds from the beginning.
    _hudPlaced = false;
    _created = false;
}

void GameScreen::unbuild() {
    // Leaves the screen deaf to events as well; show starts the listening again together with the
    // new build.
    teardown();
}

void GameScreen::dispose() {
    // A repeated call ends here. On the first, the parts are torn down before the base class
    // disposes of itself.
    if (disposed())
        return;
    teardown();
    Screen::dispose();
}

}  // namespace dromly

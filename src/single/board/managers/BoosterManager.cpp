/*
 * Runs boosters against the board, holding the physics force-pause from the start of a run to its
 * completion signal. Before a level, names leave a shared queue one at a time and become one or
 * two thrown bombs; the landing of a throw marked to continue fetches the next name, and an empty
 * queue ends the run. During a level, the armed helper's name picks a hammer, a row or column
 * sweep, or the snow cannon. Sweeps finish within the call, while hammer and cannon finish later.
 * Delayed steps hang on the manager's lifetime, so disposal ends it before clearing the state they
 * use.
 */
#include "single/board/managers/BoosterManager.h"

#include <algorithm>

#include "core/managers/LayersManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Sprite.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/managers/SnowCannon.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/objects/AbstractToyBabyPenguin.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;
// Cells are grid units and display positions are pixels; a cell times this gives its left and top
// edges, so code that wants a centre adds half of it.
constexpr int32_t CELL = GameConsts::BLOCK_SIZE;

void sendGameEvent(const std::string& type, const platform::Value& data = nullptr) {
    GameEvent event(type, data);
    BoardRuntime::send(event);
}

// Answers the disable event sent when a pre-level run starts. The in-game boosters send it as well
// once they are spent.
void enableHelpersPanel() {
    sendGameEvent(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL, {{"value", true}});
}

void sendHelperEvent(const std::string& type, const std::string& helper) {
    HelperEvent event(type, {{"helper", helper}});
    BoardRuntime::send(event);
}

void sendScore(const std::string& word, double x, double y) {
    ScoreEvent score(word, {{"pos", {{"x", x}, {"y", y}}}});
    BoardRuntime::send(score);
}

// The score word at the tapped cell.
void sendScoreAt(const std::string& word, const platform::Point& cell) {
    // Cell (2, 3) puts the word at x = 2 * CELL and y = 3 * CELL + 40.
    sendScore(word, cell.x * CELL, cell.y * CELL + BoosterManager::SCORE_OFFSET_Y);
}

void playSound(const std::string& name) {
    if (Context::hasInstance())
        Context::soundsManager().playSound(name);
}

platform::DisplayObjectContainer* displayLayer(int32_t layer) {
    return Context::hasInstance() ? Context::layersManager().getLayer(layer) : nullptr;
}

// Null counts as no hole, so a tap on an empty cell passes the hole checks of the hammer and the
// sweeps and still fires them.
bool isHole(const GameObjectPtr& object) {
    return object && GameConsts::isHole(object->objectType());
}

// The in-game boosters call this after their refusal checks, so a refused tap leaves an armed
// colour bomb as it was.
void disarmColorBomb() {
    if (BombManager* bombs = GameController::getBombManager())
        bombs->deactivateColorBomb();
}

// A sweep is spent at once, its blasts following on their schedule.
void announceSweep(const std::string& booster, const std::string& word, const platform::Point& cell) {
    // Both helper events go out together because a sweep cannot be refused any more at this point;
    // the hammer instead sends the second one when it strikes.
    sendHelperEvent(HelperEvent::USE_HELPER, booster);
    sendHelperEvent(HelperEvent::HELPER_USED, booster);
    enableHelpersPanel();
    sendScoreAt(word, cell);
}

// A level that cannot be found counts as normal gravity.
bool antigravityLevel() {
    const std::shared_ptr<const LevelVO> level =
        Context::levelsModel().getLevel(Context::userModel().currentLevel());
    return level && level->antigravity();
}

}  // namespace

BoosterManager::BoosterManager(GameFieldView* gameFieldView)
    : _gameFieldView(gameFieldView),
      _board(BoardRuntime::boardLifetime()),
      _snowCannon(std::make_unique<SnowCannon>()) {
    // The ignored flag is static and outlives a manager; without this reset a refusal on the
    // previous board would still show on the new one.
    resetClassState();
}

// An earlier explicit dispose is fine, since the second call returns at once.
BoosterManager::~BoosterManager() {
    dispose();
}

// --- A run ---------------------------------------------------------------------------------

void BoosterManager::startRun() {
    // The pause is a count, so the guard takes one hold however often a run is started before it
    // ends. A second hold would never be matched by the single release in endRun.
    _completion.startRun();
    if (!_holding) {
        _holding = true;
        PhysicsManager::setForcePause(true);
    }
}

// The one release of the run's hold, then the one signal.
void BoosterManager::endRun() {
    // The hold goes before the signal because a listener may start the next run from inside it. In
    // the other order that run would find _holding still set, take no hold, and then lose the
    // pause when control came back here.
    if (_holding) {
        _holding = false;
        PhysicsManager::setForcePause(false);
    }
    _completion.complete();
}

// --- Before the level ------------------------------------------------------------------------

void BoosterManager::processPreLevelBoosters() {
    if (_disposed)
        return;
    // The run must be open before the queue is read: with no names chosen, completion is reached
    // before this method returns.
    startRun();
    sendGameEvent(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL);
    _busyCells.clear();
    processNextPreLevelBooster();
}

// Throws for the first known name and returns; a landing calls it again. With "stripes", "hat",
// "areaBomb" the first call throws the stripes, the row bomb's landing skips "hat" and throws the
// area bomb, and that landing finds the queue empty and ends the run.
void BoosterManager::processNextPreLevelBooster() {
    while (!selectedBoosters.empty()) {
        // Copied, not referenced, because the erase below destroys the front element while the
        // name is still needed for the throw, the charge and the event.
        const std::string name = selectedBoosters.front();
        selectedBoosters.erase(selectedBoosters.begin());
        // An unknown name is dropped without a charge or an event, and the loop goes on, so it
        // cannot stall the run.
        if (name != STRIPES && name != COLOR_BOMB && name != AREA_BOMB) {
            LogUtil::log("BoosterManager", "not a pre-level booster, skipped:", name);
            continue;
        }
        throwBoosterBombs(name);
        // The bomb flies whatever the charge answers: a failed one opens the
        // no-currency alert by itself.
        Context::helpersModel().useHelper(name);
        sendHelperEvent(HelperEvent::HELPER_USED, name);
        return;
    }
    onProcessPreLevelBoostersComplete();
}

void BoosterManager::throwBoosterBombs(const std::string& name) {
    if (name == STRIPES) {
        const platform::Point rowCell = getRandomRegularCubePosition();
        // Noted before the column bomb draws its cell, so that takeFreeCell can keep the two
        // stripes apart.
        _busyCells.push_back(rowCell);
        throwPreLevelBooster({Id::OBJECT_BOMB_ROW_BOMB, rowCell, true});
        // Only the row bomb continues the queue. Both stripes land after the same delay, so a
        // second continuation would take names twice and reach the end of the run twice.
        throwPreLevelBooster({Id::OBJECT_BOMB_COLUMN_BOMB, takeFreeCell(), false});
        return;
    }
    // Anything but a colour bomb becomes an area bomb here; the caller has already filtered out
    // other names.
    const int32_t type = name == COLOR_BOMB ? Id::OBJECT_BOMB_COLOR_BOMB : Id::OBJECT_BOMB_AREA_BOMB;
    throwPreLevelBooster({type, takeFreeCell(), true});
}

// A drawn cell no bomb of this start has taken yet. A board with fewer
// cells than bombs would never give one: after as many draws as it has
// cells the last is taken.
platform::Point BoosterManager::takeFreeCell() {
    // On a board of 3 by 3 cells this allows the first draw and up to nine redraws. The cell is
    // recorded even if it is still busy, so _busyCells may hold duplicates.
    const int32_t draws = GameFieldView::gameFieldColumns() * GameFieldView::gameFieldRows();
    platform::Point cell = getRandomRegularCubePosition();
    for (int32_t i = 0; i < draws && isBusy(cell); ++i)
        cell = getRandomRegularCubePosition();
    _busyCells.push_back(cell);
    return cell;
}

bool BoosterManager::isBusy(const platform::Point& cell) const {
    return std::find(_busyCells.begin(), _busyCells.end(), cell) != _busyCells.end();
}

// The cell of a random cube; any cell of the board when there is none. While
// a tutorial step is on screen the cells its bubbles show are refused.
platform::Point BoosterManager::getRandomRegularCubePosition() const {
    // Bounded like takeFreeCell: a 3 by 3 board allows ten draws, and if all are refused the last
    // one is returned anyway. The result is therefore a preference, not a guarantee.
    const int32_t draws = GameFieldView::gameFieldColumns() * GameFieldView::gameFieldRows();
    platform::Point cell;
    for (int32_t i = 0; i <= draws; ++i) {
        GameObjectPtr cube =
            _gameFieldView ? _gameFieldView->getRandomRegularBlockFromGameField(true) : nullptr;
        // The fallback draws from the whole board and not just from cubes, which is why the hole
        // test in refusedCell is needed.
        cell = cube ? cube->cellPosition() : GameFieldView::getRandomBoardPosition();
        if (!refusedCell(cell))
            return cell;
    }
    return cell;
}

// A hole takes no bomb; a tutorial's bubble [column, row, width, height]
// covers its columns c to c + width and rows r to r + height, both ends
// included.
bool BoosterManager::refusedCell(const platform::Point& cell) const {
    if (isHole(GameFieldView::getObjectFromCell(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y))))
        return true;
    const TutorialsModel& tutorials = Context::tutorialsModel();
    if (!tutorials.isTutorial())
        return false;
    for (const platform::Value& tutorial :
         tutorials.getTutorialsByLevel(Context::userModel().currentLevel())) {
        // A tutorial without bubbles yields the empty default, which is no array and is passed
        // over.
        const platform::Value bubbles = tutorial.value("bubbles", platform::Value());
        if (!bubbles.is_array())
            continue;
        for (const platform::Value& bubble : bubbles) {
            // The size is tested before the elements are read, and a malformed bubble covers
            // nothing.
            if (!bubble.is_array() || bubble.size() < 4 || !bubble[0].is_number() || !bubble[1].is_number() ||
                !bubble[2].is_number() || !bubble[3].is_number())
                continue;
            const double c = bubble[0].get<double>();
            const double r = bubble[1].get<double>();
            // With both ends included, the bubble [2, 3, 1, 0] refuses columns 2 and 3 of row 3,
            // so a width of 0 still covers one column.
            if (cell.x >= c && cell.x <= c + bubble[2].get<double>() && cell.y >= r &&
                cell.y <= r + bubble[3].get<double>())
                return true;
        }
    }
    return false;
}

// The bomb flies in from beyond the right edge of the stage, half way down,
// and takes the place of the cell's occupant when it lands.
void BoosterManager::throwPreLevelBooster(const Throw& bomb) {
    const int32_t column = static_cast<int32_t>(bomb.cell.x);
    const int32_t row = static_cast<int32_t>(bomb.cell.y);
    // The occupant is noted at the throw, so the landing removes this very object, wherever it
    // stands by then.
    const GameObjectPtr noted = GameFieldView::getObjectFromCell(column, row);
    GameObjectPtr thrown = _gameFieldView ? _gameFieldView->createObject(bomb.type, column, row) : nullptr;
    playSound(LANDING_SOUND);
    // A throw that makes no object must still pass the queue on; otherwise the run would keep its
    // hold and never signal.
    if (!thrown) {
        if (bomb.continues)
            processNextPreLevelBooster();
        return;
    }
    // Only the flight needs a picture and the overlay layer. Without them the bomb still lands on
    // time through the delayed call below.
    if (platform::Sprite* node = thrown->displayObject(); node && EffectLayers::gameOverlayLayer) {
        platform::Sprite& layer = *EffectLayers::gameOverlayLayer;
        // The start is given in stage coordinates and converted, because the tween moves the node
        // in the layer's own coordinates.
        const platform::Point start =
            layer.globalToLocal({static_cast<float>(AlignUtil::STAGE_WIDTH) + THROW_OFF_STAGE,
                                 static_cast<float>(AlignUtil::STAGE_HEIGHT / 2.0 +
                                                    BoardRuntime::pictureNumber(0, THROW_SPREAD))});
        layer.addChild(node->sharedFromThis());
        node->setX(start.x);
        node->setY(start.y);
        platform::TweenVars vars;
        vars.delay = THROW_DELAY;
        vars.ease = &platform::Easing::expoOut;
        BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*node), THROW_TIME,
                                   {platform::DisplayProperty::x(*node, column * CELL),
                                    platform::DisplayProperty::y(*node, row * CELL)},
                                   std::move(vars));
    }
    // The landing has its own timer, 0.5 + 1 = 1.5 seconds after the throw, and does not depend on
    // the tween. The captured pointers keep bomb and occupant alive until then, and the lifetime
    // reference drops the call after disposal, which the raw this relies on.
    BoardRuntime::tweener().delayedCall(
        THROW_DELAY + THROW_TIME,
        [this, thrown, noted, bomb] { onObjectRunMoveTweenComplete(thrown, noted, bomb); }, nullptr,
        _lifetime.ref());
}

// Uses the field view without a null test: a bomb exists only if the view made it, and dispose
// ends the lifetime before it clears the pointer, so no landing follows.
void BoosterManager::onObjectRunMoveTweenComplete(const GameObjectPtr& bomb, const GameObjectPtr& noted,
                                                  const Throw& thrown) {
    const int32_t column = static_cast<int32_t>(thrown.cell.x);
    const int32_t row = static_cast<int32_t>(thrown.cell.y);
    // A hole is left out of this removal, and the disposed test keeps an occupant that went during
    // the flight from being disposed twice.
    if (noted && !isHole(noted) && !noted->isDisposed())
        _gameFieldView->disposeObject(noted);
    // Whatever stands there now (a bomb landed on the same cell of a tiny
    // board) makes room: one object to a cell.
    _gameFieldView->disposeObjectAt(column, row);
    // The picture moves from the overlay to the objects layer, and the position is then set in
    // that layer's coordinates.
    if (platform::Sprite* node = bomb->displayObject(); node && _gameFieldView->objectsLayer())
        _gameFieldView->objectsLayer()->addChild(node->sharedFromThis());
    bomb->setPosition(column * CELL, row * CELL);
    _gameFieldView->addObjectToGameField(bomb, column, row);
    bomb->setIsStable(true);
    _gameFieldView->updateGameObjectsZOrder();
    // Comes last, so that the next draw, or the listener of the completion signal, finds this bomb
    // already on the board.
    if (thrown.continues)
        processNextPreLevelBooster();
}

void BoosterManager::onProcessPreLevelBoostersComplete() {
    // Sent ahead of endRun so that the panel is enabled before listeners of the signal take over.
    enableHelpersPanel();
    endRun();
}

// --- During the level --------------------------------------------------------------------------

void BoosterManager::processHelpersInGame(const GameObjectPtr& touched, const platform::Point& cell) {
    // Cleared for each tap, so a refusal counts only for the move that caused it.
    _isBoosterInGameIgnored = false;
    if (_disposed) {
        // Goes straight to the completion object: startRun would take a new pause hold after
        // dispose had let go of the old one.
        _completion.startRun();
        _completion.complete();
        return;
    }
    startRun();
    const std::optional<std::string>& helper = Context::gameModel().activeHelper();
    // No armed helper becomes an empty name, matches no branch and completes at once.
    const std::string name = helper.value_or("");
    if (name == HAMMER)
        processHammerInGame(touched, cell);
    else if (name == SNOWBLOWER)
        processRowBombInGame(touched, cell);
    else if (name == FIREWORK)
        processColumnBombInGame(touched, cell);
    else if (name == SNOW_CANNON)
        processColorBombInGame(touched);
    else
        onProcessBoostersInGameComplete();
}

void BoosterManager::processHammerInGame(const GameObjectPtr& touched, const platform::Point& cell) {
    // A hole ends the run with the ignored flag still false, unlike the refusals below, which set
    // it.
    if (isHole(touched)) {
        onProcessBoostersInGameComplete();
        return;
    }
    if (touched && (touched->objectType() == Id::OBJECT_BOMB_COLOR_BOMB ||
                    dynamic_cast<AbstractToyBabyPenguin*>(touched.get()))) {
        _isBoosterInGameIgnored = true;
        onProcessBoostersInGameComplete();
        return;
    }
    disarmColorBomb();
    sendHelperEvent(HelperEvent::USE_HELPER, HAMMER);
    const platform::Point onStage = GameConsts::toStage({cell.x * CELL, cell.y * CELL});
    GameBoardManager::playBoosterHammer(onStage.x, onStage.y, displayLayer(LayersManager::TOP_LAYER),
                                        HAMMER_EFFECT_TIME);
    playSound(HAMMER_SOUND);
    // The strike comes at half the one-second picture. The run keeps its hold until then, so the
    // board does not fall between tap and strike.
    BoardRuntime::tweener().delayedCall(
        HAMMER_ACTION_DELAY, [this, touched, cell] { doHummerAction(touched, cell); }, nullptr,
        _lifetime.ref());
}

// The cell's occupant takes the exceptions even when a tap cannot reach it
// (a boss's body, a fixed rig).
void BoosterManager::doHummerAction(const GameObjectPtr& touched, const platform::Point& cell) {
    processInGameHammerExceptions(touched ? touched
                                          : GameFieldView::getObjectFromCell(static_cast<int32_t>(cell.x),
                                                                             static_cast<int32_t>(cell.y)));
    // The tick is read at the strike and not at the tap, so the blast is due at once. Without a
    // combo manager the booster is still reported as used and the run still ends.
    if (BombComboManager* combos = GameController::getBombComboManager())
        combos->explodeCell(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y),
                            GameConsts::OBJECT_COLOR_NONE, GameController::tick());
    sendHelperEvent(HelperEvent::HELPER_USED, HAMMER);
    enableHelpersPanel();
    // Set before the completion signal, because the stages that follow read it to decide whether
    // the move counts.
    Context::gameModel().setIsBoosterHummerInGameUsed(true);
    sendScoreAt(ScoreEvent::USED_BOOSTER1, cell);
    onProcessBoostersInGameComplete();
}

// A boss takes three hits more than the blast gives it, also through one of
// its body parts; an oil rig, which no blast hurts, leaves the board.
void BoosterManager::processInGameHammerExceptions(const GameObjectPtr& touched) {
    if (!touched)
        return;
    // A body part leads to its boss through its master. An object with no master, or with one that
    // is no boss, goes on to the oil rig test.
    GameObjectPtr boss =
        touched->objectType() == Id::OBJECT_TASKITEM_BOSS ? touched : touched->masterObject();
    if (boss && boss->objectType() == Id::OBJECT_TASKITEM_BOSS) {
        if (AbstractTaskItem* item = boss->asTaskItem())
            item->doExtraHits(HAMMER_EXTRA_HITS);
        return;
    }
    if (touched->objectType() == Id::OBJECT_TASKITEM_OIL_RIG)
        DirtyManager::utilizeObject(touched);
}

void BoosterManager::processRowBombInGame(const GameObjectPtr& touched, const platform::Point& cell) {
    if (isHole(touched)) {
        onProcessBoostersInGameComplete();
        return;
    }
    disarmColorBomb();
    const int32_t row = static_cast<int32_t>(cell.y);
    const int32_t columns = GameFieldView::gameFieldColumns();
    // 24 * 40 = 960 ms from now on the engine clock, shared by both rows so that they are swept
    // side by side.
    const int64_t start = GameController::tick() + SNOWBLOWER_DELAY;
    if (BombComboManager* combos = GameController::getBombComboManager()) {
        // The origin column lies just past the right edge: with 9 columns it is 9, and the sweep
        // enters at column 8. A bomb standing in an origin cell is scheduled but not set off, so
        // an origin off the board leaves every bomb in the row able to chain.
        combos->explodeRow(columns, row, GameConsts::OBJECT_COLOR_NONE, start, true,
                           BombComboManager::FULL_SIZE, SNOWBLOWER_STEP);
        // The sweep takes the tapped row and the one below. With 9 rows, a tap on row 7 clears 7
        // and 8, and a tap on row 8 clears that row alone.
        if (row < GameFieldView::gameFieldRows() - 1)
            combos->explodeRow(columns, row + 1, GameConsts::OBJECT_COLOR_NONE, start, true,
                               BombComboManager::FULL_SIZE, SNOWBLOWER_STEP);
    }
    GameBoardManager::playBoosterSnowblower(row * CELL + CELL / 2.0,
                                            displayLayer(LayersManager::GAME_OVERLAY_LAYER));
    playSound(SNOWBLOWER_SOUND);
    announceSweep(SNOWBLOWER, ScoreEvent::USED_BOOSTER2, cell);
    Context::gameModel().setIsBoosterRowBombInGameUsed(true);
    // Releases the hold long before the first blast is due; the blasts stay on the engine's
    // schedule and need no open run.
    onProcessBoostersInGameComplete();
}

void BoosterManager::processColumnBombInGame(const GameObjectPtr& touched, const platform::Point& cell) {
    if (isHole(touched)) {
        onProcessBoostersInGameComplete();
        return;
    }
    disarmColorBomb();
    const int32_t column = static_cast<int32_t>(cell.x);
    const int32_t rows = GameFieldView::gameFieldRows();
    // 10 * 40 = 400 ms from now, again one start for both columns.
    const int64_t start = GameController::tick() + FIREWORK_DELAY;
    if (BombComboManager* combos = GameController::getBombComboManager()) {
        // The origin row lies just below the board, so the firework climbs from the last row up
        // and no cell of the column is the origin.
        combos->explodeColumn(column, rows, GameConsts::OBJECT_COLOR_NONE, start, true,
                              BombComboManager::FULL_SIZE, FIREWORK_STEP);
        // The neighbour to the right is taken too, except when the tapped column is the last.
        if (column < GameFieldView::gameFieldColumns() - 1)
            combos->explodeColumn(column + 1, rows, GameConsts::OBJECT_COLOR_NONE, start, true,
                                  BombComboManager::FULL_SIZE, FIREWORK_STEP);
    }
    GameBoardManager::playBoosterFireWork(column * CELL + CELL / 2.0, rows * CELL,
                                          displayLayer(LayersManager::GAME_OVERLAY_LAYER));
    playSound(FIREWORK_SOUND);
    announceSweep(FIREWORK, ScoreEvent::USED_BOOSTER3, cell);
    Context::gameModel().setIsBoosterColumnBombInGameUsed(true);
    onProcessBoostersInGameComplete();
}

void BoosterManager::processColorBombInGame(const GameObjectPtr& touched) {
    // The cannon needs a colour to aim at, so an empty cell or an object without a regular colour
    // is refused and the booster stays armed.
    if (!touched || !GameConsts::isRegularColor(touched->objectColor())) {
        _isBoosterInGameIgnored = true;
        onProcessBoostersInGameComplete();
        return;
    }
    disarmColorBomb();
    sendHelperEvent(HelperEvent::USE_HELPER, SNOW_CANNON);
    sendHelperEvent(HelperEvent::HELPER_USED, SNOW_CANNON);
    // Placed by the object's own position, as this booster is not given the tapped cell.
    sendScore(ScoreEvent::USED_BOOSTER4, touched->x(), touched->y() + SCORE_OFFSET_Y);
    platform::LifetimeRef alive = _lifetime.ref();
    // The run stays open until the cannon reports back, so the panel, the flag and the signal wait
    // for it. The lifetime is tested first because the callback belongs to the cannon and not to
    // the tweener, which would drop it by itself.
    _snowCannon->fire(snowCannonTargets(touched->objectColor()), [this, alive] {
        if (!alive.alive())
            return;
        enableHelpersPanel();
        Context::gameModel().setIsBoosterColorBombInGameUsed(true);
        onProcessBoostersInGameComplete();
    });
}

// Every object of the colour at rest on the board, in reading order from the
// row the cubes fall away from.
std::vector<GameObjectPtr> BoosterManager::snowCannonTargets(int32_t color) {
    std::vector<GameObjectPtr> targets = GameFieldView::getAllObjectsByColor(color);
    // Looked up once, ahead of the sort, instead of in each comparison.
    const bool bottomFirst = antigravityLevel();
    std::stable_sort(
        targets.begin(), targets.end(), [bottomFirst](const GameObjectPtr& a, const GameObjectPtr& b) {
            // For cells (2, 0), (0, 1) and (1, 0) the order is (1, 0), (2, 0), (0, 1); with
            // antigravity it is (0, 1), (1, 0), (2, 0). Columns run left to right either way.
            if (a->getCellY() != b->getCellY())
                return bottomFirst ? a->getCellY() > b->getCellY() : a->getCellY() < b->getCellY();
            return a->getCellX() < b->getCellX();
        });
    return targets;
}

// Falling runs again from the next frame.
void BoosterManager::onProcessBoostersInGameComplete() {
    // The engine is woken first because endRun signals, and a listener may already begin the next
    // stage.
    GameController::pingEngine();
    endRun();
}

// --- End -----------------------------------------------------------------------------------------

void BoosterManager::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    // Ended before anything is cleared, so that pending landings and hammer strikes cannot run
    // against a half-disposed manager.
    _lifetime.end();
    _completion.dispose();
    _snowCannon->dispose();
    // A run cut short lets go of its hold here, unless a new board has reset
    // the count since.
    if (_holding && _board.alive())
        PhysicsManager::setForcePause(false);
    _holding = false;
    _busyCells.clear();
    // The queue is static, so disposing one manager also drops names chosen for the next; fill it
    // only after the old manager has gone.
    selectedBoosters.clear();
    _gameFieldView = nullptr;
}

}  // namespace dromly

/*
 * Turns pointer events over one level into moves, hover highlights and booster previews, and owns
 * the engine that carries the moves out. A touch goes from stage point to cell, then to the
 * preview when hovering or to the engine when pressed. Construction sets up layers, engine and
 * listeners, while createCubes() fills the level and starts play. The hovered object and the pause
 * flag are static state of the engine's class, so they aren't kept per board.
 */
#include "single/view/game/Board.h"

#include <cmath>

#include "core/managers/LayersManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/game/Frame.h"
#include "single/view/game/RigSystemRateView.h"
#include "single/view/game/RigSystemView.h"

namespace dromly {

namespace {

constexpr float CELL = float(GameConsts::BLOCK_SIZE * GameConsts::MOBILE_SCALE);
// How far an object of the top row stands out over its cell's top edge.
constexpr float OBJECT_OVERHANG = float(GameConsts::BLOCK_SIZE) / 8;
const std::string EXTRA_MOVES = "extraMoves";
const std::string MOVES_BONUS = "movesBonus";
constexpr float RIG_VIEWS_Y = 100;
constexpr float RIG_SYSTEM_VIEW_X = 250;

}  // namespace

Board::Board(std::shared_ptr<const LevelVO> level, std::shared_ptr<Frame> frame)
    : _levelVO(std::move(level)),
      _frame(std::move(frame)),
      _layerGameObjects(std::make_shared<platform::Sprite>()),
      _layerGameCharacters(std::make_shared<platform::Sprite>()) {
    addChild(_layerGameObjects);
    addChild(_layerGameCharacters);
    if (RigSystemManager::isRigSystemEnabled())
        createRigSystemViews();
    _gameController = std::make_unique<GameController>();
    RigSystemManager::selectRigMode();
    listen(true);
}

Board::~Board() {
    listen(false);
}

void Board::listen(bool add) {
    // The context may already be gone when the destructor runs; the board's own touch listener is
    // then still removed.
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (add) {
        if (bus) {
            bus->addEventListener(HelperEvent::ACTIVATE_HELPER, this, &Board::onActivateHelper);
            bus->addEventListener(HelperEvent::USE_HELPER, this, &Board::onUseHelper);
        }
        addEventListener(platform::TouchEvent::TOUCH, this, &Board::onTouch);
        return;
    }
    if (bus) {
        bus->removeEventListener(HelperEvent::ACTIVATE_HELPER, this, &Board::onActivateHelper);
        bus->removeEventListener(HelperEvent::USE_HELPER, this, &Board::onUseHelper);
    }
    removeEventListener(platform::TouchEvent::TOUCH, this, &Board::onTouch);
}

const FramePieces::Layout& Board::levelData() const {
    return _levelVO->layout();
}

void Board::createCubes() {
    GameModel& model = Context::gameModel();
    // Nothing is built unless the game model says a game is being played, nor after dispose() has
    // dropped the engine.
    if (!model.playing() || !_gameController)
        return;
    // The levels model's entry for this number is preferred, and the board's own level is the
    // fallback when it returns none. levelData() still answers from the board's own.
    std::shared_ptr<const LevelVO> level = Context::levelsModel().getLevel(_levelVO->number());
    if (!level)
        level = _levelVO;
    _gameController->generateLevel(*level, _layerGameObjects, _layerGameCharacters);
    // Set before the engine starts, so the first drops are already clipped.
    clipObjectsToFrame();
    if (BoosterPreview::isOn() && _frame)
        _preview.build(_frame->getBounds(_frame.get()));
    _gameController->startGame();
}

// The objects show only over the board: a cube that drops in from above the
// board comes out from under the frame's top edge instead of from the sky.
void Board::clipObjectsToFrame() {
    if (!_frame)
        return;
    platform::Rectangle area = _frame->getBounds(_frame.get());
    const float top = -OBJECT_OVERHANG;
    // bottom() needs the old y, so the height comes first. A frame with y = -20 and height 600
    // ends at 580; with a top of -8 the new height is 588.
    area.height = area.bottom() - top;
    area.y = top;
    _layerGameObjects->setClipRect(area);
}

void Board::startPreLevelBoosters() {
    if (_gameController)
        _gameController->startPreLevelBoosters();
}

void Board::pause() {
    GameController::setIsPaused(true);
}

void Board::resume() {
    GameController::setIsPaused(false);
}

std::vector<platform::Rectangle> Board::getBoardBubbles() const {
    GameFieldView* registry = _gameController ? GameController::getGameFieldView() : nullptr;
    return registry ? registry->getAllCellBubbles() : std::vector<platform::Rectangle>{};
}

platform::Point Board::touchedCell(const platform::Point& stagePoint, const platform::Point& origin,
                                   float scale) {
    const platform::Point point = touchGridPoint(stagePoint, origin, scale);
    // floor, not a cast: with a 64-unit cell, x = -10 gives column -1, where a cast would give 0
    // and count the point as on the board.
    return {std::floor(point.x / CELL), std::floor(point.y / CELL)};
}

// The inverse of touchedCell(): the shift it subtracts is added here, inside the scale, so
// touching the returned point gives back the same cell.
platform::Point Board::cellCentre(const platform::Point& cell, const platform::Point& origin, float scale) {
    return {origin.x + (cell.x + 0.5f) * CELL * scale,
            origin.y + (BoosterPreview::TOUCH_SHIFT + (cell.y + 0.5f) * CELL) * scale};
}

// In board units, on the touch grid that lies a little below the cells.
platform::Point Board::touchGridPoint(const platform::Point& stagePoint, const platform::Point& origin,
                                      float scale) {
    return {(stagePoint.x - origin.x) / scale,
            (stagePoint.y - origin.y) / scale - BoosterPreview::TOUCH_SHIFT};
}

void Board::onTouch(platform::TouchEvent& event) {
    // Clearing the last preview and hover object before the early returns means a pointer that
    // left the board, or a game that ended, leaves neither behind.
    const bool previewOn = BoosterPreview::isOn();
    if (previewOn)
        _preview.hideSweeps();
    GameController::setHoverObject(nullptr);
    GameController::setHoverObjectColor(GameConsts::OBJECT_COLOR_NONE);
    if (!Context::gameModel().playing())
        return;
    std::optional<platform::Touch> touch = event.getTouch(*this);
    if (!touch)
        return;
    const platform::Point& origin = GameConsts::GAME_FIELD_INIT_POINT;
    const auto scale = float(GameConsts::GAME_FIELD_SCALE);
    const platform::Point stagePoint(touch->globalX(), touch->globalY());
    const platform::Point cell = touchedCell(stagePoint, origin, scale);
    if (previewOn && touch->phase() == platform::TouchPhase::Hover)
        hover(cell, touchGridPoint(stagePoint, origin, scale));
    // Stored only after hover(), which needs the previous cell to decide on a sound. The delayed
    // check then reads this value to see where the pointer rests.
    _prevTouchedCell = cell;
    if (touch->phase() == platform::TouchPhase::Began)
        tryMove(cell);
}

void Board::hover(const platform::Point& cell, const platform::Point& boardPoint) {
    const std::optional<std::string>& helper = Context::gameModel().activeHelper();
    if (helper && _preview.built()) {
        // The callback runs after a delay, when the board may be gone, so it asks the lifetime
        // before reading the member. An empty answer means no sound.
        platform::LifetimeRef alive = lifetime();
        _preview.preview(*helper, cell, boardPoint, previewGeometry(), _prevTouchedCell,
                         [this, alive]() -> std::optional<platform::Point> {
                             return alive.alive() ? _prevTouchedCell : std::nullopt;
                         });
    }
    GameFieldView* registry = GameController::getGameFieldView();
    // Off-board cells reach this point too, since touchedCell() doesn't limit its result; they
    // publish nothing, and onTouch() has already cleared the old object.
    if (!registry || !GameFieldView::isGameFieldCellPoint(cell))
        return;
    if (GameObjectPtr object = registry->getTouchedObject(cell)) {
        GameController::setHoverObject(object);
        GameController::setHoverObjectColor(object->objectColor());
    }
}

// Taken afresh for each preview, so a changed field origin or scale is used at once.
BoosterPreview::Geometry Board::previewGeometry() const {
    BoosterPreview::Geometry geometry;
    geometry.columns = GameFieldView::gameFieldColumns();
    geometry.rows = GameFieldView::gameFieldRows();
    if (_frame)
        geometry.frameBounds = _frame->getBounds(_frame.get());
    geometry.origin = GameConsts::GAME_FIELD_INIT_POINT;
    geometry.scale = float(GameConsts::GAME_FIELD_SCALE);
    return geometry;
}

// The engine's gate is asked first, and a refused press is dropped rather than kept for later.
void Board::tryMove(const platform::Point& cell) {
    if (!_gameController || !_gameController->canProcessObjects(cell))
        return;
    _gameController->processObjects(cell);
}

void Board::onActivateHelper(platform::Event& event) {
    auto* helperEvent = dynamic_cast<HelperEvent*>(&event);
    if (!helperEvent || !helperEvent->helper())
        return;
    const std::string& name = *helperEvent->helper();
    // These act at once and arm nothing.
    if (name == EXTRA_MOVES || name == MOVES_BONUS) {
        Context::gameModel().setActiveHelper(std::nullopt);
        Context::helpersModel().setIsAnyHelperUsed(true);
    }
}

void Board::onUseHelper(platform::Event& event) {
    auto* helperEvent = dynamic_cast<HelperEvent*>(&event);
    if (!helperEvent || !helperEvent->helper())
        return;
    // The hammer is disarmed when it is spent.
    if (_preview.onUseHelper(*helperEvent->helper()))
        Context::gameModel().setActiveHelper(std::nullopt);
}

// The statistics panel runs the difficulty update on every settled board,
// so it exists whenever the system is on; the rate panel stands to its left.
void Board::createRigSystemViews() {
    _rigSystemRateView = std::make_shared<RigSystemRateView>();
    _rigSystemRateView->setY(RIG_VIEWS_Y);
    _rigSystemRateView->setVisible(false);
    _rigSystemView = std::make_shared<RigSystemView>();
    _rigSystemView->setX(RIG_SYSTEM_VIEW_X);
    _rigSystemView->setY(RIG_VIEWS_Y);
    _rigSystemView->setVisible(false);
    if (!Context::hasInstance())
        return;
    Context::layersManager().addChild(_rigSystemRateView, LayersManager::STATS_LAYER);
    Context::layersManager().addChild(_rigSystemView, LayersManager::STATS_LAYER);
}

// Listeners go first so no event reaches a board half taken apart. The statistics panels hang on a
// shared layer, not under the board, so removeChildren() misses them and they are removed by hand.
// The engine is disposed before the board lets go of its layers, and a second call returns at
// once.
void Board::dispose() {
    if (disposed())
        return;
    listen(false);
    _preview.dispose();
    removeChildren(0, -1, true);
    for (const platform::SpritePtr& view :
         {platform::SpritePtr(_rigSystemView), platform::SpritePtr(_rigSystemRateView)}) {
        if (!view)
            continue;
        view->removeFromParent();
        view->dispose();
    }
    _rigSystemView.reset();
    _rigSystemRateView.reset();
    if (_gameController)
        _gameController->dispose();
    _gameController.reset();
    _layerGameObjects.reset();
    _layerGameCharacters.reset();
    _frame.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

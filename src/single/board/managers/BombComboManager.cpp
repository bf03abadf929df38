#include "single/board/managers/BombComboManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/managers/LayersManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/MathUtil.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GateHold.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

namespace {

using Id = GameObjectId;
using Objects = BombComboManager::Objects;

constexpr double CELL = GameConsts::BLOCK_SIZE;
// Blast clips stand a little below the cell's geometric centre.
constexpr double CENTRE_X = GameConsts::BLOCK_SIZE_2;
constexpr double CENTRE_Y = GameConsts::BLOCK_SIZE_2 + 8;
// Seconds the row and column blasts take across 18 cells, at one cell per
// 40 ms; the cross takes the diagonal of that.
constexpr double LINE_TIME = 0.04 * GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
const double CROSS_TIME = LINE_TIME * std::sqrt(2.0);
constexpr double BULLET_DISTANCE = CELL * GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
constexpr double AREA_TIME = 0.5;
constexpr double COLOR_EXPLOSION_TIME = 1;
constexpr double RAY_LEAD = GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC;
constexpr int32_t COLOR_TARGET_DELAY = static_cast<int32_t>(GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC * 1000);
constexpr double COLOR_TARGET_SPREAD = GameConsts::COLOR_BOMB_EFFECT_DELAY_DELTA_SEC * 1000;
// Falling waits while the colour bomb's targets go.
constexpr double COLOR_PAUSE_TIME =
    GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC + GameConsts::COLOR_BOMB_EFFECT_DELAY_DELTA_SEC;
// The build-up of a combination: the group is pulled in for this long.
constexpr double SUCK_IN_TIME = 0.5;
constexpr double COMBO_REMOVAL_TIME = 0.77;
constexpr double COMBO_CIRCLE_TIME = 0.4;
constexpr double GROW_START_SCALE = 0.33;
constexpr double GROW_HOLD = 0.3;
constexpr double WIDE_AREA = 5.0 / 3.0;
constexpr double SHOCK_WAVE_SCALE = 15;
constexpr double LINE_COMBO_SCALE = 3;
constexpr double LINE_COMBO_WIDTH = 2;
constexpr double LINE_COMBO_BULLET_X = -80;
constexpr double LINE_COMBO_BULLET_Y = -112;
constexpr int64_t BEAM_TICKS = static_cast<int64_t>(BombComboManager::CB_COMBO_DELAY_BETWEEN_BEAMS * 1000);
constexpr double BEAM_FLIGHT = 0.3;
constexpr double BEAM_BULLET_START_SCALE = 1;
constexpr double BEAM_EXTRA_WAIT = 0.2;
constexpr double BEAM_CUBE_REMOVAL_TIME = 1;
// After the beams the colour's other objects go, and falling waits, this long.
constexpr double BEAM_HOLD_TIME = 1.7;
constexpr double MEGA_STEP = 0.04;
constexpr double MEGA_EXPLOSION_LEAD = 0.2;

const std::string ROW_TRACE = "dy_row_bomb_trace";
const std::string COLUMN_TRACE = "dy_column_bomb_trace";
const std::string CROSS_TRACE = "dy_cross_bomb_trace";
const std::string ROW_BULLET_RIGHT = "dy_bullet_row_bomb_right";
const std::string ROW_BULLET_LEFT = "dy_bullet_row_bomb_left";
const std::string COLUMN_BULLET_BOTTOM = "dy_bullet_column_bomb_bottom";
const std::string COLUMN_BULLET_TOP = "dy_bullet_column_bomb_top";
const std::string CROSS_BULLET = "dy_bullet_cross_bomb_common";
const std::string ROW_EXPLOSION = "dy_row_bomb_explosion";
const std::string COLUMN_EXPLOSION = "dy_column_bomb_explosion";
const std::string AREA_EXPLOSION = "dy_area_bomb_explosion";
const std::string CROSS_EXPLOSION = "dy_cross_bomb_explosion";
const std::string COLOR_EXPLOSION = "dy_color_bomb_explosion";

BoardEffects::Layer overlay() {
    return Context::hasInstance() ? Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER)
                                  : nullptr;
}

void playSound(const std::string& name) {
    if (Context::hasInstance())
        Context::soundsManager().playSound(name);
}

double radians(double degrees) {
    return degrees * MathUtil::PI / 180;
}

bool isChameleonOf(const AbstractGameObject& object, int32_t color) {
    return GameConsts::isChameleonCube(object.objectType()) && object.objectColor() == color;
}

bool isPlainCubeOf(const AbstractGameObject& object, int32_t color) {
    return GameConsts::isRegularCube(object.objectType()) && object.objectColor() == color;
}

// Every cell's occupant, rows from the top and each row from the left.
template <class Visit>
void walkBoard(Visit visit) {
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
            visit(column, row, GameFieldView::getObjectFromCell(column, row));
    }
}

bool isHoleObject(const GameObjectPtr& object) {
    return object && GameConsts::isHole(object->objectType());
}

}  // namespace

BombComboManager::BombComboManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}

std::string BombComboManager::explodeSound(int32_t bombColor) {
    return "bombExplode_" + GameConsts::colorWord(bombColor);
}

// --- One cell of a pattern ---------------------------------------------------------------

void BombComboManager::reachCell(BombManager& bombs, int32_t x, int32_t y, int64_t tick, bool isOrigin,
                                 bool chain, Objects& setOff) {
    if (!GameFieldView::isGameFieldCell(x, y))
        return;
    GameObjectPtr object = GameFieldView::getObjectFromCell(x, y);
    if (!object) {
        bombs.addJellyToExplodeVisual(x, y, tick);
        return;
    }
    if (chain && !isOrigin && object->asBomb()) {
        BombManager::checkAndPushBomb(setOff, object, tick);
        return;
    }
    bombs.addObjectToExplodeVisual(object, tick);
}

Objects BombComboManager::runChained(Objects setOff, bool chain) {
    if (chain)
        explodeBombsArray(setOff);
    return setOff;
}

// --- The patterns --------------------------------------------------------------------------

Objects BombComboManager::explodeCellCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain) {
    Objects setOff;
    if (BombManager* bombs = GameController::getBombManager())
        reachCell(*bombs, x, y, tick, false, chain, setOff);
    return setOff;
}

Objects BombComboManager::explodeColumnCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                    int32_t size, int32_t tickStep) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs || x < 0 || x >= GameFieldView::gameFieldColumns())
        return setOff;
    const int64_t step = tickStep != 0 ? tickStep : SPEED_TICKS;
    const int32_t lastRow = GameFieldView::gameFieldRows() - 1;
    int64_t t = tick;
    for (int32_t row = y; row <= std::min(y + size, lastRow); ++row) {
        reachCell(*bombs, x, row, t, row == y, chain, setOff);
        if (row > y)
            t += step;
    }
    t = tick;
    for (int32_t row = y - 1; row >= std::max(y - size, 0); --row) {
        // A cube above the blast must not fall into the cleared cells
        // before its own time.
        if (GameObjectPtr object = GameFieldView::getObjectFromCell(x, row); object && object->asBlock())
            object->setIsFixed(true);
        reachCell(*bombs, x, row, t, false, chain, setOff);
        t += step;
    }
    return setOff;
}

// The right-hand cell of a ship is passed over: a row hits a ship once,
// through its left-hand cell.
Objects BombComboManager::explodeRowCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                 int32_t size, int32_t tickStep) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    const int64_t step = tickStep != 0 ? tickStep : SPEED_TICKS;
    const int32_t lastColumn = GameFieldView::gameFieldColumns() - 1;
    auto isShipPart = [y](int32_t column) {
        GameObjectPtr object = GameFieldView::getObjectFromCell(column, y);
        return object && GameBoardManager::isBodyPartOfShip(*object);
    };
    int64_t t = tick;
    for (int32_t column = x; column <= std::min(x + size, lastColumn); ++column) {
        if (isShipPart(column)) {
            t += step;
            continue;
        }
        reachCell(*bombs, column, y, t, column == x, chain, setOff);
        if (column > x)
            t += step;
    }
    t = tick;
    for (int32_t column = x - 1; column >= std::max(x - size, 0); --column) {
        if (!isShipPart(column))
            reachCell(*bombs, column, y, t, false, chain, setOff);
        t += step;
    }
    return setOff;
}

Objects BombComboManager::explodeAreaCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                  int32_t size) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    for (int32_t row = y - size; row <= y + size; ++row) {
        for (int32_t column = x - size; column <= x + size; ++column) {
            if (!GameFieldView::isGameFieldCell(column, row))
                continue;
            // The ship's other cell lies outside the square only at its left edge.
            GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            if (object && column != x - size && GameBoardManager::isBodyPartOfShip(*object))
                continue;
            const int32_t ring = std::max(std::abs(row - y), std::abs(column - x));
            reachCell(*bombs, column, row, tick + SPEED_TICKS * ring, row == y && column == x, chain, setOff);
        }
    }
    return setOff;
}

Objects BombComboManager::explodeCrossCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    reachCell(*bombs, x, y, tick, true, chain, setOff);
    static constexpr std::array<std::array<int32_t, 2>, 4> RAYS = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    for (int32_t distance = 1;; ++distance) {
        bool anyOnBoard = false;
        const int64_t t = tick + static_cast<int64_t>(distance - 1) * DIAGONAL_SPEED_TICKS;
        for (const auto& ray : RAYS) {
            const int32_t column = x + ray[0] * distance;
            const int32_t row = y + ray[1] * distance;
            if (!GameFieldView::isGameFieldCell(column, row))
                continue;
            anyOnBoard = true;
            reachCell(*bombs, column, row, t, false, chain, setOff);
        }
        if (!anyOnBoard)
            break;
    }
    return setOff;
}

Objects BombComboManager::explodeColorCollectBombs(int32_t x, int32_t y, int32_t objectColor, int64_t tick,
                                                   bool chain) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    GameObjectPtr origin = GameFieldView::getObjectFromCell(x, y);
    if (origin && origin->objectType() == Id::OBJECT_BOMB_COLOR_BOMB)
        bombs->addObjectToExplodeVisual(origin, tick);
    GateHold::holdFor({.forcePause = true, .dirtyCounter = true}, COLOR_PAUSE_TIME);
    walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
        if (!object || object->objectColor() != objectColor)
            return;
        const auto spread = static_cast<int64_t>(std::floor(MathUtil::randomNumber(0, COLOR_TARGET_SPREAD)));
        const int64_t t = tick + COLOR_TARGET_DELAY + spread;
        if (chain && object->asBomb())
            BombManager::checkAndPushBomb(setOff, object, t);
        else
            bombs->addObjectToExplodeVisual(object, t);
    });
    return setOff;
}

void BombComboManager::explodeCell(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain) {
    runChained(explodeCellCollectBombs(x, y, bombColor, tick, chain), chain);
}
void BombComboManager::explodeColumn(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                     int32_t size, int32_t tickStep) {
    runChained(explodeColumnCollectBombs(x, y, bombColor, tick, chain, size, tickStep), chain);
}
void BombComboManager::explodeRow(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                  int32_t size, int32_t tickStep) {
    runChained(explodeRowCollectBombs(x, y, bombColor, tick, chain, size, tickStep), chain);
}
void BombComboManager::explodeArea(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                   int32_t size) {
    runChained(explodeAreaCollectBombs(x, y, bombColor, tick, chain, size), chain);
}
void BombComboManager::explodeCross(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain) {
    runChained(explodeCrossCollectBombs(x, y, bombColor, tick, chain), chain);
}
void BombComboManager::explodeColor(int32_t x, int32_t y, int32_t objectColor, int64_t tick, bool chain) {
    runChained(explodeColorCollectBombs(x, y, objectColor, tick, chain), chain);
}

Objects BombComboManager::explodeBombPatternCollectBombs(AbstractBomb& bomb, int64_t tick) {
    const int32_t x = bomb.getCellX();
    const int32_t y = bomb.getCellY();
    const int32_t color = bomb.bombColor();
    switch (bomb.objectType()) {
        case Id::OBJECT_BOMB_ROW_BOMB:
            return explodeRowCollectBombs(x, y, color, tick);
        case Id::OBJECT_BOMB_COLUMN_BOMB:
            return explodeColumnCollectBombs(x, y, color, tick);
        case Id::OBJECT_BOMB_CROSS_BOMB:
            return explodeCrossCollectBombs(x, y, color, tick);
        case Id::OBJECT_BOMB_AREA_BOMB:
            return explodeAreaCollectBombs(x, y, color, tick);
        case Id::OBJECT_BOMB_COLOR_BOMB:
            return explodeColorCollectBombs(x, y, GameConsts::OBJECT_COLOR_PURPLE, tick);
        default:
            return {};
    }
}

// Each bomb's own due time is cleared first, so that its pattern schedules
// its own cell afresh at that time.
void BombComboManager::explodeBombsArray(Objects bombs) {
    for (std::size_t next = 0; next < bombs.size(); ++next) {
        const GameObjectPtr bomb = bombs[next];
        AbstractBomb* setOff = bomb->asBomb();
        const auto due = static_cast<int64_t>(bomb->explodeTick());
        bomb->setExplodeTick(0);
        Objects more = explodeBombPatternCollectBombs(*setOff, due);
        bombs.insert(bombs.end(), more.begin(), more.end());
    }
}

// --- Blast pictures ------------------------------------------------------------------------

void BombComboManager::explodeRowVisual(int32_t x, int32_t y) {
    const double px = x * CELL;
    const double py = y * CELL;
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playRowBombTraceAnimation(ROW_TRACE, px + CENTRE_X, py + CENTRE_Y, layer, LINE_TIME,
                                                GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS, 1);
    GameBoardManager::playRowBombBullet(ROW_BULLET_RIGHT, px, py, px + BULLET_DISTANCE, layer, LINE_TIME);
    GameBoardManager::playRowBombBullet(ROW_BULLET_LEFT, px, py, px - BULLET_DISTANCE, layer, LINE_TIME);
    GameBoardManager::playBombExplodeAnimation(ROW_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, layer, LINE_TIME);
    playSound(explodeSound(GameConsts::OBJECT_COLOR_BLUE));
}

void BombComboManager::explodeColumnVisual(int32_t x, int32_t y) {
    const double px = x * CELL;
    const double py = y * CELL;
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playColumnBombTraceAnimation(COLUMN_TRACE, px + CENTRE_X, py + CENTRE_Y, layer,
                                                   LINE_TIME, 1, GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS);
    GameBoardManager::playColumnBombBullet(COLUMN_BULLET_BOTTOM, px, py, py + BULLET_DISTANCE, layer,
                                           LINE_TIME);
    GameBoardManager::playColumnBombBullet(COLUMN_BULLET_TOP, px, py, py - BULLET_DISTANCE, layer, LINE_TIME);
    GameBoardManager::playBombExplodeAnimation(COLUMN_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, layer,
                                               LINE_TIME);
    playSound(explodeSound(GameConsts::OBJECT_COLOR_RED));
}

void BombComboManager::explodeAreaVisual(int32_t x, int32_t y, double scaleX, double scaleY) {
    GameBoardManager::playBombExplodeAnimation(AREA_EXPLOSION, x * CELL + CENTRE_X, y * CELL + CENTRE_Y,
                                               overlay(), AREA_TIME, scaleX, scaleY);
    playSound(explodeSound(GameConsts::OBJECT_COLOR_GREEN));
}

// The bullets start a quarter cell from the geometric centre towards their
// direction and fly 18 cells further.
void BombComboManager::explodeCrossVisual(int32_t x, int32_t y, bool snowflake) {
    struct Ray {
        double dx;
        double dy;
        double degrees;
    };
    static constexpr std::array<Ray, 4> DIAGONALS = {
        {{-1, -1, -45}, {1, -1, 45}, {-1, 1, -135}, {1, 1, 135}}};
    static constexpr std::array<Ray, 4> STRAIGHT = {{{0, -1, 0}, {1, 0, 90}, {-1, 0, -90}, {0, 1, 180}}};
    const double px = x * CELL;
    const double py = y * CELL;
    BoardEffects::Layer layer = overlay();
    const double traceLength = 22;
    GameBoardManager::playCrossBombTraceAnimation(CROSS_TRACE, px + CENTRE_X, py + CENTRE_Y, layer,
                                                  CROSS_TIME, traceLength, 1, radians(45));
    GameBoardManager::playCrossBombTraceAnimation(CROSS_TRACE, px + CENTRE_X, py + CENTRE_Y, layer,
                                                  CROSS_TIME, traceLength, 1, radians(-45));
    if (snowflake) {
        GameBoardManager::playCrossBombTraceAnimation(CROSS_TRACE, px + CENTRE_X, py + CENTRE_Y, layer,
                                                      CROSS_TIME, traceLength, 1, 0);
        GameBoardManager::playCrossBombTraceAnimation(CROSS_TRACE, px + CENTRE_X, py + CENTRE_Y, layer,
                                                      CROSS_TIME, traceLength, 1, radians(90));
    }
    auto shoot = [&](const Ray& ray) {
        const double startX = px + GameConsts::BLOCK_SIZE_2 + ray.dx * GameConsts::BLOCK_SIZE_4;
        const double startY = py + GameConsts::BLOCK_SIZE_2 + ray.dy * GameConsts::BLOCK_SIZE_4;
        GameBoardManager::playCrossBombBullet(CROSS_BULLET, startX, startY, startX + ray.dx * BULLET_DISTANCE,
                                              startY + ray.dy * BULLET_DISTANCE, layer, CROSS_TIME, 1, 1,
                                              radians(ray.degrees));
    };
    for (const Ray& ray : DIAGONALS)
        shoot(ray);
    if (snowflake) {
        for (const Ray& ray : STRAIGHT)
            shoot(ray);
    }
    GameBoardManager::playBombExplodeAnimation(CROSS_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, layer,
                                               CROSS_TIME);
    playSound(explodeSound(GameConsts::OBJECT_COLOR_YELLOW));
}

void BombComboManager::explodeColorBombVisual(int32_t x, int32_t y, int32_t objectColor) {
    BoardEffects::Layer layer = overlay();
    const double now = static_cast<double>(GameController::tick());
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (!object || !object->isOnBoard() || !object->isBeforeExplode() ||
            object->isBlockedForInteraction())
            continue;
        if (objectColor != GameConsts::OBJECT_COLOR_NONE && object->objectColor() != objectColor)
            continue;
        const double delay = std::max(0.0, (object->explodeTick() - now) / 1000 - RAY_LEAD);
        GameBoardManager::playColorBombRay(object->x() + CENTRE_X, object->y() + CENTRE_Y, layer, delay,
                                           true);
    }
    GameBoardManager::playBombExplodeAnimation(COLOR_EXPLOSION, x * CELL + CENTRE_X, y * CELL + CENTRE_Y,
                                               layer, COLOR_EXPLOSION_TIME);
    playSound(explodeSound(GameConsts::OBJECT_COLOR_PURPLE));
}

// --- Combinations: choosing ------------------------------------------------------------------

bool BombComboManager::processCombo(const GameObjectPtr& tapped) {
    if (!_gameFieldView || !tapped || !tapped->asBomb())
        return false;
    const Objects group = _gameFieldView->getBombsRecursive(tapped->cellPosition());
    if (group.size() < 2)
        return false;
    const Combination combination = getBombCombinationNumber(*tapped->asBomb(), group);
    Objects cubesToBombs;
    precalculateCombo(tapped, group, combination, cubesToBombs);
    processComboVisual(tapped, group, combination, cubesToBombs);
    return true;
}

BombComboManager::Combination BombComboManager::getBombCombinationNumber(AbstractBomb& tapped,
                                                                         const Objects& group) {
    Combination combination{0, tapped.bombColor()};
    const auto tappedIndex = static_cast<std::size_t>(tapped.indexForPriorityTable());
    int32_t bestPriority = 0;
    for (const GameObjectPtr& member : group) {
        AbstractBomb* partner = member ? member->asBomb() : nullptr;
        if (!partner || partner == &tapped)
            continue;
        const auto partnerIndex = static_cast<std::size_t>(partner->indexForPriorityTable());
        if (tappedIndex >= BOMB_COMBINATION_TABLE.size() || partnerIndex >= BOMB_COMBINATION_TABLE.size())
            continue;
        const int32_t priority = BOMB_COMBINATION_PRIORITY_TABLE[tappedIndex][partnerIndex];
        if (priority <= bestPriority)
            continue;
        bestPriority = priority;
        combination.combinationNo = BOMB_COMBINATION_TABLE[tappedIndex][partnerIndex];
        if (tapped.objectType() == Id::OBJECT_BOMB_COLOR_BOMB)
            combination.combinationColor = partner->bombColor();
    }
    return combination;
}

bool BombComboManager::isColorBombCombination(int32_t combinationNo) {
    const auto& list = COLOR_BOMB_COMBINATION_INDEXES;
    return std::find(list.begin(), list.end(), combinationNo) != list.end();
}

namespace {

bool isTripleLine(int32_t combinationNo) {
    return combinationNo == 1 || combinationNo == 6;
}

bool hasGrowClip(int32_t combinationNo) {
    return isTripleLine(combinationNo) || combinationNo == 10;
}

const std::string& growClip(int32_t combinationNo) {
    if (combinationNo == 1)
        return GameConsts::COLUMN_BOMB_3X_ASSET_NAME;
    if (combinationNo == 6)
        return GameConsts::ROW_BOMB_3X_ASSET_NAME;
    return GameConsts::AREA_BOMB_3X_ASSET_NAME;
}

}  // namespace

double BombComboManager::comboCircleTime(int32_t combinationNo) {
    if (isColorBombCombination(combinationNo) || hasGrowClip(combinationNo))
        return 0;
    return COMBO_CIRCLE_TIME;
}

double BombComboManager::comboEffectTime(int32_t combinationNo) {
    return SUCK_IN_TIME + comboCircleTime(combinationNo) +
           (isTripleLine(combinationNo) ? RR_CC_COMBO_DELAY_BEFORE_EXPLODE : 0);
}

int64_t BombComboManager::comboStartOffset(int32_t combinationNo) {
    int64_t offset =
        static_cast<int64_t>(std::lround(1000 * (SUCK_IN_TIME + comboCircleTime(combinationNo))));
    if (isTripleLine(combinationNo))
        offset += static_cast<int64_t>(std::lround(1000 * RR_CC_COMBO_DELAY_BEFORE_EXPLODE));
    if (isColorBombCombination(combinationNo))
        offset += 1200;
    if (combinationNo == MEGA_COMBINATION)
        offset += 1000;
    return offset;
}

// --- Combinations: the schedule ----------------------------------------------------------------

void BombComboManager::precalculateCombo(const GameObjectPtr& tapped, const Objects& group,
                                         const Combination& combination, Objects& cubesToBombs) {
    for (const GameObjectPtr& member : group)
        BombManager::markActivated(*member->asBomb());
    const int32_t x = tapped->getCellX();
    const int32_t y = tapped->getCellY();
    const int32_t color = combination.combinationColor;
    const int64_t t = GameController::tick() + comboStartOffset(combination.combinationNo);
    switch (combination.combinationNo) {
        case 1:
            for (int32_t column = x - 1; column <= x + 1; ++column)
                explodeColumn(column, y, color, t);
            break;
        case 2:
            explodeColumn(x, y, color, t);
            explodeRow(x, y, color, t);
            break;
        case 3:
            explodeColumn(x, y, color, t);
            explodeColumn(x - 1, y, color, t, true, 2);
            explodeColumn(x + 1, y, color, t, true, 2);
            break;
        case 4:
            explodeCross(x, y, color, t);
            explodeColumn(x, y, color, t);
            break;
        case 6:
            for (int32_t row = y - 1; row <= y + 1; ++row)
                explodeRow(x, row, color, t);
            break;
        case 7:
            explodeRow(x, y, color, t);
            explodeRow(x, y - 1, color, t, true, 2);
            explodeRow(x, y + 1, color, t, true, 2);
            break;
        case 8:
            explodeCross(x, y, color, t);
            explodeRow(x, y, color, t);
            break;
        case 10:
            explodeArea(x, y, color, t, true, 2);
            break;
        case 11:
            explodeCross(x, y, color, t);
            explodeRow(x, y, color, t, true, 2);
            explodeColumn(x, y, color, t, true, 2);
            break;
        case 13:
            explodeCross(x, y, color, t);
            explodeRow(x, y, color, t);
            explodeColumn(x, y, color, t);
            break;
        case MEGA_COMBINATION:
            explodeColorBombMegaCombo(t);
            break;
        default:
            if (isColorBombCombination(combination.combinationNo))
                explodeColorBombCombo(color, t, cubesToBombs);
            break;
    }
}

// Chameleons of the colour stand in for plain cubes only when there are too
// few of those.
Objects BombComboManager::explodeColorBombComboCollectBombs(int32_t color, int64_t tick,
                                                            Objects& cubesToBombs, bool) {
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return {};
    Objects plain;
    Objects chameleons;
    walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
        if (object && isPlainCubeOf(*object, color))
            plain.push_back(object);
        else if (object && isChameleonOf(*object, color))
            chameleons.push_back(object);
    });
    ArrayUtil::shuffleSource(plain);
    ArrayUtil::shuffleSource(chameleons);
    if (plain.size() < static_cast<std::size_t>(COLOR_BOMB_COMBO_BOMBS_COUNT))
        plain.insert(plain.end(), chameleons.begin(), chameleons.end());
    if (plain.size() > static_cast<std::size_t>(COLOR_BOMB_COMBO_BOMBS_COUNT))
        plain.resize(COLOR_BOMB_COMBO_BOMBS_COUNT);
    cubesToBombs = plain;
    const auto k = static_cast<int64_t>(cubesToBombs.size());
    for (int64_t i = 0; i < k; ++i)
        bombs->addObjectToExplodeVisual(cubesToBombs[static_cast<std::size_t>(i)],
                                        tick + BEAM_TICKS * (i + 1));
    walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
        if (!object || object->objectColor() != color ||
            std::find(cubesToBombs.begin(), cubesToBombs.end(), object) != cubesToBombs.end())
            return;
        const auto spread = static_cast<int64_t>(std::floor(MathUtil::randomNumber(0, COLOR_TARGET_SPREAD)));
        bombs->addObjectToExplodeVisual(object, tick + BEAM_TICKS * (k + 1) + spread);
    });
    return {};
}

void BombComboManager::explodeColorBombCombo(int32_t color, int64_t tick, Objects& cubesToBombs, bool chain) {
    runChained(explodeColorBombComboCollectBombs(color, tick, cubesToBombs, chain), chain);
}

Objects BombComboManager::explodeColorBombMegaComboCollectBombs(int64_t tick, bool chain) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    int64_t t = tick;
    walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        if (object && !isHoleObject(object)) {
            if (chain && object->asBomb())
                BombManager::checkAndPushBomb(setOff, object, t);
            else
                bombs->addObjectToExplodeVisual(object, t);
            t += SPEED_TICKS;
        } else if (!object && GameFieldView::getJellyFromCell(column, row)) {
            bombs->addJellyToExplodeVisual(column, row, t);
            t += SPEED_TICKS;
        }
    });
    return setOff;
}

void BombComboManager::explodeColorBombMegaCombo(int64_t tick, bool chain) {
    runChained(explodeColorBombMegaComboCollectBombs(tick, chain), chain);
}

int32_t BombComboManager::countMegaComboCells() {
    int32_t cells = 0;
    walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        if ((object && !isHoleObject(object)) || (!object && GameFieldView::getJellyFromCell(column, row)))
            ++cells;
    });
    return cells;
}

// --- Combinations: the build-up and the pictures ------------------------------------------------

void BombComboManager::processComboVisual(const GameObjectPtr& tapped, Objects group,
                                          const Combination& combination, const Objects& cubesToBombs) {
    playSound(COMBINE_SOUND);
    const int32_t number = combination.combinationNo;
    const int32_t x = tapped->getCellX();
    const int32_t y = tapped->getCellY();
    const auto pointX = static_cast<int32_t>(tapped->x());
    const auto pointY = static_cast<int32_t>(tapped->y());
    if (hasGrowClip(number)) {
        GameBoardManager::playBombGrowEffect(growClip(number), pointX + CENTRE_X, pointY + CENTRE_Y,
                                             GROW_START_SCALE, 1, SUCK_IN_TIME, GROW_HOLD);
        // The square around the tapped cell is drawn into it too.
        for (int32_t row = y - 1; row <= y + 1; ++row) {
            for (int32_t column = x - 1; column <= x + 1; ++column) {
                if (GameObjectPtr jelly = GameFieldView::getJellyFromCell(column, row))
                    group.push_back(jelly);
                GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
                if ((row != y || column != x) && object && GameConsts::isRegularCube(object->objectType()) &&
                    !object->isDirty() && !object->isBlockedForInteraction())
                    group.push_back(object);
            }
        }
    }
    const double circle = comboCircleTime(number);
    double endDelay = circle + (isTripleLine(number) ? RR_CC_COMBO_DELAY_BEFORE_EXPLODE : 0);
    const double megaWait = number == MEGA_COMBINATION ? MEGA_STEP * countMegaComboCells() : 0;
    for (auto member = group.rbegin(); member != group.rend(); ++member) {
        AbstractGameObject& object = **member;
        object.setDirtyTween(hasGrowClip(number) ? AbstractGameObject::DIRTY_TWEEN_SUCK_IN
                                                 : AbstractGameObject::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        object.setDirtyPointX(pointX);
        object.setDirtyPointY(pointY);
        object.setTimeForDirty(COMBO_REMOVAL_TIME);
        // The tapped colour bomb of two stays in view until its rays are done.
        object.setDirtyTweenEndDelay(*member == tapped && number == MEGA_COMBINATION ? megaWait : endDelay);
        DirtyManager::utilizeObject(*member);
    }
    if (circle > 0)
        BoardRuntime::delayedCall(SUCK_IN_TIME, [pointX, pointY] {
            GameBoardManager::playComboCircleEffect(pointX + CENTRE_X, GameConsts::BLOCK_SIZE_2 + pointY);
        });
    const double effectTime = comboEffectTime(number);
    // Taps wait for the effect; the lock's release outlives the board.
    GateHold::holdFor({.lockBoard = true}, effectTime);
    const platform::Point cell(static_cast<float>(x), static_cast<float>(y));
    BoardRuntime::delayedCall(effectTime, [this, number, cell, combination, cubesToBombs] {
        processComboEffectVisual(number, cell, combination.combinationColor, cubesToBombs);
        ScoreEvent score(ScoreEvent::EXPLODE_BOMB_COMBO,
                         {{"pos", {{"x", cell.x * CELL}, {"y", cell.y * CELL}}}});
        BoardRuntime::send(score);
    });
}

void BombComboManager::playLineComboVisual(bool column, int32_t x, int32_t y) {
    const double px = x * CELL;
    const double py = y * CELL;
    const double cx = px + CENTRE_X;
    const double cy = py + CENTRE_Y;
    const double bulletX = px + LINE_COMBO_BULLET_X;
    const double bulletY = py + LINE_COMBO_BULLET_Y;
    const double length = GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
    BoardEffects::Layer layer = overlay();
    if (column) {
        GameBoardManager::playColumnBombTraceAnimation(COLUMN_TRACE, cx, cy, layer, LINE_TIME,
                                                       LINE_COMBO_WIDTH, length);
        GameBoardManager::playColumnBombBullet(COLUMN_BULLET_BOTTOM, bulletX, bulletY, py + BULLET_DISTANCE,
                                               layer, LINE_TIME, LINE_COMBO_SCALE, LINE_COMBO_SCALE);
        GameBoardManager::playColumnBombBullet(COLUMN_BULLET_TOP, bulletX, bulletY, py - BULLET_DISTANCE,
                                               layer, LINE_TIME, LINE_COMBO_SCALE, LINE_COMBO_SCALE);
    } else {
        GameBoardManager::playRowBombTraceAnimation(ROW_TRACE, cx, cy, layer, LINE_TIME, length,
                                                    LINE_COMBO_WIDTH);
        GameBoardManager::playRowBombBullet(ROW_BULLET_RIGHT, bulletX, bulletY, px + BULLET_DISTANCE, layer,
                                            LINE_TIME, LINE_COMBO_SCALE, LINE_COMBO_SCALE);
        GameBoardManager::playRowBombBullet(ROW_BULLET_LEFT, bulletX, bulletY, px - BULLET_DISTANCE, layer,
                                            LINE_TIME, LINE_COMBO_SCALE, LINE_COMBO_SCALE);
    }
    GameBoardManager::playBombExplodeAnimation(column ? COLUMN_EXPLOSION : ROW_EXPLOSION, cx, cy, layer,
                                               LINE_TIME, LINE_COMBO_SCALE, LINE_COMBO_SCALE);
    playSound(explodeSound(column ? GameConsts::OBJECT_COLOR_RED : GameConsts::OBJECT_COLOR_BLUE));
}

void BombComboManager::processComboEffectVisual(int32_t combinationNo, const platform::Point& cell,
                                                int32_t color, const Objects& cubesToBombs) {
    const auto x = static_cast<int32_t>(cell.x);
    const auto y = static_cast<int32_t>(cell.y);
    switch (combinationNo) {
        case 1:
        case 6:
            playLineComboVisual(combinationNo == 1, x, y);
            break;
        case 2:
            explodeRowVisual(x, y);
            explodeColumnVisual(x, y);
            break;
        case 4:
            explodeColumnVisual(x, y);
            explodeCrossVisual(x, y);
            break;
        case 8:
            explodeRowVisual(x, y);
            explodeCrossVisual(x, y);
            break;
        case 3:
            explodeAreaVisual(x, y, 1, WIDE_AREA);
            explodeColumnVisual(x, y);
            break;
        case 7:
            explodeAreaVisual(x, y, WIDE_AREA, 1);
            explodeRowVisual(x, y);
            break;
        case 11:
            explodeAreaVisual(x, y, WIDE_AREA, WIDE_AREA);
            explodeCrossVisual(x, y);
            break;
        case 10:
            explodeAreaVisual(x, y, WIDE_AREA, WIDE_AREA);
            GameBoardManager::playComboShockWaveEffect(x * CELL + GameConsts::BLOCK_SIZE_2,
                                                       y * CELL + GameConsts::BLOCK_SIZE_2, SHOCK_WAVE_SCALE);
            break;
        case 13:
            explodeCrossVisual(x, y, true);
            break;
        case MEGA_COMBINATION:
            explodeColorBombMegaComboVisual(cell, color);
            break;
        default:
            if (isColorBombCombination(combinationNo))
                doColorBombBeamsComboVisual(cell, color, cubesToBombs);
            break;
    }
}

// One beam per cube, 0.3 s apart: each cube leaves as its beam lands and a
// bomb of the colour's kind takes its cell, to go off once the board rests.
void BombComboManager::doColorBombBeamsComboVisual(const platform::Point& cell, int32_t color,
                                                   const Objects& cubesToBombs) {
    const double px = cell.x * CELL;
    const double py = cell.y * CELL;
    const double beams = CB_COMBO_DELAY_BETWEEN_BEAMS * static_cast<double>(cubesToBombs.size());
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playBombActivateAnimation(GameConsts::COLOR_BOMB_ASSET_NAME, px, py, layer, beams, 1, 1,
                                                true, true);
    const int32_t bombType = GameConsts::BOMBS[static_cast<std::size_t>(color - 1)];
    const double startX = px + GameConsts::BLOCK_SIZE_2;
    const double startY = py + GameConsts::BLOCK_SIZE_2;
    for (std::size_t i = 0; i < cubesToBombs.size(); ++i) {
        const GameObjectPtr& cube = cubesToBombs[i];
        const double lead = CB_COMBO_DELAY_BETWEEN_BEAMS * static_cast<double>(i);
        const double targetX = cube->x() + GameConsts::BLOCK_SIZE_2;
        const double targetY = cube->y() + GameConsts::BLOCK_SIZE_2;
        const double rotation = std::atan2(targetX - startX, -(targetY - startY));
        GameBoardManager::playColorBombBullet(startX, startY, targetX, targetY, layer, BEAM_FLIGHT, 1,
                                              BEAM_BULLET_START_SCALE, rotation, lead);
        cube->setDirtyCreateObjectId(bombType);
        cube->setDirtyCreateObjectExplodeDelay(beams + BEAM_HOLD_TIME - lead + BEAM_EXTRA_WAIT);
        cube->setTimeForDirty(BEAM_CUBE_REMOVAL_TIME);
        BoardRuntime::delayedCall(lead + CB_COMBO_DELAY_BETWEEN_BEAMS,
                                  [cube] { DirtyManager::utilizeObject(cube); });
    }
    const auto x = static_cast<int32_t>(cell.x);
    const auto y = static_cast<int32_t>(cell.y);
    if (cubesToBombs.empty())
        explodeColorBombVisual(x, y, color);
    else
        BoardRuntime::delayedCall(beams, [this, x, y, color] { explodeColorBombVisual(x, y, color); });
    GateHold::holdFor({.lockBoard = true, .forcePause = true, .dirtyCounter = true}, beams + BEAM_HOLD_TIME);
}

// A ray on every object waiting for its blast, one every 40 ms in reading
// order. Falling runs again after a short wait, long before the rays are
// done: what the refill brings in meanwhile is not hit.
void BombComboManager::explodeColorBombMegaComboVisual(const platform::Point& cell, int32_t) {
    const double px = cell.x * CELL;
    const double py = cell.y * CELL;
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playBombActivateAnimation(GameConsts::COLOR_BOMB_ASSET_NAME, px, py, layer,
                                                MEGA_STEP * countMegaComboCells(), 1, 1, true, true);
    double delay = 0;
    walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        const bool hit = object && !isHoleObject(object) && object->isBeforeExplode() &&
                         !object->isBlockedForInteraction();
        const bool bareJelly = !object && GameFieldView::getJellyFromCell(column, row);
        if (!hit && !bareJelly)
            return;
        GameBoardManager::playColorBombRay(column * CELL + CENTRE_X, row * CELL + CENTRE_Y, layer, delay,
                                           true);
        BoardRuntime::delayedCall(delay, [] { playSound(MEGA_RAY_SOUND); });
        delay += MEGA_STEP;
    });
    BoardRuntime::delayedCall(std::max(0.0, delay - MEGA_EXPLOSION_LEAD), [px, py] {
        GameBoardManager::playBombExplodeAnimation(COLOR_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, overlay(),
                                                   COLOR_EXPLOSION_TIME);
        playSound(explodeSound(GameConsts::OBJECT_COLOR_PURPLE));
    });
    GateHold::holdFor({.lockBoard = true}, delay);
    GateHold::holdFor({.forcePause = true, .dirtyCounter = true},
                      MEGA_STEP * GameFieldView::gameFieldColumns());
}

}  // namespace dromly

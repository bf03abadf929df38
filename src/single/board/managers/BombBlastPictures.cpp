/*
 * Draws the blasts of single bombs and of bomb pairs: traces, bullets, explosion clips and sounds,
 * asked for through GameBoardManager and BombCells. A pair enters through
 * processComboEffectVisual, which picks by combination number and often stacks the single bomb
 * pictures; the colour bomb pairs go to two longer sequences timed with BoardRuntime::delayedCall.
 * Cells come in as column and row and are multiplied by CELL, whereas an object's own x() and y()
 * are already in board units. The single blasts only draw, but the beam sequence also marks cubes
 * for removal, and both sequences hold gates on the board meanwhile.
 */
#include "single/board/managers/BombBlastPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/managers/LayersManager.h"
#include "core/utils/MathUtil.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombCells.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GateHold.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

using Objects = BombBlastPictures::Objects;

constexpr double CELL = BombCells::CELL;
constexpr double CENTRE_X = BombCells::CENTRE_X;
constexpr double CENTRE_Y = BombCells::CENTRE_Y;
constexpr double MEGA_STEP = BombCells::MEGA_STEP;
constexpr double CB_COMBO_DELAY_BETWEEN_BEAMS = BombComboManager::CB_COMBO_DELAY_BETWEEN_BEAMS;
constexpr int32_t MEGA_COMBINATION = BombComboManager::MEGA_COMBINATION;
// Seconds the row and column blasts take across 18 cells, at one cell per
// 40 ms; the cross takes the diagonal of that.
constexpr double LINE_TIME = 0.04 * GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
// 18 cells at 0.04 s make LINE_TIME 0.72 s, and this about 1.02 s. It is not constexpr because
// std::sqrt is not portably a constant expression.
const double CROSS_TIME = LINE_TIME * std::sqrt(2.0);
constexpr double BULLET_DISTANCE = CELL * GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
constexpr double AREA_TIME = 0.5;
constexpr double COLOR_EXPLOSION_TIME = 1;
constexpr double RAY_LEAD = GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC;
// About 1.67. It stretches the area picture along one axis when the partner is a line bomb and
// along both in combinations 10 and 11.
constexpr double WIDE_AREA = 5.0 / 3.0;
constexpr double SHOCK_WAVE_SCALE = 15;
constexpr double LINE_COMBO_SCALE = 3;
constexpr double LINE_COMBO_WIDTH = 2;
constexpr double LINE_COMBO_BULLET_X = -80;
constexpr double LINE_COMBO_BULLET_Y = -112;
constexpr double BEAM_FLIGHT = 0.3;
constexpr double BEAM_BULLET_START_SCALE = 1;
constexpr double BEAM_EXTRA_WAIT = 0.2;
constexpr double BEAM_CUBE_REMOVAL_TIME = 1;
// After the beams the colour's other objects go, and falling waits, this long.
constexpr double BEAM_HOLD_TIME = 1.7;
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

// Null when there is no Context; the visuals pass it on as it is. It is looked up afresh for each
// picture, so no stale pointer is kept between blasts.
BoardEffects::Layer overlay() {
    return Context::hasInstance() ? Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER)
                                  : nullptr;
}

double radians(double degrees) {
    return degrees * MathUtil::PI / 180;
}

std::string explodeSound(int32_t bombColor) {
    return BombComboManager::explodeSound(bombColor);
}

bool isColorBombCombination(int32_t combinationNo) {
    return BombComboManager::isColorBombCombination(combinationNo);
}

}  // namespace

// --- The single bombs ----------------------------------------------------------------------

void BombBlastPictures::explodeRowVisual(int32_t x, int32_t y) {
    // Cell index to board units. The trace and the explosion are placed at the centre offsets,
    // while both bullets are given the cell's corner and fly 18 cells to either side.
    const double px = x * CELL;
    const double py = y * CELL;
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playRowBombTraceAnimation(ROW_TRACE, px + CENTRE_X, py + CENTRE_Y, layer, LINE_TIME,
                                                GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS, 1);
    GameBoardManager::playRowBombBullet(ROW_BULLET_RIGHT, px, py, px + BULLET_DISTANCE, layer, LINE_TIME);
    GameBoardManager::playRowBombBullet(ROW_BULLET_LEFT, px, py, px - BULLET_DISTANCE, layer, LINE_TIME);
    GameBoardManager::playBombExplodeAnimation(ROW_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, layer, LINE_TIME);
    // The sound is looked up by a colour that stands for the kind of bomb: blue for the row here,
    // red for the column, green for the area, yellow for the cross and purple for the colour bomb.
    BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_BLUE));
}

void BombBlastPictures::explodeColumnVisual(int32_t x, int32_t y) {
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
    BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_RED));
}

void BombBlastPictures::explodeAreaVisual(int32_t x, int32_t y, double scaleX, double scaleY) {
    GameBoardManager::playBombExplodeAnimation(AREA_EXPLOSION, x * CELL + CENTRE_X, y * CELL + CENTRE_Y,
                                               overlay(), AREA_TIME, scaleX, scaleY);
    BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_GREEN));
}

// The bullets start a quarter cell from the geometric centre towards their
// direction and fly 18 cells further.
void BombBlastPictures::explodeCrossVisual(int32_t x, int32_t y, bool snowflake) {
    // Direction in cells with y pointing down, and the turn in degrees clockwise from straight up:
    // {1, 0} is 90 and {0, 1} is 180.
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
        // dx and dy are not brought to unit length, so a diagonal bullet covers 18 cells on each
        // axis, about 25.5 along its path; over 1.02 s that is the 25 cells per second of a row
        // bullet. The straight snowflake bullets use the same time for 18 cells and are slower.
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
    BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_YELLOW));
}

void BombBlastPictures::explodeColorBombVisual(int32_t x, int32_t y, int32_t objectColor) {
    BoardEffects::Layer layer = overlay();
    // Read once, so the delays of all rays count from the same moment. Ticks are milliseconds,
    // hence the division by 1000 further down.
    const double now = static_cast<double>(GameController::tick());
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        // Rays go to objects already marked to explode, so the marking has to be done before this
        // runs; on an unmarked board just the centre explosion appears. Empty entries in the list
        // are skipped first.
        if (!object || !object->isOnBoard() || !object->isBeforeExplode() ||
            object->isBlockedForInteraction())
            continue;
        // OBJECT_COLOR_NONE stands for every colour and turns the filter off.
        if (objectColor != GameConsts::OBJECT_COLOR_NONE && object->objectColor() != objectColor)
            continue;
        // An object due in 1.5 s gets its ray at 1.5 s minus RAY_LEAD. One that is due sooner than
        // the lead, or overdue, would give a negative delay and gets its ray at once.
        const double delay = std::max(0.0, (object->explodeTick() - now) / 1000 - RAY_LEAD);
        GameBoardManager::playColorBombRay(object->x() + CENTRE_X, object->y() + CENTRE_Y, layer, delay,
                                           true);
    }
    GameBoardManager::playBombExplodeAnimation(COLOR_EXPLOSION, x * CELL + CENTRE_X, y * CELL + CENTRE_Y,
                                               layer, COLOR_EXPLOSION_TIME);
    BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_PURPLE));
}

// --- The combinations ---------------------------------------------------------------------

void BombBlastPictures::playLineComboVisual(bool column, int32_t x, int32_t y) {
    const double px = x * CELL;
    const double py = y * CELL;
    const double cx = px + CENTRE_X;
    const double cy = py + CENTRE_Y;
    // The bullets start from the shifted point, but their targets are counted from the unshifted
    // cell, so they end at the same coordinate as those of a single bomb.
    const double bulletX = px + LINE_COMBO_BULLET_X;
    const double bulletY = py + LINE_COMBO_BULLET_Y;
    const double length = GameConsts::BULLET_MAX_DISTANCE_IN_BLOCKS;
    BoardEffects::Layer layer = overlay();
    // Width and length trade places between the branches: a column trace is scaled by 2 in x and
    // 18 in y, a row trace the other way round.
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
    BombCells::playSound(explodeSound(column ? GameConsts::OBJECT_COLOR_RED : GameConsts::OBJECT_COLOR_BLUE));
}

void BombBlastPictures::processComboEffectVisual(int32_t combinationNo, const platform::Point& cell,
                                                 int32_t color, const Objects& cubesToBombs) {
    const auto x = static_cast<int32_t>(cell.x);
    const auto y = static_cast<int32_t>(cell.y);
    // Each picture called asks for its own sound, so a pair built from two pictures asks for two.
    // Numbers not listed draw nothing unless they belong to a colour bomb combination.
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
void BombBlastPictures::doColorBombBeamsComboVisual(const platform::Point& cell, int32_t color,
                                                    const Objects& cubesToBombs) {
    const double px = cell.x * CELL;
    const double py = cell.y * CELL;
    const double beams = CB_COMBO_DELAY_BETWEEN_BEAMS * static_cast<double>(cubesToBombs.size());
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playBombActivateAnimation(GameConsts::COLOR_BOMB_ASSET_NAME, px, py, layer, beams, 1, 1,
                                                true, true);
    // The table starts at the first colour, so color must be 1 or more and within the table; 0
    // would wrap to a huge index. This is read even when there are no cubes.
    const int32_t bombType = GameConsts::BOMBS[static_cast<std::size_t>(color - 1)];
    const double startX = px + GameConsts::BLOCK_SIZE_2;
    const double startY = py + GameConsts::BLOCK_SIZE_2;
    for (std::size_t i = 0; i < cubesToBombs.size(); ++i) {
        const GameObjectPtr& cube = cubesToBombs[i];
        const double lead = CB_COMBO_DELAY_BETWEEN_BEAMS * static_cast<double>(i);
        const double targetX = cube->x() + GameConsts::BLOCK_SIZE_2;
        const double targetY = cube->y() + GameConsts::BLOCK_SIZE_2;
        // Clockwise angle from straight up with y pointing down, the same sense as the cross rays:
        // a target directly to the right gives a quarter turn, and one directly above gives 0.
        const double rotation = std::atan2(targetX - startX, -(targetY - startY));
        GameBoardManager::playColorBombBullet(startX, startY, targetX, targetY, layer, BEAM_FLIGHT, 1,
                                              BEAM_BULLET_START_SCALE, rotation, lead);
        // The cube itself carries what should replace it, so these values have to be set before
        // the delayed call hands it to DirtyManager.
        cube->setDirtyCreateObjectId(bombType);
        // Subtracting the lead gives later cubes shorter delays, so lead plus delay is equal for
        // all: with four cubes the first gets 3.1 s, and the last, with a lead of 0.9, gets 2.2.
        // That common 3.1 lies 0.2 s past the 2.9 s for which the gates are held.
        cube->setDirtyCreateObjectExplodeDelay(beams + BEAM_HOLD_TIME - lead + BEAM_EXTRA_WAIT);
        cube->setTimeForDirty(BEAM_CUBE_REMOVAL_TIME);
        // The lambda copies the pointer, since the reference into cubesToBombs may be gone by the
        // time it runs.
        BoardRuntime::delayedCall(lead + CB_COMBO_DELAY_BETWEEN_BEAMS,
                                  [cube] { DirtyManager::utilizeObject(cube); });
    }
    const auto x = static_cast<int32_t>(cell.x);
    const auto y = static_cast<int32_t>(cell.y);
    // With no beams to wait for, the centre explodes at once. Otherwise it waits for the last beam
    // to land, 1.2 s for four cubes, and the ray targets are then chosen from the board as it
    // stands at that time.
    if (cubesToBombs.empty())
        explodeColorBombVisual(x, y, color);
    else
        BoardRuntime::delayedCall(beams, [x, y, color] { explodeColorBombVisual(x, y, color); });
    GateHold::holdFor({.lockBoard = true, .forcePause = true, .dirtyCounter = true}, beams + BEAM_HOLD_TIME);
}

// A ray on every object waiting for its blast, one every 40 ms in reading
// order. Falling runs again after a short wait, long before the rays are
// done: what the refill brings in meanwhile is not hit.
void BombBlastPictures::explodeColorBombMegaComboVisual(const platform::Point& cell, int32_t) {
    const double px = cell.x * CELL;
    const double py = cell.y * CELL;
    BoardEffects::Layer layer = overlay();
    GameBoardManager::playBombActivateAnimation(GameConsts::COLOR_BOMB_ASSET_NAME, px, py, layer,
                                                MEGA_STEP * BombCells::countMegaComboCells(), 1, 1, true,
                                                true);
    double delay = 0;
    // delay is captured by reference and read after the walk, so walkBoard has to make all its
    // callbacks before it returns.
    BombCells::walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        const bool hit = object && !BombCells::isHole(object) && object->isBeforeExplode() &&
                         !object->isBlockedForInteraction();
        // A cell with jelly and no object also gets a ray, which is why the ray is placed by
        // column and row and not by an object's position.
        const bool bareJelly = !object && GameFieldView::getJellyFromCell(column, row);
        if (!hit && !bareJelly)
            return;
        GameBoardManager::playColorBombRay(column * CELL + CENTRE_X, row * CELL + CENTRE_Y, layer, delay,
                                           true);
        // The ray takes its delay as an argument; the sound does not, so it is scheduled on its
        // own for the same moment.
        BoardRuntime::delayedCall(delay, [] { BombCells::playSound(BombComboManager::MEGA_RAY_SOUND); });
        // Advanced just for cells that are hit, so skipped cells leave no gap in the rhythm. Ten
        // hits start their rays at 0 to 0.36 s and leave 0.4 here.
        delay += MEGA_STEP;
    });
    // Ten hits put the explosion at 0.2 s; with four, 0.16 minus 0.2 is negative and it plays at
    // once. The layer is asked for again inside, because the pointer taken earlier may no longer
    // be valid by then.
    BoardRuntime::delayedCall(std::max(0.0, delay - MEGA_EXPLOSION_LEAD), [px, py] {
        GameBoardManager::playBombExplodeAnimation(COLOR_EXPLOSION, px + CENTRE_X, py + CENTRE_Y, overlay(),
                                                   COLOR_EXPLOSION_TIME);
        BombCells::playSound(explodeSound(GameConsts::OBJECT_COLOR_PURPLE));
    });
    // The board lock lasts until the rays are through, but the two gates below open after one step
    // per column: nine columns make 0.36 s.
    GateHold::holdFor({.lockBoard = true}, delay);
    GateHold::holdFor({.forcePause = true, .dirtyCounter = true},
                      MEGA_STEP * GameFieldView::gameFieldColumns());
}

}  // namespace dromly

/*
 * Turns a tap on a bomb that touches others into one combined blast, and passes single patterns
 * and pictures on to BombPatterns and BombBlastPictures. processCombo gathers the touching bombs,
 * picks a number and colour from the two tables, then has precalculateCombo schedule the hits on
 * the engine clock and processComboVisual build the picture in seconds. Both halves start at the
 * tap and share the combination and cubesToBombs, which the first fills for the second, so their
 * order matters. Their timings are built from the same constants and have to stay in step.
 */
#include "single/board/managers/BombComboManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombBlastPictures.h"
#include "single/board/managers/BombCells.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/BombPatterns.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractBlockChameleon.h"
#include "single/board/objects/AbstractBomb.h"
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

constexpr double CELL = BombCells::CELL;
constexpr double CENTRE_X = BombCells::CENTRE_X;
constexpr double CENTRE_Y = BombCells::CENTRE_Y;
// The build-up of a combination: the group is pulled in for this long.
constexpr double SUCK_IN_TIME = 0.5;
// Longer than SUCK_IN_TIME, and the same for each object pulled in, whatever the combination; only
// the end delay differs.
constexpr double COMBO_REMOVAL_TIME = 0.77;
constexpr double COMBO_CIRCLE_TIME = 0.4;
constexpr double GROW_START_SCALE = 0.33;
constexpr double GROW_HOLD = 0.3;

}  // namespace

// The pointer is borrowed, not owned. Once dispose() has cleared it, processCombo refuses every
// tap.
BombComboManager::BombComboManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}

std::string BombComboManager::explodeSound(int32_t bombColor) {
    return "bombExplode_" + GameConsts::colorWord(bombColor);
}

// --- The patterns ----------------------------------------------------------------------------

Objects BombComboManager::explodeCellCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain) {
    // The bomb colour stops here: the pattern works from the cell, the tick and the chain flag.
    // The column, row, area and cross forms below do the same.
    return BombPatterns::explodeCellCollectBombs(x, y, tick, chain);
}
Objects BombComboManager::explodeColumnCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                    int32_t size, int32_t tickStep) {
    return BombPatterns::explodeColumnCollectBombs(x, y, tick, chain, size, tickStep);
}
Objects BombComboManager::explodeRowCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                 int32_t size, int32_t tickStep) {
    return BombPatterns::explodeRowCollectBombs(x, y, tick, chain, size, tickStep);
}
Objects BombComboManager::explodeAreaCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain,
                                                  int32_t size) {
    return BombPatterns::explodeAreaCollectBombs(x, y, tick, chain, size);
}
Objects BombComboManager::explodeCrossCollectBombs(int32_t x, int32_t y, int32_t, int64_t tick, bool chain) {
    return BombPatterns::explodeCrossCollectBombs(x, y, tick, chain);
}
Objects BombComboManager::explodeColorCollectBombs(int32_t x, int32_t y, int32_t objectColor, int64_t tick,
                                                   bool chain) {
    // Here the colour is passed on, since it selects the objects to clear.
    return BombPatterns::explodeColorCollectBombs(x, y, objectColor, tick, chain);
}

void BombComboManager::explodeCell(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain) {
    // The pattern schedules its own cells first and returns the bombs it met; runChained then
    // takes that list. The same chain flag goes to both steps, as in the other plain forms below.
    BombPatterns::runChained(explodeCellCollectBombs(x, y, bombColor, tick, chain), chain);
}
void BombComboManager::explodeColumn(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                     int32_t size, int32_t tickStep) {
    BombPatterns::runChained(explodeColumnCollectBombs(x, y, bombColor, tick, chain, size, tickStep), chain);
}
void BombComboManager::explodeRow(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                  int32_t size, int32_t tickStep) {
    BombPatterns::runChained(explodeRowCollectBombs(x, y, bombColor, tick, chain, size, tickStep), chain);
}
void BombComboManager::explodeArea(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain,
                                   int32_t size) {
    BombPatterns::runChained(explodeAreaCollectBombs(x, y, bombColor, tick, chain, size), chain);
}
void BombComboManager::explodeCross(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain) {
    BombPatterns::runChained(explodeCrossCollectBombs(x, y, bombColor, tick, chain), chain);
}
void BombComboManager::explodeColor(int32_t x, int32_t y, int32_t objectColor, int64_t tick, bool chain) {
    BombPatterns::runChained(explodeColorCollectBombs(x, y, objectColor, tick, chain), chain);
}

void BombComboManager::explodeBombsArray(Objects bombs) {
    // The list is taken by value and moved on, so a caller that passes a copy keeps its own.
    BombPatterns::explodeBombsArray(std::move(bombs));
}

Objects BombComboManager::explodeBombPatternCollectBombs(AbstractBomb& bomb, int64_t tick) {
    return BombPatterns::explodeBombPatternCollectBombs(bomb, tick);
}

Objects BombComboManager::explodeColorBombComboCollectBombs(int32_t color, int64_t tick,
                                                            Objects& cubesToBombs, bool) {
    return BombPatterns::explodeColorBombComboCollectBombs(color, tick, cubesToBombs);
}
void BombComboManager::explodeColorBombCombo(int32_t color, int64_t tick, Objects& cubesToBombs, bool chain) {
    // cubesToBombs is filled while the argument is evaluated, so it is ready before the chain
    // reaction starts and still holds the cubes when this returns.
    BombPatterns::runChained(explodeColorBombComboCollectBombs(color, tick, cubesToBombs, chain), chain);
}
Objects BombComboManager::explodeColorBombMegaComboCollectBombs(int64_t tick, bool chain) {
    return BombPatterns::explodeColorBombMegaComboCollectBombs(tick, chain);
}
void BombComboManager::explodeColorBombMegaCombo(int64_t tick, bool chain) {
    BombPatterns::runChained(explodeColorBombMegaComboCollectBombs(tick, chain), chain);
}

// --- Blast pictures --------------------------------------------------------------------------

void BombComboManager::explodeRowVisual(int32_t x, int32_t y) {
    BombBlastPictures::explodeRowVisual(x, y);
}
void BombComboManager::explodeColumnVisual(int32_t x, int32_t y) {
    BombBlastPictures::explodeColumnVisual(x, y);
}
void BombComboManager::explodeAreaVisual(int32_t x, int32_t y, double scaleX, double scaleY) {
    BombBlastPictures::explodeAreaVisual(x, y, scaleX, scaleY);
}
void BombComboManager::explodeCrossVisual(int32_t x, int32_t y, bool snowflake) {
    BombBlastPictures::explodeCrossVisual(x, y, snowflake);
}
void BombComboManager::explodeColorBombVisual(int32_t x, int32_t y, int32_t objectColor) {
    BombBlastPictures::explodeColorBombVisual(x, y, objectColor);
}
void BombComboManager::doColorBombBeamsComboVisual(const platform::Point& cell, int32_t color,
                                                   const Objects& cubesToBombs) {
    BombBlastPictures::doColorBombBeamsComboVisual(cell, color, cubesToBombs);
}
void BombComboManager::explodeColorBombMegaComboVisual(const platform::Point& cell, int32_t color) {
    BombBlastPictures::explodeColorBombMegaComboVisual(cell, color);
}

// --- Combinations: choosing ------------------------------------------------------------------

// The colour the combination clears is chosen on the board as it is after
// every chameleon has taken its colour for the move.
void BombComboManager::forceChangeChameleons() {
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        // The cast of an empty pointer gives null, so testing the chameleon first also guards the
        // isOnBoard call.
        if (auto* chameleon = dynamic_cast<AbstractBlockChameleon*>(object.get());
            chameleon && object->isOnBoard())
            chameleon->forceChangeColor();
    }
}

bool BombComboManager::processCombo(const GameObjectPtr& tapped) {
    // Both early exits leave the board untouched: nothing has been marked, recoloured or scheduled
    // when false is returned.
    if (!_gameFieldView || !tapped || !tapped->asBomb())
        return false;
    const Objects group = _gameFieldView->getBombsRecursive(tapped->cellPosition());
    // The group includes the tapped bomb itself, so a size of 1 means it has no neighbour to
    // combine with.
    if (group.size() < 2)
        return false;
    const Combination combination = getBombCombinationNumber(*tapped->asBomb(), group);
    // Must come before precalculateCombo, which looks up objects by colour. The mega combination,
    // 15, is not in the list and leaves the chameleons as they are.
    if (isColorBombCombination(combination.combinationNo))
        forceChangeChameleons();
    Objects cubesToBombs;
    precalculateCombo(tapped, group, combination, cubesToBombs);
    processComboVisual(tapped, group, combination, cubesToBombs);
    return true;
}

BombComboManager::Combination BombComboManager::getBombCombinationNumber(AbstractBomb& tapped,
                                                                         const Objects& group) {
    // Number 0 and the tapped bomb's own colour stand unless a partner with a priority above 0 is
    // found.
    Combination combination{0, tapped.bombColor()};
    // A negative index becomes a huge value in this cast, so the single comparison with the table
    // size below rejects both ends of the range.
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
        // Strictly greater, so on a tie the partner met first in the group stays. For example, a
        // tapped bomb of index 1 with partners 2, 3 and 4 sees priorities 1, 3 and 2; partner 3
        // wins and the table gives combination 3.
        if (priority <= bestPriority)
            continue;
        bestPriority = priority;
        combination.combinationNo = BOMB_COMBINATION_TABLE[tappedIndex][partnerIndex];
        // A tapped colour bomb takes over the colour of the winning partner. With the roles
        // reversed the tapped bomb's own colour already stands, so tapping either of the two
        // clears the colour of the ordinary bomb.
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

// Two column bombs (1) or two row bombs (6): three parallel lines, with the extra wait before they
// go.
bool isTripleLine(int32_t combinationNo) {
    return combinationNo == 1 || combinationNo == 6;
}

// These combinations show a growing clip in place of the ring; 10 is two area bombs, which get no
// extra wait.
bool hasGrowClip(int32_t combinationNo) {
    return isTripleLine(combinationNo) || combinationNo == 10;
}

// Call it only when hasGrowClip is true: every number other than 1 and 6 falls through to the area
// clip.
const std::string& growClip(int32_t combinationNo) {
    if (combinationNo == 1)
        return GameConsts::COLUMN_BOMB_3X_ASSET_NAME;
    if (combinationNo == 6)
        return GameConsts::ROW_BOMB_3X_ASSET_NAME;
    return GameConsts::AREA_BOMB_3X_ASSET_NAME;
}

}  // namespace

// Zero means no ring at all, and processComboVisual tests for that. The mega combination is in
// neither group, so it does get the ring.
double BombComboManager::comboCircleTime(int32_t combinationNo) {
    if (isColorBombCombination(combinationNo) || hasGrowClip(combinationNo))
        return 0;
    return COMBO_CIRCLE_TIME;
}

// Seconds from the tap to the combined picture: 0.8 for 1 and 6, 0.5 for 10 and the colour-bomb
// combinations, 0.9 for the others, such as 2 or 15.
double BombComboManager::comboEffectTime(int32_t combinationNo) {
    return SUCK_IN_TIME + comboCircleTime(combinationNo) +
           (isTripleLine(combinationNo) ? RR_CC_COMBO_DELAY_BEFORE_EXPLODE : 0);
}

int64_t BombComboManager::comboStartOffset(int32_t combinationNo) {
    // Repeats the terms of comboEffectTime in whole milliseconds, so for ordinary combinations the
    // first hit falls together with the picture: 900 for 2, 800 for 1. Rounding keeps a sum just
    // under a whole number from losing a millisecond.
    int64_t offset =
        static_cast<int64_t>(std::lround(1000 * (SUCK_IN_TIME + comboCircleTime(combinationNo))));
    if (isTripleLine(combinationNo))
        offset += static_cast<int64_t>(std::lround(1000 * RR_CC_COMBO_DELAY_BEFORE_EXPLODE));
    // The picture starts at 500 ms and the blasts count from 1700, which leaves 1.2 s in between
    // for the beams.
    if (isColorBombCombination(combinationNo))
        offset += 1200;
    // Gives 1900 ms in all, one second after the picture starts at 900.
    if (combinationNo == MEGA_COMBINATION)
        offset += 1000;
    return offset;
}

void BombComboManager::precalculateCombo(const GameObjectPtr& tapped, const Objects& group,
                                         const Combination& combination, Objects& cubesToBombs) {
    // Every member must be a bomb, since asBomb() is dereferenced without a test. The whole group
    // is marked before any pattern runs.
    for (const GameObjectPtr& member : group)
        BombManager::markActivated(*member->asBomb());
    const int32_t x = tapped->getCellX();
    const int32_t y = tapped->getCellY();
    const int32_t color = combination.combinationColor;
    // All the patterns of one combination start from this same tick; their own steps from cell to
    // cell are added to it.
    const int64_t t = GameController::tick() + comboStartOffset(combination.combinationNo);
    switch (combination.combinationNo) {
        case 1:
            // A tap in column 4 sweeps columns 3, 4 and 5. The neighbours are not clipped to the
            // board here, so a tap in column 0 also passes -1.
            for (int32_t column = x - 1; column <= x + 1; ++column)
                explodeColumn(column, y, color, t);
            break;
        case 2:
            explodeColumn(x, y, color, t);
            explodeRow(x, y, color, t);
            break;
        case 3:
            // Only the middle column runs the full length; the two beside it get size 2. Case 7 is
            // the same shape turned on its side.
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
            // Size 2 where a single area bomb has the default of 1.
            explodeArea(x, y, color, t, true, 2);
            break;
        case 11:
            // Row and column are cut to size 2 here, while 13 below sends them out to the edges.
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
            // 5, 9, 12 and 14 arrive here, and this is the one branch that fills cubesToBombs.
            // Number 0 schedules nothing.
            if (isColorBombCombination(combination.combinationNo))
                explodeColorBombCombo(color, t, cubesToBombs);
            break;
    }
}

// The group is taken by value because neighbours and jelly are added to it below, and the caller's
// list must stay bombs only.
void BombComboManager::processComboVisual(const GameObjectPtr& tapped, Objects group,
                                          const Combination& combination, const Objects& cubesToBombs) {
    BombCells::playSound(COMBINE_SOUND);
    const int32_t number = combination.combinationNo;
    const int32_t x = tapped->getCellX();
    const int32_t y = tapped->getCellY();
    // Taken from the object's position on the board in pixels and cut to whole ones, unlike x and
    // y, which are cell indices.
    const auto pointX = static_cast<int32_t>(tapped->x());
    const auto pointY = static_cast<int32_t>(tapped->y());
    if (hasGrowClip(number)) {
        GameBoardManager::playBombGrowEffect(growClip(number), pointX + CENTRE_X, pointY + CENTRE_Y,
                                             GROW_START_SCALE, 1, SUCK_IN_TIME, GROW_HOLD);
        // The square around the tapped cell is drawn into it too.
        for (int32_t row = y - 1; row <= y + 1; ++row) {
            for (int32_t column = x - 1; column <= x + 1; ++column) {
                // Jelly is taken from all nine cells, the tapped one included. The tapped cell's
                // object is left out below because it is already in the group.
                if (GameObjectPtr jelly = GameFieldView::getJellyFromCell(column, row))
                    group.push_back(jelly);
                GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
                // Only free, ordinary cubes join. Bombs of the group that lie in the square do not
                // pass the cube test, so they are not added twice.
                if ((row != y || column != x) && object && GameConsts::isRegularCube(object->objectType()) &&
                    !object->isDirty() && !object->isBlockedForInteraction())
                    group.push_back(object);
            }
        }
    }
    const double circle = comboCircleTime(number);
    // Equals comboEffectTime less SUCK_IN_TIME: 0.3 for three lines, 0.4 with a ring, 0 for the
    // colour-bomb combinations.
    double endDelay = circle + (isTripleLine(number) ? RR_CC_COMBO_DELAY_BEFORE_EXPLODE : 0);
    // One step for each cell counted: 50 cells give 0.04 * 50 = 2 s. The count is made before any
    // member is handed to DirtyManager below.
    const double megaWait =
        number == MEGA_COMBINATION ? BombCells::MEGA_STEP * BombCells::countMegaComboCells() : 0;
    // Goes from the back, so the neighbours and jelly added above are handed over before the
    // bombs.
    for (auto member = group.rbegin(); member != group.rend(); ++member) {
        AbstractGameObject& object = **member;
        // The tween, its target and its times are all set before utilizeObject receives the
        // object.
        object.setDirtyTween(hasGrowClip(number) ? AbstractGameObject::DIRTY_TWEEN_SUCK_IN
                                                 : AbstractGameObject::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        object.setDirtyPointX(pointX);
        object.setDirtyPointY(pointY);
        object.setTimeForDirty(COMBO_REMOVAL_TIME);
        // The tapped colour bomb of two stays in view until its rays are done.
        object.setDirtyTweenEndDelay(*member == tapped && number == MEGA_COMBINATION ? megaWait : endDelay);
        DirtyManager::utilizeObject(*member);
    }
    // The ring starts when the pull-in ends. It is centred on the cell itself, without the 8
    // pixels that CENTRE_Y adds for the blast clips.
    if (circle > 0)
        BoardRuntime::delayedCall(SUCK_IN_TIME, [pointX, pointY] {
            GameBoardManager::playComboCircleEffect(pointX + CENTRE_X, GameConsts::BLOCK_SIZE_2 + pointY);
        });
    const double effectTime = comboEffectTime(number);
    // Taps wait for the effect; the lock's release outlives the board.
    GateHold::holdFor({.lockBoard = true}, effectTime);
    const platform::Point cell(static_cast<float>(x), static_cast<float>(y));
    // Everything is captured by value, since the call runs after this method has returned; the
    // copied list also keeps its cubes alive until then. Neither the manager nor the tapped bomb
    // is needed by then.
    BoardRuntime::delayedCall(effectTime, [number, cell, combination, cubesToBombs] {
        BombBlastPictures::processComboEffectVisual(number, cell, combination.combinationColor, cubesToBombs);
        // The score is placed at the cell's corner, index times cell size: column 3 gives 3 *
        // CELL.
        ScoreEvent score(ScoreEvent::EXPLODE_BOMB_COMBO,
                         {{"pos", {{"x", cell.x * CELL}, {"y", cell.y * CELL}}}});
        BoardRuntime::send(score);
    });
}

}  // namespace dromly

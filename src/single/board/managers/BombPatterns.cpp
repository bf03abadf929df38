#include "single/board/managers/BombPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/utils/ArrayUtil.h"
#include "core/utils/MathUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombCells.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/GateHold.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

using Id = GameObjectId;
using Objects = BombPatterns::Objects;

constexpr int32_t SPEED_TICKS = BombComboManager::SPEED_TICKS;
constexpr int32_t DIAGONAL_SPEED_TICKS = BombComboManager::DIAGONAL_SPEED_TICKS;
constexpr int32_t COLOR_BOMB_COMBO_BOMBS_COUNT = BombComboManager::COLOR_BOMB_COMBO_BOMBS_COUNT;
constexpr int32_t COLOR_TARGET_DELAY = static_cast<int32_t>(GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC * 1000);
constexpr double COLOR_TARGET_SPREAD = GameConsts::COLOR_BOMB_EFFECT_DELAY_DELTA_SEC * 1000;
// Falling waits while the colour bomb's targets go.
constexpr double COLOR_PAUSE_TIME =
    GameConsts::COLOR_BOMB_EFFECT_DELAY_SEC + GameConsts::COLOR_BOMB_EFFECT_DELAY_DELTA_SEC;
constexpr int64_t BEAM_TICKS = static_cast<int64_t>(BombComboManager::CB_COMBO_DELAY_BETWEEN_BEAMS * 1000);

bool isChameleonOf(const AbstractGameObject& object, int32_t color) {
    return GameConsts::isChameleonCube(object.objectType()) && object.objectColor() == color;
}

bool isPlainCubeOf(const AbstractGameObject& object, int32_t color) {
    return GameConsts::isRegularCube(object.objectType()) && object.objectColor() == color;
}

}  // namespace

// --- One cell of a pattern ---------------------------------------------------------------

void BombPatterns::reachCell(BombManager& bombs, int32_t x, int32_t y, int64_t tick, bool isOrigin,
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

Objects BombPatterns::runChained(Objects setOff, bool chain) {
    if (chain)
        explodeBombsArray(setOff);
    return setOff;
}

// --- The patterns --------------------------------------------------------------------------

Objects BombPatterns::explodeCellCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain) {
    Objects setOff;
    if (BombManager* bombs = GameController::getBombManager())
        reachCell(*bombs, x, y, tick, false, chain, setOff);
    return setOff;
}

Objects BombPatterns::explodeColumnCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size,
                                                int32_t tickStep) {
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
Objects BombPatterns::explodeRowCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size,
                                             int32_t tickStep) {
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

Objects BombPatterns::explodeAreaCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain, int32_t size) {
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

Objects BombPatterns::explodeCrossCollectBombs(int32_t x, int32_t y, int64_t tick, bool chain) {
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

Objects BombPatterns::explodeColorCollectBombs(int32_t x, int32_t y, int32_t objectColor, int64_t tick,
                                               bool chain) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    GameObjectPtr origin = GameFieldView::getObjectFromCell(x, y);
    if (origin && origin->objectType() == Id::OBJECT_BOMB_COLOR_BOMB)
        bombs->addObjectToExplodeVisual(origin, tick);
    GateHold::holdFor({.forcePause = true, .dirtyCounter = true}, COLOR_PAUSE_TIME);
    BombCells::walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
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

Objects BombPatterns::explodeBombPatternCollectBombs(AbstractBomb& bomb, int64_t tick) {
    const int32_t x = bomb.getCellX();
    const int32_t y = bomb.getCellY();
    switch (bomb.objectType()) {
        case Id::OBJECT_BOMB_ROW_BOMB:
            return explodeRowCollectBombs(x, y, tick, true, BombComboManager::FULL_SIZE, 0);
        case Id::OBJECT_BOMB_COLUMN_BOMB:
            return explodeColumnCollectBombs(x, y, tick, true, BombComboManager::FULL_SIZE, 0);
        case Id::OBJECT_BOMB_CROSS_BOMB:
            return explodeCrossCollectBombs(x, y, tick);
        case Id::OBJECT_BOMB_AREA_BOMB:
            return explodeAreaCollectBombs(x, y, tick, true, 1);
        case Id::OBJECT_BOMB_COLOR_BOMB:
            return explodeColorCollectBombs(x, y, GameConsts::OBJECT_COLOR_PURPLE, tick);
        default:
            return {};
    }
}

// Each bomb's own due time is cleared first, so that its pattern schedules
// its own cell afresh at that time.
void BombPatterns::explodeBombsArray(Objects bombs) {
    for (std::size_t next = 0; next < bombs.size(); ++next) {
        const GameObjectPtr bomb = bombs[next];
        AbstractBomb* setOff = bomb->asBomb();
        const auto due = static_cast<int64_t>(bomb->explodeTick());
        bomb->setExplodeTick(0);
        Objects more = explodeBombPatternCollectBombs(*setOff, due);
        bombs.insert(bombs.end(), more.begin(), more.end());
    }
}

// Chameleons of the colour stand in for plain cubes only when there are too
// few of those.
Objects BombPatterns::explodeColorBombComboCollectBombs(int32_t color, int64_t tick, Objects& cubesToBombs) {
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return {};
    Objects plain;
    Objects chameleons;
    BombCells::walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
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
    BombCells::walkBoard([&](int32_t, int32_t, const GameObjectPtr& object) {
        if (!object || object->objectColor() != color ||
            std::find(cubesToBombs.begin(), cubesToBombs.end(), object) != cubesToBombs.end())
            return;
        const auto spread = static_cast<int64_t>(std::floor(MathUtil::randomNumber(0, COLOR_TARGET_SPREAD)));
        bombs->addObjectToExplodeVisual(object, tick + BEAM_TICKS * (k + 1) + spread);
    });
    return {};
}

Objects BombPatterns::explodeColorBombMegaComboCollectBombs(int64_t tick, bool chain) {
    Objects setOff;
    BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return setOff;
    int64_t t = tick;
    BombCells::walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        if (object && !BombCells::isHole(object)) {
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

}  // namespace dromly

/*
 * Counts the cells that set how long a mega combination lasts, and plays sounds only when a
 * context exists.
 */
#include "single/board/managers/BombCells.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"

namespace dromly {

int32_t BombCells::countMegaComboCells() {
    int32_t cells = 0;
    walkBoard([&](int32_t column, int32_t row, const GameObjectPtr& object) {
        // A hole fails both halves of the test, so jelly under it is not counted.
        if ((object && !isHole(object)) || (!object && GameFieldView::getJellyFromCell(column, row)))
            ++cells;
    });
    return cells;
}

void BombCells::playSound(const std::string& name) {
    if (Context::hasInstance())
        Context::soundsManager().playSound(name);
}

}  // namespace dromly

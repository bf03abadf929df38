#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

// What the bomb patterns, their blast pictures and the combinations share:
// where on a cell a blast stands, the walk over the board in reading order
// and the cells a mega combination reaches.
class BombCells {
public:
    static constexpr double CELL = GameConsts::BLOCK_SIZE;
    // Blast clips stand a little below the cell's geometric centre.
    static constexpr double CENTRE_X = GameConsts::BLOCK_SIZE_2;
    static constexpr double CENTRE_Y = GameConsts::BLOCK_SIZE_2 + 8;
    // Seconds from one cell of a mega combination to the next.
    static constexpr double MEGA_STEP = 0.04;

    // Every cell's occupant, rows from the top and each row from the left.
    template <class Visit>
    static void walkBoard(Visit visit) {
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
                visit(column, row, GameFieldView::getObjectFromCell(column, row));
        }
    }
    static bool isHole(const GameObjectPtr& object) {
        return object && GameConsts::isHole(object->objectType());
    }
    // Cells that hold anything a mega combination hits: an object other than
    // a hole, or only jelly.
    static int32_t countMegaComboCells();
    // Heard only while a locator is up.
    static void playSound(const std::string& name);
};

}  // namespace dromly

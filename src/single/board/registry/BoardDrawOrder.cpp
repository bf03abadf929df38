/*
 * Restacks the board's sprites by sending them one by one to the top of their parent's child list,
 * so whichever is sent last is drawn over the rest. Nothing is kept between calls: the order is
 * rebuilt from the cells.
 */
#include "single/board/registry/BoardDrawOrder.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "single/board/registry/BoardCells.h"
#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

namespace {

void bringToFront(const AbstractGameObject& object) {
    platform::Sprite* node = object.displayObject();
    // A node without a parent has no child list to be moved in.
    if (!node || !node->parent())
        return;
    platform::DisplayObjectContainer* parent = node->parent();
    parent->setChildIndex(node, parent->numChildren() - 1);
}

}  // namespace

void BoardDrawOrder::update(const BoardCells& cells) {
    if (!BoardRuntime::HAS_VIEW)
        return;
    // The walk takes in one row past either end: with 9 rows it runs 9, 8, down to 0 and -1.
    for (int32_t row = cells.rows(); row >= -1; --row) {
        for (int pass = 0; pass < 3; ++pass)
            bringRowToFront(cells, row, pass);
    }
}

// Pass 0 brings every occupant of the row forward, pass 1 all but the
// bottom-z ones, pass 2 the top-z ones.
void BoardDrawOrder::bringRowToFront(const BoardCells& cells, int32_t row, int pass) {
    for (int32_t column = 0; column < cells.columns(); ++column) {
        const GameObjectPtr* object = cells.occupant(column, row);
        if (!object)
            continue;
        const AbstractGameObject& occupier = **object;
        if ((pass == 1 && occupier.isBottomZ()) || (pass == 2 && !occupier.isTopZ()))
            continue;
        bringToFront(occupier);
    }
}

}  // namespace dromly

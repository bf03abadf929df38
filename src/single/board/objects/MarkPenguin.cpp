/*
 * Sets up the jewel mark with its type and no colour.
 */
#include "single/board/objects/MarkPenguin.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

MarkPenguin::MarkPenguin() {
    _objectType = GameObjectId::OBJECT_MARK_CRAB;
    _objectColor = GameConsts::OBJECT_COLOR_NONE;
}

}  // namespace dromly

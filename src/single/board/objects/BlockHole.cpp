#include "single/board/objects/BlockHole.h"

#include "platform/display/TextField.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

BlockHole::BlockHole() {
    _objectType = GameObjectId::OBJECT_BLOCK_HOLE;
    _objectColor = GameConsts::OBJECT_COLOR_NONE;
    setIsFixed(true);
    setRigEnabled(false);
}

void BlockHole::createChildren() {
    AbstractGameObject::createChildren();
    // The difficulty overlay has nothing to say about a hole.
    setRigEnabled(false);
    if (txtRig())
        txtRig()->setVisible(false);
}

}  // namespace dromly

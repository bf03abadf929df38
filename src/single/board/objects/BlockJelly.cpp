#include "single/board/objects/BlockJelly.h"

#include "platform/display/TextField.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

BlockJelly::BlockJelly() {
    _objectType = GameObjectId::OBJECT_BLOCK_JELLY;
    _objectColor = GameConsts::OBJECT_COLOR_NONE;
    setScoreEventName(SCORE_WORD);
}

std::string BlockJelly::assetName() const {
    return GameObjectFactory::assetNameById(AbstractBlock::ASSET_PREFIX, objectType());
}

void BlockJelly::createChildren() {
    AbstractGameObject::createChildren();
    // The slab rests whole until its removal breaks it.
    stopAnimationAtFrame(REST_SEQUENCE);
    // Below the text of the object standing on it.
    if (txtRig())
        txtRig()->setY(txtRig()->y() + GameConsts::BLOCK_SIZE_2);
}

}  // namespace dromly

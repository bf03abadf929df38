#include "single/board/objects/BlockRandom.h"

#include "core/utils/LogUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

BlockRandom::BlockRandom() : AbstractBlock(GameObjectId::OBJECT_BLOCK_RANDOM, GameConsts::OBJECT_COLOR_NONE) {
    const int32_t color = drawColor();
    _objectType = color;
    _objectColor = color;
    declarePlainCube();
}

int32_t BlockRandom::drawColor() {
    const CharacterManager* characters = GameController::getCharacterManager();
    if (characters && !characters->levelActiveColors().empty())
        return GameObjectFactory::getRandomObjectFromArray(characters->levelActiveColors());
    // A level without colours (or no board at all) would leave the cube
    // without a colour nothing can match or count: it takes red instead.
    if (BoardRuntime::firstReport("random cube without colours"))
        LogUtil::log("BlockRandom", "the level has no cube colours, a random cube takes red");
    return GameConsts::OBJECT_COLOR_RED;
}

}  // namespace dromly

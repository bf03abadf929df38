#include "single/board/objects/AbstractTaskItemBlockIce.h"

#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/HeldCube.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The colour of a member of either ice family.
int32_t memberColor(int32_t type) {
    return GameConsts::isMarkedIceCube(type) ? HeldCube::colorOf(type, Id::OBJECT_BLOCK_ICE_MARKED_RED)
                                             : HeldCube::colorOf(type, Id::OBJECT_BLOCK_ICE_RED);
}

}  // namespace

AbstractTaskItemBlockIce::AbstractTaskItemBlockIce(int32_t type) {
    _objectType = type;
    _objectColor = memberColor(type);
    _maxLives = 1;
    setIsFixed(true);
    // The block hands itself off when it breaks, token and all.
    setCanProcess(false);
    declare({Capability::ITaskItem, Capability::IVulnerability, Capability::IOnExplodeObject,
             Capability::ITaskItemObjectCreator, Capability::ITaskItemDisposableObject,
             Capability::ITaskItemObjectReincarnator});
}

// Only a group of the block's own colour breaks it.
void AbstractTaskItemBlockIce::init(ObjectData data) {
    AbstractTaskItem::init(std::move(data));
    setVulnerabilityColor(objectColor());
}

std::string AbstractTaskItemBlockIce::assetName() const {
    return GameObjectFactory::assetNameById(AbstractBlock::ASSET_PREFIX, objectColor());
}

// The base hides the still picture under a clip; here the cube shows
// through the ice drawn over it.
void AbstractTaskItemBlockIce::createChildren() {
    AbstractTaskItem::createChildren();
    HeldCube::showCube(*this);
}

int32_t AbstractTaskItemBlockIce::createObjectType() {
    return Id::OBJECT_TOY_ICE_CUBE_COMMON;
}

int32_t AbstractTaskItemBlockIce::preWinObjectType() const {
    return Id::OBJECT_TOY_ICE_CUBE_COMMON;
}

// One hit breaks it, however many members of a group touch it.
void AbstractTaskItemBlockIce::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    AbstractTaskItem::incMatchCount();
    HeldCube::free(*this,
                   {Id::OBJECT_TOY_ICE_CUBE_COMMON, &GameBoardManager::playIceBreakingAnimation,
                    BREAKING_TIME, BREAK_SOUND},
                   [this] { return handOffNow(); });
}

double AbstractTaskItemBlockIce::getRigValue() const {
    return HeldCube::rigShare(*this);
}

}  // namespace dromly

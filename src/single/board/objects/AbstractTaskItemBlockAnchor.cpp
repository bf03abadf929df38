/*
 * Keeps a one-life obstacle that turns into the cube it holds when it is hit. A match or a blast
 * reaches incMatchCount, which counts the hit through the base class and gives HeldCube::free a
 * callback to handOffNow. For that hand-off the getters name the anchor token as the object to
 * create and freedType, which a subclass may replace, as the cube left behind.
 */
#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/HeldCube.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

using Id = GameObjectId;

}  // namespace

// Colours count from 1, so colour 3 gives the red type plus 2.
AbstractTaskItemBlockAnchor::AbstractTaskItemBlockAnchor(int32_t color)
    : AbstractTaskItemBlockAnchor(Id::OBJECT_BLOCK_ANCHOR_RED + color - 1, color) {}

AbstractTaskItemBlockAnchor::AbstractTaskItemBlockAnchor(int32_t type, int32_t color) {
    _objectType = type;
    _objectColor = color;
    _maxLives = 1;
    // With this off, checkHandOff does nothing after a hit, so the obstacle is not handed off a
    // second time beside handOffNow.
    setCanProcess(false);
    // Drawn below the other objects of its row.
    setIsBottomZ(true);
    declare({Capability::IMatchOnObject, Capability::IMatchingObject, Capability::IUntouchableObject,
             Capability::IOnExplodeObject, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::ITaskItemObjectReincarnator,
             Capability::IReshuffleCheckObject, Capability::IReshuffleCheckObstacle});
}

int32_t AbstractTaskItemBlockAnchor::drawColor() {
    return HeldCube::colorOf(GameObjectFactory::drawFamilyMember(GameConsts::ANCHOR_BLOCKS),
                             Id::OBJECT_BLOCK_ANCHOR_RED);
}

std::string AbstractTaskItemBlockAnchor::assetName() const {
    return GameObjectFactory::assetNameById(AbstractBlock::ASSET_PREFIX, objectColor());
}

void AbstractTaskItemBlockAnchor::createChildren() {
    AbstractTaskItem::createChildren();
    HeldCube::showCube(*this);
}

int32_t AbstractTaskItemBlockAnchor::createObjectType() {
    return Id::OBJECT_TOY_ANCHOR_CUBE_COMMON;
}

int32_t AbstractTaskItemBlockAnchor::preWinObjectType() const {
    return Id::OBJECT_TOY_ANCHOR_CUBE_COMMON;
}

// A further hit stops at the guard, so the cube is freed once. The base call comes first because
// wantCreateObject and wantReincarnate turn true only once the life is used up.
void AbstractTaskItemBlockAnchor::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    AbstractTaskItem::incMatchCount();
    HeldCube::free(*this,
                   {Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, &GameBoardManager::playAnchorBreakingAnimation,
                    BREAKING_TIME, BREAK_SOUND},
                   [this] { return handOffNow(); });
}

double AbstractTaskItemBlockAnchor::getRigValue() const {
    return HeldCube::rigShare(*this);
}

}  // namespace dromly

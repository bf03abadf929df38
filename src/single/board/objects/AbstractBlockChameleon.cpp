#include "single/board/objects/AbstractBlockChameleon.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

using Id = GameObjectId;

}  // namespace

AbstractBlockChameleon::AbstractBlockChameleon(int32_t color)
    : AbstractBlock(Id::OBJECT_BLOCK_CHAMELEON_COMMON + color, color) {
    setScoreEventName(SCORE_WORD);
    declare({Capability::IMatchingObject, Capability::IMatchOnObject, Capability::IOnExplodeObject,
             Capability::IObjectTypeImitatorOnDispose, Capability::IColorGoalObject,
             Capability::IReshuffleCheckObject});
}

int32_t AbstractBlockChameleon::drawColor() {
    return GameObjectFactory::drawFamilyMember(GameConsts::CHAMELEON_BLOCKS) -
           Id::OBJECT_BLOCK_CHAMELEON_COMMON;
}

std::string AbstractBlockChameleon::assetName() const {
    return GameObjectFactory::assetNameById(ASSET_PREFIX, objectColor());
}

int32_t AbstractBlockChameleon::newObjectTypeOnDispose() const {
    return Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON;
}

// The base hides the cube under the clip; here the cube is the body and the
// clip the rim and eyes drawn over it.
void AbstractBlockChameleon::createChildren() {
    AbstractBlock::createChildren();
    _pictureColor = objectColor();
    if (image()) {
        image()->setVisible(true);
        image()->gotoAndStop(CUBE_LABEL);
    }
    stopAnimationAtFrame(1);
}

void AbstractBlockChameleon::setColor(int32_t color) {
    _objectColor = color;
    _objectType = Id::OBJECT_BLOCK_CHAMELEON_COMMON + color;
}

void AbstractBlockChameleon::changeColor() {
    if (!_canChangeColor)
        return;
    std::vector<int32_t> others = GameObjectFactory::levelFamilyMembers(GameConsts::CHAMELEON_BLOCKS);
    std::erase(others, objectType());
    // A level of one colour has nothing else to offer: the chameleon stays.
    if (others.empty())
        return;
    setColor(GameObjectFactory::getRandomObjectFromArray(others) - Id::OBJECT_BLOCK_CHAMELEON_COMMON);
    update();
    playAnimationSequence(CHANGE_SEQUENCE);
    Context::soundsManager().playSound(CHANGE_SOUND);
}

void AbstractBlockChameleon::update() {
    if (_pictureColor == objectColor())
        return;
    _pictureColor = objectColor();
    if (!view())
        return;
    // The new body goes in below the rim and eyes, like the first one.
    disposeImage();
    createImage();
    if (image())
        image()->gotoAndStop(CUBE_LABEL);
}

void AbstractBlockChameleon::forceChangeColor() {
    changeColor();
    _canChangeColor = false;
}

void AbstractBlockChameleon::onMatchOn() {
    AbstractBlock::onMatchOn();
    _canChangeColor = false;
}

void AbstractBlockChameleon::onBeforeExplode() {
    AbstractBlock::onBeforeExplode();
    _canChangeColor = false;
}

// While the chameleon goal is open only the clip flies to its icon.
void AbstractBlockChameleon::prepareForDirty() {
    AbstractBlock::prepareForDirty();
    if (GoalManager::getObjectAmount(Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON) > 0 && image())
        image()->setVisible(false);
}

void AbstractBlockChameleon::doFinishTurn() {
    if (!isFirstTurn())
        changeColor();
    _canChangeColor = true;
}

void AbstractBlockChameleon::onAnimationComplete() {
    AbstractBlock::onAnimationComplete();
    stopAnimationAtFrame(1);
}

}  // namespace dromly

/*
 * Gives the cubes their type, colour, picture name and highlight. setIsHighlight asks
 * acceptsHighlight first, and only then sets the flag and lets showHighlight choose the frame.
 */
#include "single/board/objects/AbstractBlock.h"

#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

// The type and colour belong to the base class, so they are assigned in the body; an initializer
// list cannot set inherited members.
AbstractBlock::AbstractBlock(int32_t type, int32_t color) {
    _objectType = type;
    _objectColor = color;
    setScoreEventName(SCORE_WORD);
}

void AbstractBlock::declarePlainCube() {
    declare({Capability::IMatchingObject, Capability::IMatchNearObject, Capability::IOnExplodeObject,
             Capability::IReshuffleObject, Capability::IReshuffleCheckObject});
}

std::string AbstractBlock::assetName() const {
    return GameObjectFactory::assetNameById(ASSET_PREFIX, objectType());
}

void AbstractBlock::createChildren() {
    // The base runs first, so that the picture is there to be put on its resting frame.
    AbstractGameObject::createChildren();
    if (GameConsts::isRegularCube(objectType()) && image())
        image()->gotoAndStop(CUBE_LABEL);
}

void AbstractBlock::setIsHighlight(bool highlight) {
    // A refused call leaves flag and frame as they were, whether it asks for light or dark.
    if (!acceptsHighlight())
        return;
    AbstractGameObject::setIsHighlight(highlight);
    showHighlight(highlight);
}

bool AbstractBlock::acceptsHighlight() const {
    if (isDirty() || !isOnBoard())
        return false;
    const CharacterManager* characters = GameController::getCharacterManager();
    return characters && characters->isCharacterByColorVisible(objectColor());
}

void AbstractBlock::showHighlight(bool highlight) {
    if (markObjectType() == GameObjectId::OBJECT_MARK_CRAB) {
        if (markAnimation())
            markAnimation()->gotoAndStop(highlight ? HIGHLIGHT_LABEL : MARK_REST_LABEL);
        // Returns even without a mark animation, so the picture under a jewel mark is never lit.
        return;
    }
    if (GameConsts::isRegularCube(objectType()) && image())
        image()->gotoAndStop(highlight ? HIGHLIGHT_LABEL : CUBE_LABEL);
}

}  // namespace dromly

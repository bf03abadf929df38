/*
 * Dresses a bomb with two extra clips, a target marker and sparkles, both hidden at first.
 * Highlighting switches the sparkles, and dispose releases both clips before the base.
 */
#include "single/board/objects/AbstractBomb.h"

#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

AbstractBomb::AbstractBomb(Identity identity) : _identity(std::move(identity)) {
    // Read from the member, since the parameter has already been moved from.
    _objectType = _identity.objectType;
}

void AbstractBomb::createChildren() {
    AbstractGameObject::createChildren();
    // A bomb rests on its first frame until it is set off.
    stopAnimationAtFrame(1);

    // The marker's name ends in TARGET_TYPE_BASE plus the bomb's colour, so each colour has its
    // own clip.
    _bombTargetImage = BoardRuntime::createClip(
        TARGET_ANIMATION_PREFIX + std::to_string(TARGET_TYPE_BASE + bombColor()), BUNDLE);
    _bombTargetImage->setVisible(false);
    if (auto marker = _bombTargetImage->display()) {
        marker->setY(TARGET_OFFSET_Y);
        addToNode(marker, true);
    }

    _sparkles = BoardRuntime::createClip(SPARKLES_ANIMATION, BUNDLE);
    _sparkles->setVisible(false);
    _sparkles->gotoAndStop(1);
    if (GameObjectView* objectView = view())
        objectView->addToContainer(_sparkles->display(), false);
}

void AbstractBomb::setIsHighlight(bool highlight) {
    if (isDirty() || !isOnBoard())
        return;
    AbstractGameObject::setIsHighlight(highlight);
    // Asking for the state already shown returns here, so repeated highlighting does not restart
    // the sparkles.
    if (!_sparkles || _sparkles->visible() == highlight)
        return;
    _sparkles->setVisible(highlight);
    if (highlight)
        _sparkles->gotoAndPlay(1);
    else
        _sparkles->gotoAndStop(1);
}

void AbstractBomb::dispose() {
    // Makes a second call harmless.
    if (isDisposed())
        return;
    if (_bombTargetImage)
        _bombTargetImage->dispose();
    _bombTargetImage.reset();
    if (_sparkles)
        _sparkles->dispose();
    _sparkles.reset();
    AbstractGameObject::dispose();
}

}  // namespace dromly

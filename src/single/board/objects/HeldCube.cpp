/*
 * Draws the cube and jewel an obstacle holds and runs its hand-off when it breaks. The functions
 * keep no state: they work on the holder passed in, and the caller supplies the hand-off as a
 * callback.
 */
#include "single/board/objects/HeldCube.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

void HeldCube::showCube(AbstractGameObject& holder) {
    if (ClipPort* cube = holder.image()) {
        cube->setVisible(true);
        cube->gotoAndStop(AbstractBlock::CUBE_LABEL);
    }
    holder.stopAnimationAtFrame(1);
}

void HeldCube::addJewel(AbstractGameObject& holder) {
    holder.addMarkAnimation(GameObjectFactory::JEWEL_CLIP_PREFIX + std::to_string(holder.objectColor()),
                            AbstractBlock::BUNDLE, GameObjectId::OBJECT_MARK_CRAB,
                            GameObjectFactory::JEWEL_REST_LABEL);
    // Adding the jewel puts it on top, so the holder's own clip is added again to cover it.
    if (holder.view() && holder.animation())
        holder.view()->addToContainer(holder.animation()->display(), false);
}

void HeldCube::free(const AbstractTaskItem& holder, const Breaking& breaking,
                    const std::function<GameObjectPtr()>& handOff) {
    // Read before the hand-off, whose token may be the one that meets the goal.
    const int32_t openAmount = GoalManager::getObjectAmount(breaking.token);
    const GameObjectPtr token = handOff();
    if (!token || openAmount > 0)
        return;
    // The hand-off has happened all the same; only the token's picture is hidden, so that the
    // breaking effect shows in its place.
    if (platform::Sprite* picture = token->displayObject())
        picture->setVisible(false);
    breaking.effect(holder.x(), holder.y(), holder.x(), holder.y() - 1, EffectLayers::gameOverlayLayer.get(),
                    breaking.time, 0);
    if (Context::hasInstance())
        Context::soundsManager().playSound(breaking.sound);
}

double HeldCube::rigShare(const AbstractTaskItem& holder) {
    if (holder.getMaxLives() == 0)
        return 0;
    // The cast keeps the division fractional: 1 life left of 2 with a rig value of 5 gives 2.5,
    // not 0.
    return static_cast<double>(holder.getRestLives()) / holder.getMaxLives() * holder.rigValue();
}

}  // namespace dromly

/*
 * Sets up a numbered chick, which rests on frame 1 of its clip until a timer starts an idle play.
 */
#include "single/board/objects/AbstractToyBabyPenguin.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The chick types must be consecutive: number 3 gives OBJECT_TOY_BABY_PENGUIN1 + 2 and, later, the
// clip dy_baby_penguin_3.
AbstractToyBabyPenguin::AbstractToyBabyPenguin(int32_t number)
    : AbstractToy(GameObjectId::OBJECT_TOY_BABY_PENGUIN1 + number - 1, SCORE_WORD,
                  {Capability::IGroundCollectedToy, Capability::INotExplodingObject}),
      _number(number) {}

std::string AbstractToyBabyPenguin::animationName() const {
    return CLIP_PREFIX + std::to_string(_number);
}

void AbstractToyBabyPenguin::createChildren() {
    AbstractToy::createChildren();
    stopAnimationAtFrame(1);
    setIdleAnimationByTimer(IDLE_MIN, IDLE_MAX, true);
}

void AbstractToyBabyPenguin::prepareToCollect() {
    Context::soundsManager().playSound(COLLECT_SOUND);
}

double AbstractToyBabyPenguin::getRigValue() const {
    // With a zero multiplier there is nothing to divide by, so the plain value is shown.
    return rigMultiplier() != 0 ? rigValue() / rigMultiplier() : rigValue();
}

}  // namespace dromly

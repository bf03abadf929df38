/*
 * Arms and disarms colour bombs through one weak pointer shared by the class, which does not keep
 * the armed bomb alive.
 */
#include "single/board/objects/BombColorBomb.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

BombColorBomb::BombColorBomb()
    : AbstractBomb({GameObjectId::OBJECT_BOMB_COLOR_BOMB, GameConsts::OBJECT_COLOR_PURPLE, 5,
                    GameConsts::COLOR_BOMB_ASSET_NAME}) {}

bool BombColorBomb::isArmed() const {
    return armedColorBomb().get() == this;
}

void BombColorBomb::activateColorBomb() {
    if (isDisposed())
        return;
    // The earlier bomb is disarmed before this one starts its sound, because disarming stops that
    // same sound by name.
    if (auto previous = armedColorBomb(); previous && previous.get() != this)
        previous->deactivateColorBomb();
    _armed = std::static_pointer_cast<BombColorBomb>(shared_from_this());
    playAnimationSequence(ACTIVATED_SEQUENCE, true);
    Context::soundsManager().playSound(ACTIVATE_SOUND, ACTIVATE_SOUND_VOLUME, 0, ACTIVATE_SOUND_LOOPS);
}

void BombColorBomb::deactivateColorBomb() {
    if (isArmed())
        _armed.reset();
    Context::soundsManager().stopSound(ACTIVATE_SOUND);
    stopAnimationAtFrame(ACTIVATED_SEQUENCE);
}

void BombColorBomb::dispose() {
    if (isDisposed())
        return;
    // Disposing of an unarmed bomb must not silence another one that is still armed.
    if (isArmed())
        deactivateColorBomb();
    AbstractBomb::dispose();
}

}  // namespace dromly

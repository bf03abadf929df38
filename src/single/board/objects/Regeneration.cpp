/*
 * Decides whether a finished move allows healing and plays the healing itself.
 * RegeneratingTaskItem calls both, lowering its hit count before the animation starts.
 */
#include "single/board/objects/Regeneration.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/model/GameModel.h"

namespace dromly {

bool Regeneration::isHealingMove() {
    return Context::gameModel().isMoveDone() && !FinalManager::isFinalIteration();
}

void Regeneration::showHealing(AbstractGameObject& obstacle, const std::string& sequence,
                               const std::string& sound) {
    // Marked in action until the delayed call clears it, a fixed 0.5 seconds whatever the length
    // of the sequence.
    obstacle.setInAction(true);
    obstacle.delayedCall(HEALING_TIME, [&obstacle] { obstacle.setInAction(false); });
    obstacle.playAnimationSequence(sequence, false, true);
    Context::soundsManager().playSound(sound);
}

}  // namespace dromly

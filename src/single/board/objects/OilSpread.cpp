/*
 * Runs one spreader's turn to spread oil and shows the result. Two flags on SpreadManager, shared
 * by all spreaders, decide whether a turn may go ahead; they are only raised or tested here, not
 * cleared for the next move.
 */
#include "single/board/objects/OilSpread.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

const std::string APPEAR_SOUND = "oilAppear";

}  // namespace

void OilSpread::markHit() {
    SpreadManager::wasOilDisposed = true;
}

GameObjectPtr OilSpread::step(AbstractGameObject& spreader, const Timing& timing) {
    if (spreader.isFirstTurn() || SpreadManager::wasOilDisposed || SpreadManager::wasOilAlreadySpread)
        return nullptr;
    SpreadManager* spreads = GameController::getSpreadManager();
    GameObjectPtr created = spreads ? spreads->doSpread(spreader) : nullptr;
    // A spreader that found no place leaves the flag false, so the next one in the same move can
    // still try.
    SpreadManager::wasOilAlreadySpread = created != nullptr;
    if (!created)
        return nullptr;
    // Shrunk to nothing at once, so the new oil stays unseen until growTween starts after
    // growDelay.
    if (platform::Sprite* box = created->container())
        box->setScale(0);
    created->delayedCall(timing.growDelay, [oil = created.get()] { oil->growTween(GROW_TIME); });
    const double centre = GameConsts::BLOCK_SIZE_2;
    GameBoardManager::playOilDropAnimation(
        spreader.x() + timing.dropFromX, spreader.y() + timing.dropFromY, created->x() + centre,
        created->y() + centre, EffectLayers::gameOverlayLayer.get(), timing.dropTime, timing.dropDelay);
    Context::soundsManager().playSound(APPEAR_SOUND);
    return created;
}

}  // namespace dromly

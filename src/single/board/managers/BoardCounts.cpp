/*
 * Takes the jelly and boss totals afresh from the board view, then keeps them in step by lowering
 * one for each such object that leaves and sending a score event; other object types change
 * nothing.
 */
#include "single/board/managers/BoardCounts.h"

#include <algorithm>
#include <cstdint>

#include "single/Context.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

void BoardCounts::countBoard() {
    GameModel& model = Context::gameModel();
    model.setJellyLeft(static_cast<int32_t>(GameFieldView::getAllJelly().size()));
    model.setBossesLeft(
        static_cast<int32_t>(GameFieldView::getAllObjectsByType(GameObjectId::OBJECT_TASKITEM_BOSS).size()));
    // No object of the board is a collectable of its own: every kind the
    // player collects is a goal, which the goals count.
    model.setCollectables({});
}

void BoardCounts::objectLeft(const AbstractGameObject& object) {
    GameModel& model = Context::gameModel();
    const int32_t type = object.objectType();
    if (type == GameObjectId::OBJECT_BLOCK_JELLY) {
        // Held at 0, so an object that leaves when the count is already spent cannot make it
        // negative: 1 gives 0, and 0 stays 0.
        model.setJellyLeft(std::max(0, model.jellyLeft() - 1));
        const platform::Point onStage =
            GameConsts::toStage({static_cast<float>(object.x()), static_cast<float>(object.y())});
        ScoreEvent removed(ScoreEvent::SCORE_REMOVE_JELLY, {{"pos", {{"x", onStage.x}, {"y", onStage.y}}}});
        // Sent after the model is lowered, so a listener that reads the count while handling the
        // event sees the new value.
        BoardRuntime::send(removed);
    } else if (type == GameObjectId::OBJECT_TASKITEM_BOSS) {
        model.setBossesLeft(std::max(0, model.bossesLeft() - 1));
        ScoreEvent killed(ScoreEvent::SCORE_KILL_BOSS);
        BoardRuntime::send(killed);
    }
}

}  // namespace dromly

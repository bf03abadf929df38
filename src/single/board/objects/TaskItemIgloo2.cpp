/*
 * An igloo built with its own type, token and score word, which also declares that it can
 * regenerate.
 */
#include "single/board/objects/TaskItemIgloo2.h"

#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemIgloo2::TaskItemIgloo2()
    : RegeneratingTaskItem(GameObjectId::OBJECT_TASKITEM_IGLOO2, GameObjectId::OBJECT_TOY_IGLOO2,
                           ScoreEvent::IGLOO2) {
    declare({Capability::IRegeneratingObject});
}

}  // namespace dromly
